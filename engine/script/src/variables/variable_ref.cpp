// Variable reference nodes: resolving the variable, evaluating the key path
// and reading or writing the variable or element it names.
#include "script/variable_ref.h"

#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/object_access.h"

namespace {

// Appends the key converted to a name; false when it cannot be.
bool AppendName(ZnExecContext& context, ZnValueRef value, ZnNameRef*& x_keys, uint32_t& x_count,
                uint32_t& x_capacity) {
  ZnNameRef name = nullptr;
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeName) {
    name = static_cast<ZnNameRef>(ZnValueRetain(value));
  } else {
    ZnStringRef string = nullptr;
    if (!ZnExecConvertToString(context, value, &string)) return false;
    if (!ZnNameCreateAndRelease(string, &name)) return false;
  }
  if (x_count == x_capacity) {
    uint32_t capacity = x_capacity == 0 ? 4 : x_capacity * 2;
    ZnNameRef* grown = new (std::nothrow) ZnNameRef[capacity];
    if (grown == nullptr) {
      ZnValueRelease(name);
      ZnErrorThrowOutOfMemory();
      return false;
    }
    for (uint32_t i = 0; i < x_count; ++i) grown[i] = x_keys[i];
    delete[] x_keys;
    x_keys = grown;
    x_capacity = capacity;
  }
  x_keys[x_count++] = name;
  return true;
}

// A non-empty array whose keys are exactly 1 to N.
bool IsSequence(ZnArrayRef array) {
  uint32_t count = ZnArrayGetCount(array);
  if (count == 0 || count > INT32_MAX) return false;
  for (uint32_t i = 1; i <= count; ++i) {
    ZnValueRef element = nullptr;
    if (!ZnArrayFetchValueAtIndex(array, static_cast<int32_t>(i), &element)) return false;
  }
  return true;
}

}  // namespace

ZnVariableRef::ZnVariableRef(ZnVariable* direct) : variable(direct) {}

ZnVariableRef::ZnVariableRef(void* owner, uint8_t variable_kind, uint16_t variable_index)
    : handler(owner), index(variable_index), kind(variable_kind) {
  if (variable_kind == kZnVariableRefKindHandlerParameter) flags |= kZnVariableRefFlagParameter;
}

ZnVariableRef::~ZnVariableRef() {
  if (key_count_ == 1) {
    delete key_;
  } else if (key_count_ > 1) {
    for (uint32_t i = 0; i < key_count_; ++i) delete keys_[i];
    delete[] keys_;
  }
}

bool ZnVariableRef::AppendKey(ZnExpression* key) {
  if (key_count_ >= kZnVariableRefMaxKeys) {
    delete key;
    return false;
  }
  if (key_count_ == 0) {
    key_ = key;
    key_count_ = 1;
    return true;
  }
  ZnExpression** grown = new (std::nothrow) ZnExpression*[key_count_ + 1u];
  if (grown == nullptr) {
    delete key;
    ZnErrorThrowOutOfMemory();
    return false;
  }
  if (key_count_ == 1) {
    grown[0] = key_;
  } else {
    for (uint32_t i = 0; i < key_count_; ++i) grown[i] = keys_[i];
    delete[] keys_;
  }
  grown[key_count_] = key;
  keys_ = grown;
  ++key_count_;
  return true;
}

ZnParseStatus ZnVariableRef::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  return ParsePath(cursor);
}

ZnParseStatus ZnVariableRef::ParsePath(ZnScriptCursor& cursor) {
  for (;;) {
    uint32_t type = 0;
    ZnParseStatus status = cursor.NextToken(&type);
    if (status != kZnParseNormal || type != kZnTokenOpenBracket) {
      if (status == kZnParseNormal) cursor.StepBack();
      return kZnParseNormal;
    }
    if (key_count_ >= kZnVariableRefMaxKeys) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorBadArrayKey, cursor);
      return kZnParseError;
    }
    ZnExpression* key = nullptr;
    if (ZnScriptCursorParseExpression(cursor, false, false, &key) != kZnParseNormal) {
      delete key;
      Znparseerrors->AddAtScriptCursor(kZnParseErrorBadArrayKey, cursor);
      return kZnParseError;
    }
    if (!AppendKey(key)) {
      ZnExecDropPendingError();
      Znparseerrors->AddAtScriptCursor(kZnParseErrorBadArrayKey, cursor);
      return kZnParseError;
    }
    if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenCloseBracket) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorMissingCloseBracket, cursor);
      return kZnParseError;
    }
  }
}

ZnVariable* ZnVariableRef::ResolveVariable(ZnExecContext& context) {
  if (variable != nullptr) return variable;
  if (handler == nullptr) return nullptr;
  switch (kind) {
    case kZnVariableRefKindHandlerLocal:
      return static_cast<ZnHandler*>(handler)->GetRunningLocal(index);
    case kZnVariableRefKindHandlerParameter: {
      const ZnContainer* binding = static_cast<ZnHandler*>(handler)->GetRunningParameter(index);
      return binding != nullptr ? binding->variable : nullptr;
    }
    case kZnVariableRefKindScriptLocal: {
      auto* list = static_cast<ZnHandlerList*>(handler);
      // A handler that runs through a behavior uses the copy of the
      // behavior's script locals that the receiving object holds.
      if (context.behavior != nullptr) {
        ZnObjectAccess* access = ZnScriptGetObjectAccess();
        ZnVariable* own = access != nullptr ? access->GetBehaviorScriptLocal(context.behavior, list, index) : nullptr;
        if (own != nullptr) return own;
      }
      return list->GetScriptLocal(index);
    }
    default:
      return nullptr;
  }
}

ZnVariable* ZnVariableRef::EvalVariable(ZnExecContext& context) {
  return HasPlainTarget() ? ResolveVariable(context) : nullptr;
}

bool ZnVariableRef::EvalPath(ZnExecContext& context, ZnContainer*& r_container) {
  ZnVariable* target = ResolveVariable(context);
  if (target == nullptr) {
    context.status = kZnExecStatusError;
    return false;
  }
  ZnNameRef* keys = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;
  const uint16_t saved_line = context.line;
  const uint16_t saved_column = context.column;
  // A parameter bound to the caller's element starts with the caller's path.
  if ((flags & kZnVariableRefFlagParameter) != 0 && handler != nullptr) {
    const ZnContainer* binding = static_cast<ZnHandler*>(handler)->GetRunningParameter(index);
    for (uint32_t i = 0; binding != nullptr && i < binding->key_count; ++i) {
      if (!AppendName(context, binding->keys[i], keys, count, capacity)) {
        ZnExecDropPendingError();
        ZnValueArrayFree(keys, count);
        context.status = kZnExecStatusError;
        return false;
      }
    }
  }
  for (uint32_t i = 0; i < key_count_ && !ZnExecContext::IsFailedStatus(context.status); ++i) {
    ZnExpression* key = KeyAt(i);
    context.line = key->line;
    context.column = key->column;
    ZnExecValue evaluated = ZnExecValueMakeNone();
    key->EvalAsType(context, kZnExecTypeValueRef, evaluated);
    if (ZnExecContext::IsFailedStatus(context.status)) {
      ZnExecValueRelease(evaluated);
      ZnExecContextThrow(context, kZnExecErrorBadArrayKey, nullptr);
      break;
    }
    ZnValueRef value = evaluated.valueref;
    if (ZnValueGetTypeCode(value) == kZnValueTypeCodeArray &&
        !ZnArrayIsEmpty(static_cast<ZnArrayRef>(value))) {
      // A sequence carries a whole path in one bracket.
      ZnArrayRef array = static_cast<ZnArrayRef>(value);
      if (!IsSequence(array)) {
        ZnExecContextThrow(context, kZnExecErrorBadArrayKey, nullptr);
      } else {
        uint32_t elements = ZnArrayGetCount(array);
        for (uint32_t j = 1; j <= elements; ++j) {
          ZnValueRef element = nullptr;
          ZnArrayFetchValueAtIndex(array, static_cast<int32_t>(j), &element);
          if (count >= UINT32_MAX - 1 || !AppendName(context, element, keys, count, capacity)) {
            ZnExecDropPendingError();
            ZnExecContextThrow(context, kZnExecErrorBadArrayKey, nullptr);
            break;
          }
        }
      }
    } else if (!AppendName(context, value, keys, count, capacity)) {
      ZnExecDropPendingError();
      ZnExecContextThrow(context, kZnExecErrorBadArrayKey, nullptr);
    }
    ZnExecValueRelease(evaluated);
  }
  // A bad key is reported where it stands; the statement keeps its place.
  context.line = saved_line;
  context.column = saved_column;
  if (ZnExecContext::IsFailedStatus(context.status)) {
    ZnValueArrayFree(keys, count);
    return false;
  }
  ZnContainer* container = new (std::nothrow) ZnContainer();
  if (container == nullptr) {
    ZnValueArrayFree(keys, count);
    context.status = kZnExecStatusError;
    return false;
  }
  container->variable = target;
  container->keys = keys;
  container->key_count = count;
  container->case_sensitive = ZnExecContextIsCaseSensitive(context) ? 1 : 0;
  r_container = container;
  return true;
}

bool ZnVariableRef::EvalContainer(ZnExecContext& context, ZnContainer*& r_container) {
  if (!HasPlainTarget()) return EvalPath(context, r_container);
  ZnVariable* target = ResolveVariable(context);
  if (target == nullptr) {
    context.status = kZnExecStatusError;
    return false;
  }
  ZnContainer* container = new (std::nothrow) ZnContainer();
  if (container == nullptr) {
    context.status = kZnExecStatusError;
    return false;
  }
  container->variable = target;
  container->case_sensitive = ZnExecContextIsCaseSensitive(context) ? 1 : 0;
  r_container = container;
  return true;
}

void ZnVariableRef::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  if (HasPlainTarget()) {
    ZnVariable* target = ResolveVariable(context);
    if (target == nullptr || !ZnExecValueCopy(target->value, r_value)) {
      ZnExecDropPendingError();
      context.status = kZnExecStatusError;
    }
    return;
  }
  ZnContainer* container = nullptr;
  if (!EvalPath(context, container)) {
    context.status = kZnExecStatusError;
    return;
  }
  if (!container->variable->EvalOnPath(context, container->keys, container->key_count, r_value)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
  ZnContainer::Delete(container);
}

bool ZnVariableRef::SetValue(ZnExecContext& context, ZnValueRef value) {
  ZnContainer* container = nullptr;
  if (!EvalContainer(context, container)) return false;
  bool stored = container->variable->StoreOnPath(container->keys, container->key_count,
                                                 container->case_sensitive != 0, value);
  ZnContainer::Delete(container);
  return stored;
}

bool ZnVariableRef::Clear(ZnExecContext& context) {
  ZnContainer* container = nullptr;
  if (!EvalContainer(context, container)) return false;
  bool removed = container->variable->RemoveOnPath(context, container->keys, container->key_count);
  ZnContainer::Delete(container);
  return removed;
}

void ZnVariableRef::ClearLiteral(ZnExecContext& context) {
  ZnVariable* target = ResolveVariable(context);
  if (target == nullptr || (target->flags & kZnVariableFlagUnquotedLiteral) == 0) return;
  if (target->value.type == kZnExecTypeNameRef && target->name != nullptr &&
      ZnValueIsEqualTo(target->value.valueref, target->name))
    ZnExecValueRelease(target->value);
  target->flags &= static_cast<uint8_t>(~kZnVariableFlagUnquotedLiteral);
}

bool ZnVariableRef::IsSameVariable(const ZnVariableRef& other) const {
  if (this == &other) return true;
  if (other.variable != nullptr) return other.variable == variable;
  if (variable != nullptr) return false;
  return handler == other.handler && index == other.index && kind == other.kind &&
         (flags & kZnVariableRefFlagParameter) == (other.flags & kZnVariableRefFlagParameter);
}
