// Writes through variable references: into, after or before the variable or
// the element that the reference names, and range edits of its text.
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/variable.h"
#include "script/variable_ref.h"

bool ZnVariableRef::SetValue(ZnExecContext& context, ZnValueRef value, uint8_t mode) {
  if (ZnVariable* whole = WholeVariable(context)) return whole->Set(context, value, mode);
  if (mode == kZnVariableSetInto) {
    ZnVariable* target = nullptr;
    ZnElementKey key;
    ZnContainer container;
    switch (EvalElement(context, &target, key, container)) {
      case ElementForm::kFailed:
        return false;
      case ElementForm::kKey:
        return target->SetAtKey(context, value, key);
      case ElementForm::kPath:
        return container.variable->SetOnPath(context, value, container.keys, container.key_count, mode);
    }
  }
  ZnContainer* container = nullptr;
  if (!EvalPath(context, container)) return false;
  bool stored = container->variable->SetOnPath(context, value, container->keys, container->key_count, mode);
  ZnContainer::Delete(container);
  return stored;
}

bool ZnVariableRef::Set(ZnExecContext& context, const ZnExecValue& value, uint8_t mode) {
  if (ZnVariable* whole = WholeVariable(context)) return whole->SetTyped(context, value, mode);
  if (mode == kZnVariableSetInto) {
    ZnVariable* target = nullptr;
    ZnElementKey key;
    ZnContainer container;
    switch (EvalElement(context, &target, key, container)) {
      case ElementForm::kFailed:
        return false;
      case ElementForm::kKey:
        return target->SetTypedAtKey(context, value, key);
      case ElementForm::kPath:
        return container.variable->SetTypedOnPath(context, value, container.keys, container.key_count, mode);
    }
  }
  ZnContainer* container = nullptr;
  if (!EvalPath(context, container)) return false;
  bool stored = container->variable->SetTypedOnPath(context, value, container->keys, container->key_count, mode);
  ZnContainer::Delete(container);
  return stored;
}

bool ZnVariableRef::DeleteRange(ZnExecContext& context, uint32_t start, uint32_t count) {
  ZnContainer* container = nullptr;
  if (!EvalContainer(context, container)) return false;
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
