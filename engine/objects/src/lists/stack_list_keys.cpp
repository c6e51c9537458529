// The keyboard accelerators and menu shortcuts that buttons register with
// the open stacks, and the handling of a key that no handler took.
#include <new>

#include "engine/cstring_utilities.h"
#include "foundation/foundation.h"
#include "lists/button_activation_standin.h"
#include "objects/stack.h"
#include "objects/stack_list.h"

namespace {

constexpr uint32_t kFirstFunctionKey = 0xff00;
constexpr uint32_t kFirstMarkedCharacter = 0x1000000;

bool IsCharacter(uint32_t key) { return key < kFirstFunctionKey || key >= kFirstMarkedCharacter; }

bool IsLowerCaseLetter(uint32_t key) {
  if (key >= kFirstMarkedCharacter) key &= 0xFF;
  else if (key >= 128) return false;
  return key >= 'a' && key <= 'z';
}

// Calls the visit with each record of the ring in order until it answers
// false; the visit may delete the record it is given.
template <typename Record, typename Visit>
void EachRecord(Record* ring, Visit visit) {
  Record* record = ring;
  if (record == nullptr) return;
  ZnListNode* last = record->Prev();
  for (;;) {
    auto* next = static_cast<Record*>(record->Next());
    bool at_last = record == last;
    if (!visit(record) || at_last) return;
    record = next;
  }
}

template <typename Record>
bool Make(Record*& ring, Record** r_record) {
  auto* record = new (std::nothrow) Record;
  if (record == nullptr) return ZnErrorThrowOutOfMemory();
  record->AppendTo(ring);
  *r_record = record;
  return true;
}

}  // namespace

template <typename Test>
void ZnStackList::RemoveAccelerators(Test test) {
  EachRecord(accelerators_, [&](Accelerator* record) {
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
  EachRecord(shortcuts_, [&](MenuShortcut* record) {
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

bool ZnStackList::SetAccelerator(ZnObject* button, uint32_t key, uint8_t modifiers) {
  bool updated = false;
  EachRecord(accelerators_, [&](Accelerator* record) {
    if (record->button.Get() != button) return true;
    record->key = key;
    record->modifiers = modifiers;
    updated = true;
    return false;
  });
  return updated || AddAccelerator(button, ZnStack::From(button->GetStackObject()), key, modifiers);
}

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
  ZnStackNode* node = stacks_;
  if (node == nullptr) return nullptr;
  do {
    ZnObject* found = nullptr;
    EachRecord(shortcuts_, [&](MenuShortcut* record) {
      ZnObject* button = ZnObject::From(record->button.Get());
      if (button != nullptr && record->key == key && button->GetStackObject() == node->GetStack()) found = button;
      return found == nullptr;
    });
    if (found != nullptr) return found;
    node = node->NextNode();
  } while (node != stacks_);
  return nullptr;
}

bool ZnStackList::HandleAccelerator(uint32_t key, uint8_t modifiers) {
  if (stacks_ == nullptr) return false;
  key = ZnKeyCodeLowercase(key);
  // The shift state of a character other than a letter is part of the
  // character.
  uint8_t compared = IsLowerCaseLetter(key) || !IsCharacter(key)
                         ? kZnModifierShift | kZnModifierCommand | kZnModifierOption
                         : kZnModifierCommand | kZnModifierOption;
  modifiers &= compared;
  // There is no menu bar yet whose menus could claim the key first.
  ZnObject* found = nullptr;
  EachRecord(accelerators_, [&](Accelerator* record) {
    ZnObject* button = ZnObject::From(record->button.Get());
    ZnStack* stack = ZnStack::From(record->stack.Get());
    if (button != nullptr && record->key == key && (record->modifiers & compared) == modifiers &&
        stack != nullptr && Contains(stack))
      found = button;
    return found == nullptr;
  });
  if (found == nullptr) return false;
  ZnButtonActivateStandIn(found);
  return true;
}
