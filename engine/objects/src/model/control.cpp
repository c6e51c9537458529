// The control base: construction and copy, the first open, deletion with
// its message, the searches and counts that cards and groups run over
// controls, and placing a new control.
#include "objects/control.h"

#include <cstdio>
#include <cstring>

#include "engine/cstring_utilities.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "model/object_message_names.h"
#include "objects/card.h"
#include "objects/field.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "render/bitmap_effects.h"
#include "script/exec_context_ops.h"

namespace {

// The card the control is on, through its groups; null off a card.
ZnCard* HoldingCard(ZnObject* control) {
  for (ZnObject* parent = control->GetParent(); parent != nullptr; parent = parent->GetParent()) {
    if (ZnCard* card = ZnCard::From(parent)) return card;
    if (parent->GetType() == kZnObjectTypeStack) return nullptr;
  }
  return nullptr;
}

// The message that tells a control's script it is going, by type: none for
// magnifiers and colour palettes (a group also hears "deleteBackground").
bool DeletionMessage(uint32_t type, ZnObjectsMessage* r_message) {
  switch (type) {
    case kZnObjectTypeGroup: *r_message = ZnObjectsMessage::kDeleteGroup; return true;
    case kZnObjectTypeButton: *r_message = ZnObjectsMessage::kDeleteButton; return true;
    case kZnObjectTypeScrollbar: *r_message = ZnObjectsMessage::kDeleteScrollbar; return true;
    case kZnObjectTypePlayer: *r_message = ZnObjectsMessage::kDeletePlayer; return true;
    case kZnObjectTypeImage: *r_message = ZnObjectsMessage::kDeleteImage; return true;
    case kZnObjectTypeGraphic: *r_message = ZnObjectsMessage::kDeleteGraphic; return true;
    case kZnObjectTypeEps: *r_message = ZnObjectsMessage::kDeleteEPS; return true;
    case kZnObjectTypeWidget: *r_message = ZnObjectsMessage::kDeleteWidget; return true;
    case kZnObjectTypeField: *r_message = ZnObjectsMessage::kDeleteField; return true;
    default: return false;
  }
}

// Sends one of the messages whose names are kept at hand.
void SendKnown(ZnObject* object, ZnObjectsMessage message) {
  if (ZnNameRef name = ZnObjectsMessageName(message)) object->SendMessage(name);
}

void SendNamed(ZnObject* object, const char* message) {
  ZnNameRef name = nullptr;
  if (!ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(message),
                                   static_cast<uint32_t>(std::strlen(message)), &name)) {
    ZnExecDropPendingError();
    return;
  }
  object->SendMessage(name);
  ZnValueRelease(name);
}

}  // namespace

ZnControl::ZnControl() {
  SetRect({-1, -1, 16 * kZnControlCreateSizeUnit, 4 * kZnControlCreateSizeUnit});
}

ZnControl::ZnControl(const ZnControl& source)
    : ZnObject(source),
      left_margin_(source.left_margin_),
      right_margin_(source.right_margin_),
      top_margin_(source.top_margin_),
      bottom_margin_(source.bottom_margin_),
      layer_mode_bits_(source.layer_mode_bits_ & 0x7) {
  SetStateBits(false, kZnObjectStateFocused);
  // A copy that can't be had leaves the new control without effects.
  if (!ZnBitmapEffectsAssign(&bitmap_effects_, source.bitmap_effects_)) ZnExecDropPendingError();
}

ZnControl* ZnControl::From(ZnObjectBase* object) {
  return object == nullptr || object->GetType() < kZnObjectTypeGroup ? nullptr : static_cast<ZnControl*>(object);
}

bool ZnControl::HasType(uint32_t type) const { return type == kZnObjectTypeAnyControl || type == GetType(); }

// ---- The life cycle ----------------------------------------------------------------

void ZnControl::Open() {
  // The first open forgets what the control was doing when last shown.
  if (!IsOpen()) {
    if ((GetState() & 0x20000000) == 0) {
      layer_mode_bits_ &= 0x7;
      layer_attrs_ &= static_cast<uint8_t>(~0x1E);
      layer_dirty_ |= 1;
      layer_id_ = 0;
    }
    SetStateBits(false, ~uint32_t{kZnControlStateKeptAtOpen});
  }
  ZnObject::Open();
}

void ZnControl::FocusIn() {
  if ((GetFlags() & kZnObjectFlagTraversalOn) == 0) return;
  SetStateBits(true, kZnObjectStateFocused);
  RedrawAll();
  SendNamed(this, "focusIn");
}

void ZnControl::FocusOut() {
  if ((GetState() & kZnObjectStateFocused) == 0) return;
  SetStateBits(false, kZnObjectStateFocused);
  RedrawAll();
  SendNamed(this, "focusOut");
}

bool ZnControl::KeyDown(ZnStringRef text, uint32_t code) {
  if (ZnObject::KeyDown(text, code)) return true;
  constexpr uint32_t kSpace = 0x20;
  constexpr uint32_t kReturn = 0xFF0D;
  constexpr uint32_t kEnter = 0xFF8D;
  if (code != kSpace && code != kReturn && code != kEnter) return false;
  SendMessageWithValue(ZnNAME("mouseUp"), ZnSTR("1"));
  return true;
}

uint16_t ZnControl::GetFocusBorderWidth() const {
  constexpr uint16_t kMotif = 2;
  const bool shown = (GetExtraFlags() & kZnObjectExtraNoFocusBorder) == 0;
  return (GetState() & kZnObjectStateFocused) != 0 && Znlookandfeel == kMotif && shown ? kZnControlFocusBorderWidth
                                                                                       : 0;
}

void ZnControl::Select() {
  SetStateBits(true, kZnObjectStateSelected);
  FocusOut();
  MarkLayerChanged();
  RedrawAll();
  if (ZnCard* card = HoldingCard(this)) card->InvalidateWithHandles(this);
}

void ZnControl::Deselect() {
  if ((GetState() & kZnObjectStateSelected) == 0) return;
  MarkLayerChanged();
  RedrawAll();
  if (ZnCard* card = HoldingCard(this)) card->InvalidateWithHandles(this);
  SetStateBits(false, kZnControlStateSelectionMask);
}

void ZnControl::SetShowBorder(ZnExecContext& context, bool on) {
  ZnObject::SetShowBorder(context, on);
  MarkLayerChanged();
}

void ZnControl::SetShowFocusBorder(ZnExecContext& context, bool on) {
  ZnObject::SetShowFocusBorder(context, on);
  MarkLayerChanged();
}

void ZnControl::SetOpaque(ZnExecContext& context, bool on) {
  ZnObject::SetOpaque(context, on);
  MarkLayerChanged();
}

void ZnControl::SetShadow(ZnExecContext& context, const ZnShadowValue& shadow) {
  ZnObject::SetShadow(context, shadow);
  MarkLayerChanged();
}

void ZnControl::SetInk(ZnExecContext& context, uint32_t ink) {
  ZnObject::SetInk(context, ink);
  MarkLayerChanged();
}

bool ZnControl::Delete() {
  ZnExecContext context;
  if (!CheckDeletable(context, true)) return false;
  // The messages go out before the owner is asked, so that a script hears
  // of the deletion even when the card then refuses.
  ZnObjectsMessage message;
  if (DeletionMessage(GetType(), &message)) SendKnown(this, message);
  if (GetType() == kZnObjectTypeGroup) SendKnown(this, ZnObjectsMessage::kDeleteBackground);
  // The redraw of a selected control waits for the drawing code. A drag in
  // progress lets go of the control: as its destination (a field leaves its
  // drop state, and its autoscroll ends) and as its source.
  if (Zndragdestination.Get() == this) {
    if (ZnField* field = ZnField::From(this)) field->EndDropTarget();
    Zndragdestination.Set(nullptr);
  }
  if (Zndragsource.Get() == this) Zndragsource.Set(nullptr);
  ZnObject* parent = GetParent();
  ZnStack* stack = ZnStack::From(GetStackObject());
  if (ZnCard* card = ZnCard::From(parent)) {
    if (!card->RemoveControl(this, false)) return false;
    RemoveReferences();
    if (stack != nullptr) stack->RemoveControl(this);
  } else if (ZnGroup* group = ZnGroup::From(parent)) {
    group->RemoveChild(this);
    RemoveReferences();
  } else {
    RemoveReferences();
    if (stack != nullptr) stack->RemoveControl(this);
  }
  return ZnObject::Delete();
}

// ---- Searches and counts -------------------------------------------------------------

bool ZnControl::IsOrContains(ZnObject* object) { return object == this; }

ZnControl* ZnControl::Clone(bool, uint32_t, bool) {
  std::fprintf(stderr, "Control: ERROR tried to clone control id %d\n", static_cast<int32_t>(GetId()));
  return nullptr;
}

ZnControl* ZnControl::FindByNumber(uint32_t type, uint16_t& counter) {
  if (!HasType(type)) return nullptr;
  return counter-- == 0 ? this : nullptr;
}

ZnControl* ZnControl::FindByName(uint32_t type, ZnNameRef name) {
  return HasType(type) && ZnUtilNameMatchesQuoted(name, GetType(), GetName()) ? this : nullptr;
}

ZnControl* ZnControl::FindById(uint32_t type, uint32_t id, bool alternate) {
  if (!HasType(type)) return nullptr;
  return GetId() == id || (alternate && HasAltId(id)) ? this : nullptr;
}

bool ZnControl::CountUpTo(uint32_t type, ZnObject* stop, uint16_t& counter) {
  if (HasType(type)) counter += 1;
  return this == stop;
}

void ZnControl::InstallAccelerators(ZnStack*) {}

void ZnControl::RemoveAccelerators(ZnStack*) {}

ZnPerCardData* ZnControl::TakeCardData(uint32_t, bool) { return nullptr; }

void ZnControl::PutCardData(ZnPerCardData*&, uint32_t) {}

void ZnControl::ClearCardData() {}

void ZnControl::KeepCurrentCardData(uint32_t) {}

bool ZnControl::HScroll(int32_t, bool) { return true; }

bool ZnControl::VScroll(int32_t, bool) { return true; }

void ZnControl::SyncScrollFromScrollbars() {}

void ZnControl::LayoutScrollbars() {}

void ZnControl::UpdateScrollbarValues(bool) {}

void ZnControl::DetachScrollbar(ZnScrollbar*) {}

ZnRectangle ZnControl::GetVisibleRect() const {
  ZnRectangle visible = ZnRectangleInset(GetRect(), -int32_t{GetFocusBorderWidth()});
  if (bitmap_effects_ != nullptr) visible = ZnRectangleUnion(visible, ZnBitmapEffectsComputeBounds(bitmap_effects_, GetRect()));
  return visible;
}

void ZnControl::SetLeftMargin(int16_t margin) { left_margin_ = margin; }

void ZnControl::SetRightMargin(int16_t margin) { right_margin_ = margin; }

void ZnControl::SetTopMargin(int16_t margin) { top_margin_ = margin; }

void ZnControl::SetBottomMargin(int16_t margin) { bottom_margin_ = margin; }

void ZnControl::SetMargins(int16_t margin) {
  left_margin_ = right_margin_ = top_margin_ = bottom_margin_ = margin;
}

void ZnControl::SetMarginsEach(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  left_margin_ = left;
  top_margin_ = top;
  right_margin_ = right;
  bottom_margin_ = bottom;
}

void ZnControl::SetMarginsRaw(int16_t left, int16_t right, int16_t top, int16_t bottom) {
  left_margin_ = left;
  right_margin_ = right;
  top_margin_ = top;
  bottom_margin_ = bottom;
}

// ---- New controls ------------------------------------------------------------------------

void ZnControl::PlaceNewControl(uint32_t placement, bool invisible) {
  ZnObject* parent = GetParent();
  ZnStack* stack = ZnStack::From(GetStackObject());
  ZnCard* card = ZnCard::From(parent);
  ZnRectangle rect = GetRect();
  if (placement == kZnPlaceCreated && rect.x == -1 && rect.y == -1) {
    ZnObject* on = card != nullptr ? card : (stack != nullptr ? stack->GetCurrentCard() : nullptr);
    if (on != nullptr) SetRect(ZnRectangleCenterIn(on->GetRect(), rect));
  } else if (placement == kZnPlaceDuplicated) {
    SetRect(ZnRectangleOffset(rect, kZnControlDuplicateOffset, kZnControlDuplicateOffset));
  }
  if (GetId() == 0 && stack != nullptr) {
    SetId(stack->NewObjectId());
    if (ZnGroup* group = ZnGroup::From(this)) group->AssignMissingIds();
    // A new id names nothing else: cached now, the first lookup of the new
    // control does not walk every control before it.
    stack->CacheObject(this);
  }
  if (invisible) SetFlagBits(false, kZnObjectFlagVisible);
  if (ZnGroup* group = ZnGroup::From(parent)) {
    group->AppendChild(this);
    SendNewMessage();
    return;
  }
  if (stack == nullptr) return;
  if (card == nullptr) card = ZnCard::From(stack->GetCurrentCard());
  stack->AddControl(this);
  if (card != nullptr) {
    SetParent(card);
    card->AppendControl(this);
  }
  SendNewMessage();
}

namespace {

// The new-object messages of the control types ("new" and the type name),
// so that a control made in a loop does not build its message's name;
// false for a type without one.
bool NewMessageOf(const char* type_name, ZnObjectsMessage* r_message) {
  static constexpr struct {
    const char* type_name;
    ZnObjectsMessage message;
  } kMessages[] = {
      {"button", ZnObjectsMessage::kNewButton},   {"field", ZnObjectsMessage::kNewField},
      {"scrollbar", ZnObjectsMessage::kNewScrollbar}, {"image", ZnObjectsMessage::kNewImage},
      {"graphic", ZnObjectsMessage::kNewGraphic}, {"player", ZnObjectsMessage::kNewPlayer},
      {"group", ZnObjectsMessage::kNewGroup},     {"EPS", ZnObjectsMessage::kNewEPS},
      {"widget", ZnObjectsMessage::kNewWidget},   {"colorPalette", ZnObjectsMessage::kNewColorPalette},
  };
  for (const auto& entry : kMessages) {
    if (std::strcmp(type_name, entry.type_name) == 0) {
      *r_message = entry.message;
      return true;
    }
  }
  return false;
}

}  // namespace

void ZnControl::SendNewMessage() {
  ZnObjectsMessage message;
  if (ZnNameRef known = NewMessageOf(GetTypeName(), &message) ? ZnObjectsMessageName(message) : nullptr) {
    SendMessage(known);
    if (GetType() == kZnObjectTypeGroup) SendKnown(this, ZnObjectsMessage::kNewBackground);
    return;
  }
  ZnStringRef text = nullptr;
  ZnNameRef name = nullptr;
  if (!ZnStringFormat(&text, "new%s", GetTypeName()) || !ZnNameCreateAndRelease(text, &name)) {
    ZnExecDropPendingError();
    return;
  }
  SendMessage(name);
  ZnValueRelease(name);
  if (GetType() == kZnObjectTypeGroup) SendKnown(this, ZnObjectsMessage::kNewBackground);
}
