// The button's data: construction, copy and destruction, the style and the
// stored texts, the icon ids, the hilite of each card with its radio
// families, opening and closing, the searches that also know the menu
// kind, and the per-card records that cards hand around.
#include "objects/button.h"

#include <new>

#include "engine/cstring_utilities.h"
#include "foundation/foundation.h"
#include "cards/pointed_controls.h"
#include "model/rings.h"
#include "objects/card.h"
#include "objects/field.h"
#include "objects/group.h"
#include "objects/object_visitor.h"
#include "objects/per_card_data.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kPropertyHilite = 466;

// The flag word of a new button: the object default plus standard style,
// centred label, traversalOn, autoHilite, sharedHilite, showName,
// armBorder, hiliteFill and hiliteBorder.
constexpr uint32_t kNewButtonFlags = kZnObjectDefaultFlags | 0x200 | kZnObjectFlagTraversalOn |
                                     kZnButtonFlagAutoHilite | kZnButtonFlagSharedHilite | kZnButtonFlagShowName |
                                     kZnButtonFlagArmBorder | kZnButtonFlagHiliteFill | kZnButtonFlagHiliteBorder |
                                     kZnButtonFlagDefaultMargins;

// Gives the caller a reference of its own, so a member filled from here needs one ZnValueRelease,
// as in the destructor. Null is turned into the empty string, which keeps null out of the text
// members.
ZnStringRef Retained(ZnStringRef text) {
  return static_cast<ZnStringRef>(ZnValueRetain(text != nullptr ? text : kZnEmptyString));
}

// Works on a private copy, so a later change to the caller's string does not reach the button. If
// the copy fails, the pending error is dropped and the slot keeps its old text.
void Replace(ZnStringRef& slot, ZnStringRef text) {
  ZnStringRef copy = nullptr;
  if (!ZnStringCopy(text != nullptr ? text : kZnEmptyString, &copy)) {
    ZnExecDropPendingError();
    return;
  }
  // The old text goes after the copy has succeeded; text may be the very string held in the slot,
  // and releasing it first could free what is about to be copied.
  ZnValueRelease(slot);
  slot = copy;
}

}  // namespace

uint8_t ZnButtonPressHilite = 0;

ZnButton::ZnButton()
    : label_(Retained(kZnEmptyString)),
      menu_name_(static_cast<ZnNameRef>(ZnValueRetain(kZnEmptyName))),
      menu_string_(Retained(kZnEmptyString)),
      accelerator_text_(Retained(kZnEmptyString)) {
  // Clears whatever bits the base class set, so that the flag word ends up as exactly
  // kNewButtonFlags.
  SetFlagBits(false, ~0u);
  SetFlagBits(true, kNewButtonFlags);
}

// Texts and menu name are shared by retaining them. The entry field, the menu reference, the built
// menu and the hover state are missing from the list on purpose of ownership: they belong to one
// button and start afresh in the copy.
ZnButton::ZnButton(const ZnButton& source)
    : ZnControl(source),
      label_(Retained(source.label_)),
      menu_name_(static_cast<ZnNameRef>(ZnValueRetain(source.menu_name_))),
      menu_string_(Retained(source.menu_string_)),
      accelerator_text_(Retained(source.accelerator_text_)),
      menu_history_(source.menu_history_),
      menu_lines_(source.menu_lines_),
      accelerator_key_(source.accelerator_key_),
      label_width_(source.label_width_),
      family_(source.family_),
      menu_mouse_button_(source.menu_mouse_button_),
      menu_mode_(source.menu_mode_),
      accelerator_modifiers_(source.accelerator_modifiers_),
      mnemonic_(source.mnemonic_),
      menu_item_role_(source.menu_item_role_),
      icon_gravity_(source.icon_gravity_),
      items_named_by_tag_(source.items_named_by_tag_) {
  // If this allocation fails, icons_ stays null although the icon flags were copied; ChooseIcon
  // tests the pointer as well as the flag and then shows no icon.
  if (source.icons_ != nullptr) icons_ = new (std::nothrow) ZnButtonIcons(*source.icons_);
  // Each hilite record is copied as a value.
  if (!ZnPerCardDataCopyRing(source.card_data_, card_data_)) ZnExecDropPendingError();
}

ZnButton::~ZnButton() {
  // Opens are counted, and Close does its full cleanup at the last level, so it is repeated until
  // the button is no longer open.
  if (IsOpen()) {
    while (IsOpen()) Close();
  }
  DeleteEntryField();
  FreeMenu(true);
  // InstallAccelerators can register a button that was never opened, and Close would not have run
  // for it. A record left here would point at a deleted button.
  if (accelerator_key_ != 0 && Znopenstacks != nullptr) Znopenstacks->RemoveAccelerator(this, nullptr);
  delete icons_;
  DeleteCardData();
  ZnValueRelease(label_);
  ZnValueRelease(menu_name_);
  ZnValueRelease(menu_string_);
  ZnValueRelease(accelerator_text_);
}

// Test doubles of controls may answer the button type too, so the class
// itself decides.
ZnButton* ZnButton::From(ZnObjectBase* object) { return dynamic_cast<ZnButton*>(object); }

bool ZnButton::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnButton(this); }

// Called with an object that is to be forgotten. Only the menu found by name matters here: its
// reference is cleared and the name reset to empty. The button's own built menu is passed over, so
// the name survives that case.
void ZnButton::ForgetObject(ZnObject* object) {
  ZnControl::ForgetObject(object);
  if (object == nullptr || menu_.Get() != object || built_menu_ == object) return;
  ZnValueRelease(menu_name_);
  menu_name_ = static_cast<ZnNameRef>(ZnValueRetain(kZnEmptyName));
  menu_.Set(nullptr);
}

// Returns null when memory runs out. Without attach the copy is handed back unplaced, and
// placement and invisible have no effect.
ZnControl* ZnButton::Clone(bool attach, uint32_t placement, bool invisible) {
  auto* copy = new (std::nothrow) ZnButton(*this);
  if (copy == nullptr) return nullptr;
  if (attach) copy->PlaceNewControl(placement, invisible);
  return copy;
}

// ---- Style and texts --------------------------------------------------------------------------

uint32_t ZnButton::GetStyle() const {
  const uint32_t code = GetStyleCode();
  if (code == kZnButtonStyleMenu) {
    // One stored code serves both menu styles: it reads as popup in a stack with HC addressing and
    // as menu elsewhere. SetStyle stores code 5 for either.
    ZnStack* stack = ZnStack::From(const_cast<ZnButton*>(this)->GetStackObject());
    return stack != nullptr && stack->IsHcAddressing() ? kZnButtonStylePopup : kZnButtonStyleMenu;
  }
  if (code != 0) return code;
  if (!HasFlag(kZnObjectFlagOpaque)) return kZnButtonStyleTransparent;
  // Code 0 means that the look comes from the flags. Shadow must be tested before the border,
  // because SetStyle gives a shadow button both bits and it would otherwise read as standard.
  if (HasFlag(kZnObjectFlagShadow)) return kZnButtonStyleShadow;
  if (HasFlag(kZnObjectFlagShowBorder)) return kZnButtonStyleStandard;
  return kZnButtonStyleOpaque;
}

// Clears the style code and the border, opaque, shadow and alignment bits, then sets those of the
// new style. The arm and hilite bits are not cleared, so a change from rectangle to transparent
// keeps hiliteFill. A check box gets code 3 and no other bits: no border, no fill, text at the
// left.
void ZnButton::SetStyle(uint32_t style) {
  constexpr uint32_t kCentred = 0x200;
  constexpr uint32_t kBorderOpaque = kZnObjectFlagShowBorder | kZnObjectFlagOpaque;
  SetFlagBits(false, kZnButtonFlagStyleMask | kZnObjectFlagShowBorder | kZnObjectFlagOpaque | kZnObjectFlagShadow |
                         kZnObjectFlagTextAlign);
  uint32_t code = 0;
  uint32_t bits = 0;
  switch (style) {
    case kZnButtonStyleRoundRect:
      code = 1;
      bits = kBorderOpaque | kCentred | kZnButtonFlagHiliteFill;
      break;
    case 2:
      code = 2;
      break;
    case kZnButtonStyleCheckBox:
      code = 3;
      break;
    case kZnButtonStyleRadio:
      code = 4;
      // A radio button keeps its hilite card by card, so from here on SetHilite and GetHilite use
      // the card's id instead of the shared record 0.
      SetFlagBits(false, kZnButtonFlagSharedHilite);
      break;
    case kZnButtonStyleMenu:
    case kZnButtonStylePopup:
      code = 5;
      bits = kBorderOpaque | kCentred | kZnButtonFlagArmBorder;
      break;
    case kZnButtonStyleOval:
      code = 6;
      bits = kZnButtonFlagHiliteFill;
      break;
    case kZnButtonStyleRectangle:
      code = 7;
      bits = kBorderOpaque | kCentred | kZnButtonFlagArmBorder | kZnButtonFlagHiliteFill | kZnButtonFlagHiliteBorder;
      break;
    case kZnButtonStyleTransparent:
      bits = kCentred;
      break;
    case kZnButtonStyleShadow:
      bits = kBorderOpaque | kZnObjectFlagShadow | kCentred | kZnButtonFlagArmBorder | kZnButtonFlagHiliteFill |
             kZnButtonFlagHiliteBorder;
      break;
    case kZnButtonStyleOpaque:
      bits = kZnObjectFlagOpaque | kCentred | kZnButtonFlagArmBorder | kZnButtonFlagHiliteFill;
      break;
    // The standard style and unknown values land here. The code stays 0, and border plus opaque
    // without shadow makes GetStyle answer standard.
    default:
      bits = kBorderOpaque | kCentred | kZnButtonFlagArmBorder | kZnButtonFlagHiliteFill | kZnButtonFlagHiliteBorder;
      break;
  }
  SetFlagBits(true, code | bits);
  MarkLayerChanged();
}

void ZnButton::SetLabel(ZnStringRef label) {
  Replace(label_, label);
  // Tests the stored label and not the argument, because Replace keeps the old text when it fails.
  // An empty label clears the flag, and the name is shown again.
  SetFlagBits(!ZnStringIsEmpty(label_), kZnButtonFlagHasLabel);
  ShowLabelInEntryField();
}

// The caller must release the result. The order is typed text, label, name, empty string; while an
// entry field exists, label_ is not consulted, and an empty field leads straight to the name.
ZnStringRef ZnButton::CopyLabelText() const {
  // An entry field holds the label as typed; emptied, the name shows.
  ZnStringRef typed = nullptr;
  if (entry_field_ != nullptr) {
    if (entry_field_->ExportPlainText(0, 0, kZnTextNone, &typed)) {
      if (!ZnStringIsEmpty(typed)) return typed;
      ZnValueRelease(typed);
    } else {
      ZnExecDropPendingError();
    }
  } else if (HasFlag(kZnButtonFlagHasLabel) && !ZnStringIsEmpty(label_)) {
    return Retained(label_);
  }
  ZnStringRef name = nullptr;
  if (GetName() != nullptr && ZnStringCopy(ZnNameGetString(GetName()), &name)) return name;
  ZnExecDropPendingError();
  return Retained(kZnEmptyString);
}

// Stores the text and its flag and nothing more. SetMenuText adds the work around it: dropping the
// old menu, resetting the choice and redrawing.
void ZnButton::SetMenuStringRaw(ZnStringRef text) {
  Replace(menu_string_, text);
  SetFlagBits(!ZnStringIsEmpty(menu_string_), kZnButtonFlagHasMenuString);
}

void ZnButton::SetMenuText(ZnStringRef text) {
  if (text == nullptr) text = kZnEmptyString;
  // With the same text the menu and the chosen line stay as they are, and just the label is
  // brought into step.
  if (ZnStringIsEqualTo(text, menu_string_, kZnStringOptionExact)) {
    SyncLabelWithMenuHistory();
    return;
  }
  FreeMenu(false);
  SetMenuStringRaw(text);
  if (IsOpen() && !ZnStringIsEmpty(menu_string_)) FindMenu(true);
  // The old choice counted lines of the old text, so it goes back to the first line before the
  // label is taken from it.
  menu_history_ = 1;
  SyncLabelWithMenuHistory();
  if (ZnGroup* group = ZnGroup::From(GetParent())) group->NoteChanges(0);
  RedrawAllIfOpen();
}

void ZnButton::SetMenuName(ZnNameRef name) {
  FreeMenu(false);
  ZnValueRelease(menu_name_);
  menu_name_ = static_cast<ZnNameRef>(ZnValueRetain(name != nullptr ? name : kZnEmptyName));
  if (IsOpen()) FindMenu(true);
}

void ZnButton::SetAcceleratorText(ZnStringRef text) {
  // Null skips this test and goes on to Replace, which stores the empty string.
  if (text != nullptr && ZnStringIsEqualTo(text, accelerator_text_, kZnStringOptionExact)) return;
  Replace(accelerator_text_, text);
  RedrawAllIfOpen();
}

void ZnButton::SetMenuLines(const uint32_t* lines) {
  SetFlagBits(lines != nullptr, kZnButtonFlagHasMenuLines);
  // Null means no setting of its own: the flag is cleared and the count returns to 5. The menu is
  // dropped afterwards, so none stays that was made with the old count.
  menu_lines_ = lines != nullptr ? static_cast<uint16_t>(*lines) : 5;
  FreeMenu(false);
}

// A width of 0 turns the feature off. Otherwise the drawing moves the button's body right by this
// much and puts the name in the strip that is left free.
void ZnButton::SetLabelWidth(uint16_t width) {
  label_width_ = width;
  SetFlagBits(width != 0, kZnButtonFlagHasLabelWidth);
  RedrawAllIfOpen();
}

void ZnButton::SetMenuMode(uint8_t mode) {
  // What the old mode had, entry field or menu, is taken down before the new mode is stored; the
  // new mode then decides what is made in its place.
  if (entry_field_ != nullptr) DeleteEntryField();
  else FreeMenu(false);
  menu_mode_ = mode;
  if (WantsEntryField()) {
    CreateEntryField();
  } else if (IsOpen() && IsMenuButton()) {
    FindMenu(true);
  }
  RedrawAllIfOpen();
}

void ZnButton::SetAccelerator(uint16_t key, uint8_t modifiers) {
  accelerator_key_ = key;
  accelerator_modifiers_ = modifiers;
  UpdateAcceleratorRecord();
}

void ZnButton::UpdateAcceleratorRecord() {
  if (Znopenstacks == nullptr) return;
  // Key 0 removes the record even from a closed button. Any other key is recorded just while the
  // button is open; a closed one gets its record in Open.
  if (accelerator_key_ == 0) {
    Znopenstacks->RemoveAccelerator(this, nullptr);
    return;
  }
  if (!IsOpen()) return;
  if (!Znopenstacks->SetAccelerator(this, accelerator_key_, accelerator_modifiers_)) ZnExecDropPendingError();
}

void ZnButton::SetMnemonic(uint8_t mnemonic) {
  // The registration is taken off while mnemonic_ still has the old value, and made again with the
  // new one.
  UnregisterMnemonic();
  mnemonic_ = mnemonic;
  RegisterMnemonic();
  RedrawAllIfOpen();
}

void ZnButton::SetIconGravity(uint32_t gravity) {
  // A signed five-bit value.
  const uint32_t bits = gravity & 0x1F;
  // Bit 4 is the sign: 0x0A gives 10, 0x1F gives 31 - 32 = -1, and 0x10 gives -16. Higher bits of
  // the argument are ignored.
  icon_gravity_ = static_cast<int8_t>((bits & 0x10) != 0 ? static_cast<int32_t>(bits) - 32 : static_cast<int32_t>(bits));
  RedrawAllIfOpen();
}

// The id table exists while at least one slot is not 0. Clearing the last id deletes the table and
// drops both icon flags; storing an id sets both, so it also makes the icon show. A slot out of
// range is ignored.
void ZnButton::SetIconId(uint32_t slot, uint32_t id) {
  if (slot >= kZnIconSlots) return;
  if (icons_ == nullptr) {
    icons_ = new (std::nothrow) ZnButtonIcons{};
    if (icons_ == nullptr) return;
  }
  icons_->ids[slot] = id;
  bool any = false;
  for (uint32_t each : icons_->ids) any = any || each != 0;
  if (!any) {
    delete icons_;
    icons_ = nullptr;
    SetFlagBits(false, kZnButtonFlagHasIcons | kZnButtonFlagShowIcon);
  } else {
    SetFlagBits(true, kZnButtonFlagHasIcons | kZnButtonFlagShowIcon);
  }
  RedrawAllIfOpen();
}

void ZnButton::SetNameProp(ZnExecContext& context, ZnStringRef name) {
  // The mnemonic is a position in the shown text, which can be the name, so it is unregistered
  // under the old name and registered again under the new one.
  UnregisterMnemonic();
  ZnControl::SetNameProp(context, name);
  RegisterMnemonic();
}

void ZnButton::SetNameFromNumber(ZnExecContext& context, double number) {
  UnregisterMnemonic();
  ZnControl::SetNameFromNumber(context, number);
  RegisterMnemonic();
}

// ---- Hilites -----------------------------------------------------------------------------------

uint32_t ZnButton::CurrentCardId() const {
  ZnStack* stack = ZnStack::From(const_cast<ZnButton*>(this)->GetStackObject());
  ZnObject* card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
  // Without a stack or a current card the answer is 0, which is also the id of the shared hilite
  // record.
  return card != nullptr ? card->GetId() : 0;
}

void ZnButton::DeleteCardData() { ZnPerCardDataDeleteRing(card_data_); }

// Returns null when there is no record and create is false, or when the allocation fails. The
// button owns the record it gets.
ZnPerCardData* ZnButton::FindCardRecord(uint32_t card_id, bool create) {
  ZnPerCardData* found =
      ZnRingFirst(card_data_, [card_id](ZnPerCardData* each) { return each->GetId() == card_id; });
  if (found != nullptr || !create) return found;
  found = new (std::nothrow) ZnPerCardData(card_id);
  if (found != nullptr) found->AppendTo(card_data_);
  return found;
}

// Returns whether the visible state changed, which tells the caller to redraw; the stored value
// may change without that, as for another card. A record holds just on or off: mixed is stored as
// on, while the state shows the mixed bit without the hilited one.
bool ZnButton::SetHilite(uint32_t card_id, uint32_t value) {
  const uint32_t current = CurrentCardId();
  bool is_current = false;
  if (HasFlag(kZnButtonFlagSharedHilite)) {
    card_id = 0;
    is_current = true;
  } else {
    if (card_id == 0) card_id = current;
    is_current = card_id == current;
  }
  ZnPerCardData* record = FindCardRecord(card_id, true);
  bool stored_changed = false;
  if (record != nullptr) {
    const bool on = value != kZnHiliteFalse;
    stored_changed = record->GetHilite() != on;
    record->SetHilite(on);
  }
  bool state_changed = false;
  if (IsOpen() && is_current) {
    const uint32_t before = GetState();
    SetStateBits(value == kZnHiliteTrue, kZnButtonStateHilited);
    SetStateBits(value == kZnHiliteMixed, kZnButtonStateMixed);
    state_changed = GetState() != before;
  }
  if (stored_changed) NotePropertyChanged(kPropertyHilite);
  return state_changed;
}

bool ZnButton::GetHilite(uint32_t card_id) {
  if (HasFlag(kZnButtonFlagSharedHilite)) card_id = 0;
  else if (card_id == 0) card_id = CurrentCardId();
  // A card without a record reads false; no record is made for it, so that
  // reading (and opening) leaves what a file holds as it was.
  ZnPerCardData* record = FindCardRecord(card_id, false);
  if (record == nullptr) return false;
  // The record found moves to the front of the ring so that the next search for the same card ends
  // at once. Reading therefore changes the order of the records.
  record->MoveToFront(card_data_);
  return record->GetHilite();
}

uint32_t ZnButton::GetHiliteValue(uint32_t card_id) {
  // Mixed lives in the state bits and not in the records, so it can be answered for the card on
  // show alone. With card 12 current and nothing shared, asking for card 40 gives true or false
  // from its record.
  const bool shown = HasFlag(kZnButtonFlagSharedHilite) || card_id == 0 || card_id == CurrentCardId();
  if (IsOpen() && shown && HasState(kZnButtonStateMixed)) return kZnHiliteMixed;
  return GetHilite(card_id) ? kZnHiliteTrue : kZnHiliteFalse;
}

void ZnButton::ReadHiliteIntoState() {
  const bool on = GetHilite(0);
  SetStateBits(on, kZnButtonStateHilited);
  // Records cannot hold mixed, so a button that was mixed comes back as plain true after it is
  // opened again.
  SetStateBits(false, kZnButtonStateMixed);
}

void ZnButton::UnhiliteFamily() {
  if (family_ == 0) return;
  ZnObject* parent = GetParent();
  ZnStack* stack = ZnStack::From(GetStackObject());
  ZnCard* card = stack != nullptr ? ZnCard::From(stack->GetCurrentCard()) : nullptr;
  if (card == nullptr || parent == nullptr) return;
  // A family is the buttons with the same number under the same parent. SetHilite gets card 0,
  // meaning the current card, and its result limits redrawing to the buttons that changed.
  auto each_sibling = [&](ZnButton* other) {
    if (other != this && other->GetParent() == parent && other->family_ == family_) {
      if (other->SetHilite(0, kZnHiliteFalse)) other->RedrawAllIfOpen();
    }
  };
  if (ZnGroup* group = ZnGroup::From(parent)) {
    ZnRingEach(group->GetChildren(), [&](ZnControl* child) {
      if (ZnButton* other = ZnButton::From(child)) each_sibling(other);
      return true;
    });
    return;
  }
  ZnEachPointedControl(card->GetPointers(), [&](ZnControl* control) {
    if (ZnButton* other = ZnButton::From(control)) each_sibling(other);
  });
}

// ---- Opening and closing -----------------------------------------------------------------------

void ZnButton::Open() {
  ZnControl::Open();
  ReadHiliteIntoState();
  // The steps below belong to the first open. A nested open just reads the hilite again.
  if (GetOpenCount() != 1) return;
  ZnStack* stack = ZnStack::From(GetStackObject());
  ZnCard* card = stack != nullptr ? ZnCard::From(stack->GetCurrentCard()) : nullptr;
  if (HasFlag(kZnButtonFlagDefault) && card != nullptr) {
    card->SetDefaultButton(this);
    SetStateBits(true, kZnButtonStateDefaultLook);
  }
  RegisterMnemonic();
  if (WantsEntryField()) {
    CreateEntryField();
  } else if (IsMenuButton() && menu_mode_ != kZnMenuModePopup && menu_mode_ != kZnMenuModeOption &&
             menu_mode_ != kZnMenuModeCascade && menu_mode_ != kZnMenuModeTabbed) {
    // Popup, option, cascade and tabbed buttons do not look for their menu at this point.
    FindMenu(true);
  }
  if (accelerator_key_ != 0 && Znopenstacks != nullptr && stack != nullptr) {
    if (!Znopenstacks->AddAccelerator(this, stack, accelerator_key_, accelerator_modifiers_)) ZnExecDropPendingError();
  }
}

void ZnButton::Close() {
  // Read before ZnControl::Close lowers the count. An open menu is also closed first, while the
  // button still counts as open.
  const bool last = GetOpenCount() == 1;
  if (last && HasState(kZnButtonStateMenuOpen)) CloseMenu(false, true);
  ZnControl::Close();
  if (!last) return;
  ZnStack* stack = ZnStack::From(GetStackObject());
  ZnCard* card = stack != nullptr ? ZnCard::From(stack->GetCurrentCard()) : nullptr;
  SetStateBits(false, kZnButtonStateDefaultLook);
  if (card != nullptr) card->ForgetDefaultButton(this);
  UnregisterMnemonic();
  SetStateBits(false, kZnButtonStateMenuOpen);
  // Drops a menu made from the button's text. A menu found by name alone is left in place.
  if (!ZnStringIsEmpty(menu_string_) || built_menu_ != nullptr) FreeMenu(false);
  DeleteEntryField();
  if (Znopenstacks != nullptr) Znopenstacks->RemoveAccelerator(this, nullptr);
  // Otherwise a button opened again could show its hover icon with no pointer over it.
  hovering_ = false;
}

// ---- Searches ----------------------------------------------------------------------------------

bool ZnButton::MatchesType(uint32_t type) const {
  return HasType(type) || (type == kZnObjectTypeMenu && IsPulldownMenu());
}

ZnControl* ZnButton::FindByNumber(uint32_t type, uint16_t& counter) {
  if (!MatchesType(type)) return nullptr;
  // The counter is tested before it is lowered. Started at 2, it passes two matching controls and
  // stops at the third. The match itself wraps it from 0 to 65535, so it means nothing afterwards.
  return counter-- == 0 ? this : nullptr;
}

ZnControl* ZnButton::FindByName(uint32_t type, ZnNameRef name) {
  if (!MatchesType(type)) return nullptr;
  return ZnUtilNameMatchesQuoted(name, GetType(), GetName()) ? this : nullptr;
}

bool ZnButton::CountUpTo(uint32_t type, ZnObject* stop, uint16_t& counter) {
  // Counts itself before looking at stop, so the stopping object is included when its type
  // matches.
  if (MatchesType(type)) counter += 1;
  return this == stop;
}

void ZnButton::InstallAccelerators(ZnStack* stack) {
  if (accelerator_key_ == 0 || Znopenstacks == nullptr) return;
  if (!Znopenstacks->AddAccelerator(this, stack, accelerator_key_, accelerator_modifiers_)) ZnExecDropPendingError();
}

void ZnButton::RemoveAccelerators(ZnStack* stack) {
  if (accelerator_key_ != 0 && Znopenstacks != nullptr) Znopenstacks->RemoveAccelerator(this, stack);
}

// ---- Per-card records --------------------------------------------------------------------------

ZnPerCardData* ZnButton::TakeCardData(uint32_t card_id, bool copying) {
  // The caller owns the result in each case: a blank record with this id, a copy, or the record
  // itself taken off the ring. It is null if memory runs out.
  if (HasFlag(kZnButtonFlagSharedHilite)) card_id = 0;
  ZnPerCardData* record = FindCardRecord(card_id, false);
  if (record == nullptr) return new (std::nothrow) ZnPerCardData(card_id);
  // The shared record is copied even for a move, because the other cards still use it.
  if (copying || card_id == 0) return new (std::nothrow) ZnPerCardData(*record);
  record->RemoveFrom(card_data_);
  return record;
}

// Takes the first record off the list and owns it from then on; the rest of the list stays with
// the caller. The record gets card_id whatever id it had before.
void ZnButton::PutCardData(ZnPerCardData*& list, uint32_t card_id) {
  if (list == nullptr) return;
  if (HasFlag(kZnButtonFlagSharedHilite)) card_id = 0;
  ZnPerCardData* record = list;
  record->RemoveFrom(list);
  // The card's old record goes first, so that one id does not stand in the ring twice.
  if (ZnPerCardData* old = FindCardRecord(card_id, false)) {
    old->RemoveFrom(card_data_);
    delete old;
  }
  record->SetId(card_id);
  record->AppendTo(card_data_);
  if (IsOpen()) {
    ReadHiliteIntoState();
    RedrawAllIfOpen();
  }
}

void ZnButton::ClearCardData() {
  const bool shared = HasFlag(kZnButtonFlagSharedHilite);
  ZnStack* stack = ZnStack::From(GetStackObject());
  // The check uses the outermost group that holds the button.
  ZnControl* outer = this;
  for (ZnObject* parent = GetParent(); ZnGroup::From(parent) != nullptr; parent = parent->GetParent())
    outer = ZnControl::From(parent);
  ZnRingEach(card_data_, [&](ZnPerCardData* record) {
    bool keep = false;
    if (shared) {
      keep = record->GetId() == 0;
    } else if (stack != nullptr) {
      ZnCard* card = ZnCard::From(stack->FindCardById(record->GetId()));
      // A record stays if its card still exists and still holds the button, directly or through
      // that outer group. Without a stack nothing can be checked and the records are dropped.
      keep = card != nullptr && card->HasControl(outer);
    }
    if (!keep) {
      record->RemoveFrom(card_data_);
      delete record;
    }
    return true;
  });
}

void ZnButton::KeepCurrentCardData(uint32_t card_id) {
  if (card_data_ == nullptr) return;
  const bool shared = HasFlag(kZnButtonFlagSharedHilite);
  const uint32_t current = CurrentCardId();
  // The current card's record (the shared one under sharedHilite); a card
  // that has none keeps none.
  ZnPerCardData* kept = FindCardRecord(shared ? 0 : current, false);
  // Under sharedHilite a button may hold just records of single cards; the first in the ring then
  // becomes the shared one.
  if (kept == nullptr && shared) kept = card_data_;
  // Taken off the ring before DeleteCardData empties it, or it would be deleted with the others.
  if (kept != nullptr) kept->RemoveFrom(card_data_);
  DeleteCardData();
  if (kept == nullptr) return;
  // With card 12 current and card_id 30, the record of card 12 becomes that of card 30. A card_id
  // of 0 leaves it at 12.
  kept->SetId(shared ? 0 : (card_id != 0 ? card_id : current));
  kept->AppendTo(card_data_);
}
