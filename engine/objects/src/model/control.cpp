// The control base: construction and copy, the first open, deletion with
// its message, the searches and counts that cards and groups run over
// controls, and placing a new control.
#include "objects/control.h"

#include <cstdio>
#include <cstring>

#include "engine/cstring_utilities.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

// The message that tells a control's script it is going, by type: none for
// magnifiers and colour palettes (a group also hears "deleteBackground").
const char* DeletionMessage(uint32_t type) {
  switch (type) {
    case kZnObjectTypeGroup:
      return "deleteGroup";
    case kZnObjectTypeButton:
      return "deleteButton";
    case kZnObjectTypeScrollbar:
      return "deleteScrollbar";
    case kZnObjectTypePlayer:
      return "deletePlayer";
    case kZnObjectTypeImage:
      return "deleteImage";
    case kZnObjectTypeGraphic:
      return "deleteGraphic";
    case kZnObjectTypeEps:
      return "deleteEPS";
    case kZnObjectTypeWidget:
      return "deleteWidget";
    case kZnObjectTypeField:
      return "deleteField";
    default:
      return nullptr;
  }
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
      bottom_margin_(source.bottom_margin_) {
  SetStateBits(false, kZnObjectStateFocused);
}

ZnControl* ZnControl::From(ZnObjectBase* object) {
  return object == nullptr || object->GetType() < kZnObjectTypeGroup ? nullptr : static_cast<ZnControl*>(object);
}

bool ZnControl::HasType(uint32_t type) const { return type == kZnObjectTypeAnyControl || type == GetType(); }

// ---- The life cycle ----------------------------------------------------------------

void ZnControl::Open() {
  // The first open forgets what the control was doing when last shown; the
  // layer attributes belong to the drawing code.
  if (!IsOpen()) SetStateBits(false, ~uint32_t{kZnControlStateKeptAtOpen});
  ZnObject::Open();
}

bool ZnControl::Delete() {
  ZnExecContext context;
  if (!CheckDeletable(context, true)) return false;
  // The messages go out before the owner is asked, so that a script hears
  // of the deletion even when the card then refuses.
  const char* message = DeletionMessage(GetType());
  if (message != nullptr) SendNamed(this, message);
  if (GetType() == kZnObjectTypeGroup) SendNamed(this, "deleteBackground");
  // Drag and drop and the redraw of a selected control wait for the
  // desktop and drawing code.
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
  return GetId() == id || (alternate && GetAltId() == id) ? this : nullptr;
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

ZnRectangle ZnControl::GetVisibleRect() const { return ZnRectangleInset(GetRect(), -int32_t{GetFocusBorderWidth()}); }

void ZnControl::SetLeftMargin(int16_t margin) { left_margin_ = margin; }

void ZnControl::SetRightMargin(int16_t margin) { right_margin_ = margin; }

void ZnControl::SetTopMargin(int16_t margin) { top_margin_ = margin; }

void ZnControl::SetBottomMargin(int16_t margin) { bottom_margin_ = margin; }

void ZnControl::SetMargins(int16_t margin) {
  left_margin_ = right_margin_ = top_margin_ = bottom_margin_ = margin;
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

void ZnControl::SendNewMessage() {
  ZnStringRef text = nullptr;
  ZnNameRef name = nullptr;
  if (!ZnStringFormat(&text, "new%s", GetTypeName()) || !ZnNameCreateAndRelease(text, &name)) {
    ZnExecDropPendingError();
    return;
  }
  SendMessage(name);
  ZnValueRelease(name);
  if (GetType() == kZnObjectTypeGroup) SendNamed(this, "newBackground");
}
