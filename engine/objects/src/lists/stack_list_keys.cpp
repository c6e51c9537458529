// The keyboard accelerators and menu shortcuts that buttons register with
// the open stacks, and the handling of a key that no handler took.
#include <new>

#include "engine/cstring_utilities.h"
#include "foundation/foundation.h"
#include "objects/button.h"
#include "model/rings.h"
#include "objects/stack.h"
#include "objects/stack_list.h"

namespace {

// Ties keys to buttons through two rings of records, one for accelerators and one for menu
// shortcuts. HandleAccelerator normalises the key and modifiers, takes the first accelerator that
// fits and activates its button, while FindMenuShortcut only looks a button up. Records whose
// button no longer resolves are passed over in both searches and stay until they are removed.
constexpr uint32_t kFirstFunctionKey = 0xff00;
constexpr uint32_t kFirstMarkedCharacter = 0x1000000;

// Codes from 0xff00 up to 0xffffff are not characters: 0x61 is one, 0xff0d is not, and 0x1000041
// is one again.
bool IsCharacter(uint32_t key) { return key < kFirstFunctionKey || key >= kFirstMarkedCharacter; }

bool IsLowerCaseLetter(uint32_t key) {
  // A marked character is judged by its low byte, so 0x1000061 is tested as 0x61, the letter a.
  if (key >= kFirstMarkedCharacter) key &= 0xFF;
  else if (key >= 128) return false;
  return key >= 'a' && key <= 'z';
}

template <typename Record>
bool Make(Record*& ring, Record** r_record) {
  auto* record = new (std::nothrow) Record;
  if (record == nullptr) return ZnErrorThrowOutOfMemory();
  // Appending keeps registration order, so the earliest matching record is found first.
  record->AppendTo(ring);
  *r_record = record;
  return true;
}

}  // namespace

template <typename Test>
void ZnStackList::RemoveAccelerators(Test test) {
  // Records are deleted during the walk, so ZnRingEach must have the next one in hand before it
  // makes the call. Returning true keeps the walk going.
  ZnRingEach(accelerators_, [&](Accelerator* record) {
    if (test(*record)) {
      record->RemoveFrom(accelerators_);
      delete record;
      accelerator_count_ -= 1;
    }
    return true;
  });
}

template <typename Test>
void ZnStackList::RemoveShortcuts(Test test) {
  ZnRingEach(shortcuts_, [&](MenuShortcut* record) {
    if (test(*record)) {
      record->RemoveFrom(shortcuts_);
      delete record;
    }
    return true;
  });
}

void ZnStackList::ClearKeyRecords() {
  RemoveAccelerators([](const Accelerator&) { return true; });
  RemoveShortcuts([](const MenuShortcut&) { return true; });
}

// Does not look for an existing record, so a button can hold several accelerators; SetAccelerator
// is the call that changes one.
bool ZnStackList::AddAccelerator(ZnObject* button, ZnStack* stack, uint32_t key, uint8_t modifiers) {
  Accelerator* record = nullptr;
  if (!Make(accelerators_, &record)) return false;
  record->key = key;
  record->modifiers = modifiers;
  record->button.Set(button);
  record->stack.Set(stack);
  accelerator_count_ += 1;
  return true;
}

// Changes the button's first record and keeps the stack noted there; a button without a record
// gets one under its own stack.
bool ZnStackList::SetAccelerator(ZnObject* button, uint32_t key, uint8_t modifiers) {
  Accelerator* record =
      ZnRingFirst(accelerators_, [button](Accelerator* each) { return each->button.Get() == button; });
  if (record == nullptr) return AddAccelerator(button, ZnStack::From(button->GetStackObject()), key, modifiers);
  record->key = key;
  record->modifiers = modifiers;
  return true;
}

// A null stack removes the button's accelerators under whichever stack they were registered.
void ZnStackList::RemoveAccelerator(ZnObject* button, ZnStack* stack) {
  RemoveAccelerators([button, stack](const Accelerator& record) {
    return record.button.Get() == button && (stack == nullptr || record.stack.Get() == stack);
  });
}

bool ZnStackList::AddMenuShortcut(ZnObject* button, uint32_t key) {
  MenuShortcut* record = nullptr;
  if (!Make(shortcuts_, &record)) return false;
  record->key = key;
  record->button.Set(button);
  return true;
}

void ZnStackList::RemoveMenuShortcut(ZnObject* button) {
  RemoveShortcuts([button](const MenuShortcut& record) { return record.button.Get() == button; });
}

ZnObject* ZnStackList::FindMenuShortcut(uint32_t key) const {
  // The open stacks in window order, each with its own shortcuts.
  MenuShortcut* found = nullptr;
  // The outer walk is over stacks, so the front stack's shortcut wins even if another stack
  // registered the same key earlier.
  ZnRingFirst(stacks_, [&](ZnStackNode* node) {
    found = ZnRingFirst(shortcuts_, [&](MenuShortcut* record) {
      ZnObject* button = ZnObject::From(record->button.Get());
      return button != nullptr && record->key == key && button->GetStackObject() == node->GetStack();
    });
    return found != nullptr;
  });
  return found == nullptr ? nullptr : ZnObject::From(found->button.Get());
}

bool ZnStackList::HandleAccelerator(uint32_t key, uint8_t modifiers) {
  if (stacks_ == nullptr) return false;
  // Records are compared with the lowercased key, so one registered as a capital A would not
  // match.
  key = ZnKeyCodeLowercase(key);
  // The shift state of a character other than a letter is part of the
  // character.
  uint8_t compared = IsLowerCaseLetter(key) || !IsCharacter(key)
                         ? kZnModifierShift | kZnModifierCommand | kZnModifierOption
                         : kZnModifierCommand | kZnModifierOption;
  // Shift with Command and a question mark is compared as Command alone, so it matches a record
  // for Command. For the letter a, Shift stays and must be in the record.
  modifiers &= compared;
  // There is no menu bar yet whose menus could claim the key first.
  Accelerator* found = ZnRingFirst(accelerators_, [&](Accelerator* record) {
    ZnStack* stack = ZnStack::From(record->stack.Get());
    return ZnObject::From(record->button.Get()) != nullptr && record->key == key &&
           (record->modifiers & compared) == modifiers && stack != nullptr && Contains(stack);
  });
  if (found == nullptr) return false;
  // A match that is not a button ends the search with false; later records are not tried.
  ZnButton* button = ZnButton::From(found->button.Get());
  if (button == nullptr) return false;
  button->Activate(key);
  return true;
}
