// The item a menu stack's user chose: by the release of the mouse (the item
// under it, else the one with the keyboard focus), by a key (the focused
// item, or a list's hilited line) or by an accelerator (an item whose key and modifiers match, also
// in cascade submenus). Items show their name when they are set to, else
// their label.
#include "engine/cstring_utilities.h"
#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "model/rings.h"
#include "objects/button.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/field.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/exec_context_ops.h"

namespace {

// Accelerator modifiers line up with the engine's shift, command and option.
constexpr uint16_t kAcceleratorModifiers = kZnModifierShift | kZnModifierCommand | kZnModifierOption;

// The text a string slot takes: a retained copy, the empty text for none.
ZnStringRef Retained(ZnStringRef text) {
  return static_cast<ZnStringRef>(ZnValueRetain(text != nullptr ? text : kZnEmptyString));
}

ZnStringRef NameOrNull(const ZnObject* object) {
  ZnStringRef name = object->GetName() != nullptr ? ZnNameGetString(object->GetName()) : nullptr;
  return name != nullptr && !ZnStringIsEmpty(name) ? name : nullptr;
}

// A button showing a name gives it; anything else its label.
ZnStringRef ItemText(ZnControl* item) {
  if (ZnButton* button = ZnButton::From(item)) {
    ZnStringRef name = NameOrNull(button);
    if (name != nullptr && button->HasFlag(kZnButtonFlagShowName)) return Retained(name);
    return Retained(button->GetLabel());
  }
  if (ZnField* field = ZnField::From(item)) return Retained(field->GetLabel());
  return Retained(nullptr);
}

// The item's number (from 1) among the card's controls, 0 when not there.
uint32_t NumberOnCard(ZnCard* card, const ZnControl* item) {
  uint32_t number = 0;
  uint32_t found = 0;
  ZnRingEach(card->GetPointers(), [&](ZnObjectPtr* pointer) {
    number += 1;
    if (pointer->GetObject() != item) return true;
    found = number;
    return false;
  });
  return found;
}

// A list menu chooses its hilited line: its text (left as it is when the
// field has none) and its number.
void PickHilitedLine(ZnField* field, ZnStringRef* r_pick, uint32_t* r_number) {
  ZnStringRef selected = nullptr;
  if (field->GetSelectedText(&selected) && selected != nullptr) {
    ZnValueRelease(*r_pick);
    *r_pick = selected;
  } else {
    ZnExecDropPendingError();
  }
  *r_number = field->FirstHilitedLine();
}

uint16_t ModifierState() {
  const uint16_t state = Znscreen != nullptr ? Znscreen->GetModifierState() : Znmodifiers;
  return state & kAcceleratorModifiers;
}

}  // namespace

bool ZnStack::MenuMouseUp(uint32_t button, ZnStringRef* r_pick, uint32_t* r_number) {
  *r_pick = Retained(nullptr);
  *r_number = 0;
  ZnCard* card = ZnCard::From(current_card_);
  if (card == nullptr) return false;
  ZnObjectPtr* chosen = card->GetMouseFocus() != nullptr ? card->GetMouseFocus() : card->GetKeyFocus();
  ZnControl* item = chosen != nullptr ? chosen->GetObject() : nullptr;
  if (ZnField* field = ZnField::From(item)) {
    PickHilitedLine(field, r_pick, r_number);
  } else if (ZnButton* chosen_button = ZnButton::From(item)) {
    if (chosen_button->GetMenuMode() != kZnMenuModeCascade) {
      ZnValueRelease(*r_pick);
      *r_pick = ItemText(chosen_button);
    }
    *r_number = NumberOnCard(card, chosen_button);
  }
  return card->MouseUp(button, 0);
}

bool ZnStack::MenuKeyDown(ZnStringRef text, uint32_t key, ZnStringRef* r_pick, uint32_t* r_number) {
  *r_pick = Retained(nullptr);
  *r_number = 0;
  ZnCard* card = ZnCard::From(current_card_);
  if (card == nullptr) return false;
  if (!menu_stack_) return card->KeyDown(text, key);
  ZnObjectPtr* focus = card->GetKeyFocus();
  ZnControl* item = focus != nullptr ? focus->GetObject() : nullptr;
  if (ZnField* field = ZnField::From(item)) {
    PickHilitedLine(field, r_pick, r_number);
  } else if (item != nullptr) {
    ZnValueRelease(*r_pick);
    *r_pick = ItemText(item);
    *r_number = NumberOnCard(card, item);
  }
  ZnObjectRef held;
  held.Set(card);
  const bool handled = card->KeyDown(text, key);
  if (held.Get() != nullptr) card->FocusOut();
  return handled;
}

bool ZnStack::FindMenuItemByKey(uint32_t key, ZnStringRef* r_path, bool* r_disabled) {
  *r_path = Retained(nullptr);
  *r_disabled = false;
  ZnCard* card = ZnCard::From(current_card_);
  if (card == nullptr || card->GetPointers() == nullptr) return false;
  const ZnButton* first = ZnButton::From(card->GetPointers()->GetObject());
  const bool shows_names = first != nullptr && first->HasFlag(kZnButtonFlagShowName);
  const uint16_t modifiers = ModifierState();
  const uint32_t wanted = ZnKeyCodeLowercase(key);
  bool found = false;
  ZnRingEach(card->GetPointers(), [&](ZnObjectPtr* pointer) {
    ZnButton* item = ZnButton::From(pointer->GetObject());
    if (item == nullptr) return true;
    const ZnStringRef text = shows_names && NameOrNull(item) != nullptr ? NameOrNull(item) : item->GetLabel();
    if (item->GetAcceleratorKey() != 0 && item->GetAcceleratorKey() == wanted &&
        item->GetAcceleratorModifiers() == modifiers) {
      ZnValueRelease(*r_path);
      *r_path = Retained(text);
      *r_disabled = item->IsDisabled();
      found = true;
      return false;
    }
    // A cascade item answers for its submenu: "item|subitem".
    ZnStack* submenu = item->GetMenuMode() == kZnMenuModeCascade ? item->GetMenuStack() : nullptr;
    if (submenu == nullptr || submenu == this) return true;
    ZnStringRef sub_path = nullptr;
    bool sub_disabled = false;
    if (submenu->FindMenuItemByKey(key, &sub_path, &sub_disabled)) {
      ZnStringRef joined = nullptr;
      if (ZnStringFormat(&joined, "%@|%@", text != nullptr ? text : kZnEmptyString, sub_path)) {
        ZnValueRelease(*r_path);
        *r_path = joined;
        *r_disabled = sub_disabled;
        found = true;
      } else {
        ZnExecDropPendingError();
      }
    }
    ZnValueRelease(sub_path);
    return !found;
  });
  return found;
}
