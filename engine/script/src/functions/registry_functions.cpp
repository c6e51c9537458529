// The registry functions with forms of their own: queryRegistry with one or
// two parameters (the second a container for the value's type) and
// setRegistry with two or three (the third the type's name).
#include "foundation/foundation.h"
#include "function_support.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/parameter.h"
#include "script/variable.h"

namespace {

constexpr uint16_t kParseErrorQuery = 303;
constexpr uint16_t kParseErrorSet = 376;
constexpr uint16_t kExecErrorQueryKey = 468;
constexpr uint16_t kExecErrorQueryContainer = 677;
constexpr uint16_t kExecErrorSet = 537;

using Query = void (*)(ZnExecContext&, ZnStringRef, ZnValueRef*);
using QueryWithType = void (*)(ZnExecContext&, ZnStringRef, ZnValueRef*, ZnStringRef*);
using Set = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, bool*);
using SetWithType = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef, bool*);

ZnMethodLookup s_query, s_query_with_type, s_set, s_set_with_type;

// The parameters in parentheses, at least least and at most the node's.
template <uint32_t kCount>
ZnParseStatus ParseBetween(ZnFunctionWithParameters<kCount>& node, ZnScriptCursor& cursor, uint16_t least,
                           uint16_t error) {
  node.SetPosition(cursor);
  ZnExpression* parameters[kZnMaximumParameters] = {};
  uint16_t parsed = 0;
  if (ZnExpressionParseParameterList(cursor, parameters, &parsed) != kZnParseNormal || parsed < least ||
      parsed > kCount) {
    ZnExpressionArrayDelete(parameters, parsed);
    Znparseerrors->AddAtScriptCursor(error, cursor);
    return kZnParseError;
  }
  for (uint16_t i = 0; i < parsed; ++i) node.parameters[i] = parameters[i];
  return kZnParseNormal;
}

void StoreValue(ZnExecContext& context, ZnValueRef value, uint8_t type, ZnExecValue& r_value) {
  if (context.IsFailedStatus() || value == nullptr) {
    ZnValueRelease(value);
    return;
  }
  r_value.bits = 0;
  r_value.valueref = value;
  r_value.type = type;
}

}  // namespace

ZnParseStatus ZnFuncQueryRegistry::Parse(ZnScriptCursor& cursor, bool) {
  return ParseBetween(*this, cursor, 1, kParseErrorQuery);
}

void ZnFuncQueryRegistry::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnStringRef key = nullptr;
  if (!ZnExecContextEvalExprAsString(context, parameters[0], kExecErrorQueryKey, &key)) return;
  ZnValueRef value = nullptr;
  if (parameters[1] == nullptr) {
    Query query = ZnFunctionOperation<Query>(context, *this, s_query, "Files.QueryRegistry");
    if (query != nullptr) query(context, key, &value);
    ZnValueRelease(key);
    StoreValue(context, value, kZnExecTypeValueRef, r_value);
    return;
  }
  ZnContainer* container = nullptr;
  if (!parameters[1]->EvalContainer(context, container)) {
    ZnValueRelease(key);
    if (!context.IsFailedStatus()) ZnExecContextThrow(context, kExecErrorQueryContainer, nullptr);
    return;
  }
  QueryWithType query = ZnFunctionOperation<QueryWithType>(context, *this, s_query_with_type,
                                                           "Files.QueryRegistryWithType");
  ZnStringRef type = nullptr;
  if (query != nullptr) query(context, key, &value, &type);
  ZnValueRelease(key);
  if (!context.IsFailedStatus() && type != nullptr &&
      !container->variable->SetOnPath(context, type, container->keys, container->key_count, kZnVariableSetInto) &&
      !context.IsFailedStatus()) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
  ZnValueRelease(type);
  ZnContainer::Delete(container);
  StoreValue(context, value, kZnExecTypeValueRef, r_value);
}

ZnParseStatus ZnFuncSetRegistry::Parse(ZnScriptCursor& cursor, bool) {
  return ParseBetween(*this, cursor, 2, kParseErrorSet);
}

void ZnFuncSetRegistry::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnStringRef texts[3] = {};
  uint32_t count = parameters[2] != nullptr ? 3 : 2;
  for (uint32_t i = 0; i < count; ++i) {
    if (!ZnExecContextEvalExprAsString(context, parameters[i], kExecErrorSet, &texts[i])) {
      for (ZnStringRef text : texts) ZnValueRelease(text);
      return;
    }
  }
  bool answer = false;
  if (count == 3) {
    SetWithType set = ZnFunctionOperation<SetWithType>(context, *this, s_set_with_type, "Files.SetRegistryWithType");
    if (set != nullptr) set(context, texts[0], texts[1], texts[2], &answer);
  } else {
    Set set = ZnFunctionOperation<Set>(context, *this, s_set, "Files.SetRegistry");
    if (set != nullptr) set(context, texts[0], texts[1], &answer);
  }
  for (ZnStringRef text : texts) ZnValueRelease(text);
  if (context.IsFailedStatus()) return;
  r_value.bits = 0;
  r_value.bool_value = answer;
  r_value.type = kZnExecTypeBool;
}
