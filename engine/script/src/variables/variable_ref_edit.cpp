// Writes through variable references: into, after or before the variable or
// the element that the reference names, and range edits of its text.
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/variable.h"
#include "script/variable_ref.h"

// A write through a reference goes in two steps: the reference is evaluated to a whole variable,
// one key or a path of keys, and the matching ZnVariable call then does the work. StoreThrough
// makes this choice once for SetValue and Set, and its Stores argument supplies the calls for the
// kind of value at hand. The range edits skip that choice and take their path from EvalContainer.
// A failed evaluation returns false before any store is called.
template <typename Stores>
bool ZnVariableRef::StoreThrough(ZnExecContext& context, uint8_t mode, const Stores& stores) {
  if (ZnVariable* whole = WholeVariable(context)) return stores.Whole(*whole, mode);
  // AtKey takes no mode, so only "into" may end in a single key; the other modes go on to
  // EvalPath. The container filled here is a local, so this branch has nothing to pass to Delete.
  if (mode == kZnVariableSetInto) {
    ZnVariable* target = nullptr;
    ZnElementKey key;
    ZnContainer container;
    switch (EvalElement(context, &target, key, container)) {
      case ElementForm::kFailed:
        return false;
      case ElementForm::kKey:
        return stores.AtKey(*target, key);
      case ElementForm::kPath:
        return stores.OnPath(container, mode);
    }
  }
  ZnContainer* container = nullptr;
  if (!EvalPath(context, container)) return false;
  // The result is kept so that the container from EvalPath is deleted whether or not the store
  // succeeds.
  bool stored = stores.OnPath(*container, mode);
  ZnContainer::Delete(container);
  return stored;
}

namespace {

// The three stores of a foundation value and of a typed value.
struct ValueStores {
  ZnExecContext& context;
  ZnValueRef value;
  bool Whole(ZnVariable& variable, uint8_t mode) const { return variable.Set(context, value, mode); }
  bool AtKey(ZnVariable& variable, const ZnElementKey& key) const { return variable.SetAtKey(context, value, key); }
  bool OnPath(const ZnContainer& path, uint8_t mode) const {
    return path.variable->SetOnPath(context, value, path.keys, path.key_count, mode);
  }
};

struct TypedStores {
  ZnExecContext& context;
  // Refers to the caller's value, so the struct must not outlive the Set call that builds it.
  const ZnExecValue& value;
  bool Whole(ZnVariable& variable, uint8_t mode) const { return variable.SetTyped(context, value, mode); }
  bool AtKey(ZnVariable& variable, const ZnElementKey& key) const {
    return variable.SetTypedAtKey(context, value, key);
  }
  bool OnPath(const ZnContainer& path, uint8_t mode) const {
    return path.variable->SetTypedOnPath(context, value, path.keys, path.key_count, mode);
  }
};

}  // namespace

bool ZnVariableRef::SetValue(ZnExecContext& context, ZnValueRef value, uint8_t mode) {
  return StoreThrough(context, mode, ValueStores{context, value});
}

bool ZnVariableRef::Set(ZnExecContext& context, const ZnExecValue& value, uint8_t mode) {
  return StoreThrough(context, mode, TypedStores{context, value});
}

bool ZnVariableRef::DeleteRange(ZnExecContext& context, uint32_t start, uint32_t count) {
  ZnContainer* container = nullptr;
  if (!EvalContainer(context, container)) return false;
  // The keys are read through the container, so Delete has to wait until this call has returned.
  bool done = container->variable->DeleteRangeOnPath(context, start, count, container->keys, container->key_count);
  ZnContainer::Delete(container);
  return done;
}

bool ZnVariableRef::ReplaceRange(ZnExecContext& context, ZnValueRef value, uint32_t start, uint32_t count) {
  ZnContainer* container = nullptr;
  if (!EvalContainer(context, container)) return false;
  bool done =
      container->variable->ReplaceRange(context, value, start, count, container->keys, container->key_count);
  ZnContainer::Delete(container);
  return done;
}
