// The script locals of a behavior instance: every object that inherits a
// behavior script holds its own copies of that script's script locals, made
// when a handler first touches one and carried over by name when the
// behavior's script is parsed again.
#include <new>

#include "behaviors/behavior_table.h"
#include "foundation/foundation.h"
#include "objects/object.h"
#include "script/handler_list.h"
#include "script/variable.h"

namespace {

// A new variable named after the declaration, holding its initial value (or
// nothing).
ZnVariable* MakeLocal(ZnNameRef name, ZnValueRef initial_value) {
  // The variable is handed to the caller, who owns it. A null initial value leaves it as
  // CreateWithName made it, and a value that cannot be stored deletes the variable again, so the
  // result is either complete or null.
  ZnVariable* variable = nullptr;
  if (!ZnVariable::CreateWithName(name, &variable)) return nullptr;
  if (initial_value != nullptr && !variable->SetValue(initial_value)) {
    delete variable;
    return nullptr;
  }
  return variable;
}

// Copes with a partly filled array, since callers allocate it zeroed and deleting a null slot does
// nothing. A null array with count 0 passes through harmlessly too.
void FreeLocals(ZnVariable** locals, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) delete locals[i];
  delete[] locals;
}

}  // namespace

void ZnParentScriptUse::FreeVariables() {
  FreeLocals(locals_, local_count_);
  locals_ = nullptr;
  local_count_ = 0;
}

void ZnParentScriptUse::ClearVariables() { FreeVariables(); }

ZnVariable* ZnParentScriptUse::GetVariable(uint16_t index) {
  // All the locals are made together on the first access, so a null array means that none exist
  // yet. An unresolved behavior, or a script without locals, leaves it null and the next call
  // tries again.
  if (locals_ == nullptr) {
    ZnObject* behavior = entry_->GetObject();
    ZnHandlerList* list = behavior != nullptr ? behavior->GetHandlerList() : nullptr;
    uint32_t count = list != nullptr ? list->GetScriptLocalCount() : 0;
    if (count == 0) return nullptr;
    // The trailing parentheses zero the slots, which lets FreeLocals run over the whole array when
    // a later MakeLocal fails.
    auto* locals = new (std::nothrow) ZnVariable*[count]();
    if (locals == nullptr) {
      ZnErrorThrowOutOfMemory();
      return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i) {
      locals[i] = MakeLocal(list->GetScriptLocal(static_cast<uint16_t>(i))->name,
                            list->GetScriptLocalInitialValue(static_cast<uint16_t>(i)));
      if (locals[i] == nullptr) {
        FreeLocals(locals, count);
        return nullptr;
      }
    }
    // Stored only once every slot is filled, so a failure above leaves the use without locals
    // instead of with half of them.
    locals_ = locals;
    local_count_ = count;
  }
  return index < local_count_ ? locals_[index] : nullptr;
}

void ZnParentScriptUse::RemapVariables(const int32_t* map, uint32_t old_count, const ZnValueRef* initial_values,
                                       uint32_t new_count) {
  if (locals_ == nullptr) return;
  auto* locals = new_count > 0 ? new (std::nothrow) ZnVariable*[new_count]() : nullptr;
  if (new_count > 0 && locals == nullptr) {
    // Without room for the new array the values cannot be kept: they are
    // made afresh on the next access.
    ZnErrorThrowOutOfMemory();
    FreeVariables();
    return;
  }
  // With map {1, -1, 0} and new_count 3, old local 0 moves to slot 1, old 1 is deleted, old 2
  // moves to slot 0, and slot 2 stays null for the loop below. If two old locals map to one slot,
  // the first keeps it and the second is deleted.
  for (uint32_t i = 0; i < local_count_; ++i) {
    int32_t to = i < old_count ? map[i] : -1;
    if (to >= 0 && static_cast<uint32_t>(to) < new_count && locals[to] == nullptr) {
      locals[to] = locals_[i];
    } else {
      delete locals_[i];
    }
  }
  // Only the array goes: its variables were either moved into the new one or deleted in the loop.
  delete[] locals_;
  locals_ = locals;
  local_count_ = new_count;
  ZnObject* behavior = entry_->GetObject();
  // New slots take their names from the behavior's current handler list by new index, so that list
  // must already be the newly parsed one when this runs.
  ZnHandlerList* list = behavior != nullptr ? behavior->GetHandlerList() : nullptr;
  for (uint32_t i = 0; i < new_count; ++i) {
    if (locals_[i] != nullptr) continue;
    ZnVariable* declared = list != nullptr ? list->GetScriptLocal(static_cast<uint16_t>(i)) : nullptr;
    locals_[i] = MakeLocal(declared != nullptr ? declared->name : kZnEmptyName,
                           initial_values != nullptr ? initial_values[i] : nullptr);
    // One failure drops all locals, the moved ones included, so that no null slot remains. The
    // next GetVariable makes the whole set again from initial values.
    if (locals_[i] == nullptr) {
      FreeVariables();
      return;
    }
  }
}

namespace {

// Carries the arguments through the untyped data pointer, because the visitor is a plain function
// pointer and its lambda can capture nothing. It borrows the caller's arrays, which is enough as
// the visits finish before the call returns.
struct Remap {
  const int32_t* map;
  uint32_t old_count;
  const ZnValueRef* initial_values;
  uint32_t new_count;
};

}  // namespace

void ZnParentScriptRemapVariables(ZnObject* behavior, const int32_t* map, uint32_t old_count,
                                  const ZnValueRef* initial_values, uint32_t new_count) {
  Remap remap = {map, old_count, initial_values, new_count};
  ZnParentScriptForEachUseOf(
      behavior,
      [](ZnParentScriptUse* use, void* data) {
        const Remap& how = *static_cast<const Remap*>(data);
        use->RemapVariables(how.map, how.old_count, how.initial_values, how.new_count);
      },
      &remap);
}

// The uses stay linked and only their values go; the next GetVariable sizes a new array from the
// handler list of that moment.
void ZnParentScriptClearVariables(ZnObject* behavior) {
  ZnParentScriptForEachUseOf(
      behavior, [](ZnParentScriptUse* use, void*) { use->ClearVariables(); }, nullptr);
}
