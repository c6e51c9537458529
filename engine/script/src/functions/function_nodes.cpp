// The row-driven function classes: parse forms, parameter evaluation by
// kind, the call of the runtime operation in the shape of the row's kinds,
// and the result stored with the row's exec type.
#include "functions/function_nodes.h"

#include <cstring>
#include <new>

#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/parameter.h"

namespace {

// The error of the list functions' parameters that do not give numbers.
constexpr uint16_t kExecErrorNotNumbers = 220;
// The no-parameter form's parse error.
constexpr uint16_t kParseErrorNoParameters = 141;

template <typename Type>
struct Kind {
  using type = Type;
};

// Calls the visitor with the C++ type in which the operation delivers a
// result of the row's exec type.
template <typename Visitor>
auto VisitResult(uint8_t exec_type, Visitor&& visitor) {
  switch (exec_type) {
    case kZnExecTypeUInt:
      return visitor(Kind<uint32_t>{});
    case kZnExecTypeInt:
      return visitor(Kind<int32_t>{});
    case kZnExecTypeBool:
      return visitor(Kind<bool>{});
    case kZnExecTypeDouble:
      return visitor(Kind<double>{});
    case kZnExecTypePoint:
      return visitor(Kind<ZnPoint>{});
    case kZnExecTypeColor:
      return visitor(Kind<ZnColor>{});
    default:
      // Strings, names, data, arrays and value-typed results.
      return visitor(Kind<ZnValueRef>{});
  }
}

// The same for the C++ type in which the operation takes the parameter.
template <typename Visitor>
auto VisitParameter(uint8_t kind, Visitor&& visitor) {
  switch (kind) {
    case kZnFunctionParameterPoint:
      return visitor(Kind<ZnPoint>{});
    case kZnFunctionParameterUnsignedInteger:
      return visitor(Kind<uint32_t>{});
    case kZnFunctionParameterInteger:
      return visitor(Kind<int32_t>{});
    case kZnFunctionParameterReal:
      return visitor(Kind<double>{});
    default:
      return visitor(Kind<ZnValueRef>{});
  }
}

template <typename Result>
using NoParameterCode = void (*)(ZnExecContext&, Result*);
template <typename Input, typename Result>
using UnaryCode = void (*)(ZnExecContext&, Input, Result*);
using ListCode = void (*)(ZnExecContext&, double*, uint32_t, double*);

// ---- Parameters by kind ----

bool EvalParameter(ZnExecContext& context, ZnExpression* expression, uint8_t kind, uint16_t error,
                   ZnValueRef* r_value) {
  switch (kind) {
    case kZnFunctionParameterString:
      return ZnExecContextEvalExprAsString(context, expression, error, r_value);
    case kZnFunctionParameterData:
      return ZnExecContextEvalExprAsData(context, expression, error, r_value);
    case kZnFunctionParameterName:
      return ZnExecContextEvalExprAsName(context, expression, error, r_value);
    case kZnFunctionParameterArray:
      return ZnExecContextEvalExprAsArray(context, expression, error, r_value);
    default:
      return ZnExecContextEvalExprAsValue(context, expression, error, r_value);
  }
}
bool EvalParameter(ZnExecContext& context, ZnExpression* expression, uint8_t, uint16_t error, ZnPoint* r_point) {
  return ZnExecContextEvalExprAsPoint(context, expression, error, r_point);
}
bool EvalParameter(ZnExecContext& context, ZnExpression* expression, uint8_t, uint16_t error, uint32_t* r_value) {
  return ZnExecContextEvalExprAsUnsignedInteger(context, expression, error, r_value);
}
bool EvalParameter(ZnExecContext& context, ZnExpression* expression, uint8_t, uint16_t error, int32_t* r_value) {
  return ZnExecContextEvalExprAsInteger(context, expression, error, r_value);
}
bool EvalParameter(ZnExecContext& context, ZnExpression* expression, uint8_t, uint16_t error, double* r_value) {
  return ZnExecContextEvalExprAsReal(context, expression, error, r_value);
}

void ReleaseParameter(ZnValueRef value) { ZnValueReleaseInline(value); }
template <typename Plain>
void ReleaseParameter(Plain) {}

// ---- Results by exec type ----

// Takes over the reference: value-typed results take the type of the value.
void StoreResult(ZnExecValue& r_value, ZnValueRef result, uint8_t exec_type) {
  if (exec_type == kZnExecTypeNone || result == nullptr) {
    ZnExecValueSetValue(r_value, result);
    return;
  }
  r_value.bits = 0;
  r_value.valueref = result;
  r_value.type = exec_type;
}
void StoreResult(ZnExecValue& r_value, uint32_t result, uint8_t) {
  r_value.bits = 0;
  r_value.uint_value = result;
  r_value.type = kZnExecTypeUInt;
}
void StoreResult(ZnExecValue& r_value, int32_t result, uint8_t) {
  r_value.bits = 0;
  r_value.int_value = result;
  r_value.type = kZnExecTypeInt;
}
void StoreResult(ZnExecValue& r_value, bool result, uint8_t) {
  r_value.bits = 0;
  r_value.bool_value = result ? 1 : 0;
  r_value.type = kZnExecTypeBool;
}
void StoreResult(ZnExecValue& r_value, double result, uint8_t) {
  r_value.bits = 0;
  r_value.double_value = result;
  r_value.type = kZnExecTypeDouble;
}
void StoreResult(ZnExecValue& r_value, ZnPoint result, uint8_t) {
  r_value.bits = 0;
  r_value.point = result;
  r_value.type = kZnExecTypePoint;
}
void StoreResult(ZnExecValue& r_value, ZnColor result, uint8_t) {
  r_value.bits = 0;
  r_value.color = result;
  r_value.type = kZnExecTypeColor;
}

// Stores what the operation delivered, or releases it when the operation
// ended with a failed status after all.
template <typename Result>
void Finish(ZnExecContext& context, Result result, uint8_t exec_type, ZnExecValue& r_value) {
  if (context.IsFailedStatus()) {
    ReleaseParameter(result);
    return;
  }
  StoreResult(r_value, result, exec_type);
}

// The node's operation, or null after raising the error that names it.
const ZnMethod* Bound(ZnExecContext& context, const ZnFunction& node, ZnMethodLookup& x_lookup,
                      ZnMethodShape shape) {
  const ZnMethod* method = x_lookup.Get(node.row->method, shape);
  if (method == nullptr) ZnFunctionEvalNotAvailable(context, node);
  return method;
}

// Each element of the array as a number.
bool AppendElements(ZnExecContext& context, ZnArrayRef array, ZnFunctionNumbers& x_numbers) {
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef element;
  while (ZnArrayIterate(array, &position, &key, &element)) {
    double number;
    if (!ZnExecConvertToReal(context, element, &number) || !x_numbers.Append(number)) return false;
  }
  return true;
}

// The text cut at commas: an empty piece is 0, any other must be a number.
bool AppendItems(ZnExecContext& context, ZnStringRef text, ZnFunctionNumbers& x_numbers) {
  ZnRange* pieces = nullptr;
  uint32_t count = 0;
  if (!ZnStringBreakIntoChunks(text, ',', kZnStringOptionExact, &pieces, &count)) return false;
  bool ok = true;
  for (uint32_t i = 0; i < count && ok; ++i) {
    double number = 0;
    if (pieces[i].count != 0) {
      ZnStringRef piece = nullptr;
      ok = ZnStringCopySubstring(text, pieces[i].start, pieces[i].count, &piece) &&
           ZnExecConvertToReal(context, piece, &number);
      ZnValueReleaseInline(piece);
    }
    ok = ok && x_numbers.Append(number);
  }
  ZnMemoryDeallocate(pieces);
  return ok;
}

}  // namespace

// ---- Numbers of the list functions ----------------------------------------

ZnFunctionNumbers::~ZnFunctionNumbers() { ZnMemoryDeallocate(heap_); }

bool ZnFunctionNumbers::Append(double value) {
  if (count_ == capacity_) {
    uint32_t capacity = capacity_ * 2;
    void* grown = nullptr;
    if (capacity < capacity_ || !ZnMemoryReallocate(heap_, sizeof(double) * capacity, &grown)) return false;
    if (heap_ == nullptr) std::memcpy(grown, inline_, sizeof inline_);
    heap_ = static_cast<double*>(grown);
    capacity_ = capacity;
  }
  Values()[count_++] = value;
  return true;
}

// ---- Shapes -------------------------------------------------------------------

ZnMethodShape ZnFunctionShapeOfRow(const ZnFunctionRow& row) {
  switch (row.shape) {
    case kZnFunctionShapeNoParameter:
      return VisitResult(row.result, [](auto result) {
        return ZnMethodShapeOf<NoParameterCode<typename decltype(result)::type>>();
      });
    case kZnFunctionShapeOneParameter:
      return VisitParameter(row.parameter, [&row](auto input) {
        return VisitResult(row.result, [](auto result) {
          return ZnMethodShapeOf<UnaryCode<typename decltype(input)::type, typename decltype(result)::type>>();
        });
      });
    case kZnFunctionShapeParameterList:
      return ZnMethodShapeOf<ListCode>();
    default:
      return nullptr;
  }
}

// ---- No parameter -----------------------------------------------------------

ZnFuncNoParameter::ZnFuncNoParameter(const ZnFunctionRow& function_row) : shape_(ZnFunctionShapeOfRow(function_row)) {
  row = &function_row;
}

ZnFuncNoParameter::~ZnFuncNoParameter() { delete parameter_; }

ZnParseStatus ZnFuncNoParameter::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  switch (row->form) {
    case kZnFunctionFormBareWord:
      if (!after_the) return kZnParseNormal;
      Znparseerrors->AddAtScriptCursor(row->parse_error, cursor);
      return kZnParseError;
    case kZnFunctionFormOptionalParameter:
      if (ZnExpressionParseOptionalParameter(cursor, after_the, &parameter_) == kZnParseNormal) return kZnParseNormal;
      Znparseerrors->AddAtScriptCursor(row->parse_error, cursor);
      return kZnParseError;
    default:
      if (after_the || ZnExpressionParseNoParameters(cursor) == kZnParseNormal) return kZnParseNormal;
      Znparseerrors->AddAtScriptCursor(kParseErrorNoParameters, cursor);
      return kZnParseError;
  }
}

void ZnFuncNoParameter::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  const ZnMethod* method = Bound(context, *this, method_, shape_);
  if (method == nullptr) return;
  VisitResult(row->result, [&](auto kind) {
    using Result = typename decltype(kind)::type;
    Result result{};
    method->CodeAs<NoParameterCode<Result>>()(context, &result);
    Finish(context, result, row->result, r_value);
  });
}

// ---- One parameter --------------------------------------------------------------

ZnUnaryFunction::ZnUnaryFunction(const ZnFunctionRow& function_row) : shape_(ZnFunctionShapeOfRow(function_row)) {
  row = &function_row;
}

ZnUnaryFunction::~ZnUnaryFunction() { delete parameter_; }

ZnParseStatus ZnUnaryFunction::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  if (ZnExpressionParseOneParameter(cursor, after_the, &parameter_) == kZnParseNormal) return kZnParseNormal;
  Znparseerrors->AddAtScriptCursor(row->parse_error, cursor);
  return kZnParseError;
}

void ZnUnaryFunction::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  const ZnMethod* method = Bound(context, *this, method_, shape_);
  if (method == nullptr) return;
  VisitParameter(row->parameter, [&](auto input_kind) {
    using Input = typename decltype(input_kind)::type;
    Input input{};
    if (!EvalParameter(context, parameter_, row->parameter, row->eval_error, &input)) return;
    VisitResult(row->result, [&](auto result_kind) {
      using Result = typename decltype(result_kind)::type;
      Result result{};
      method->CodeAs<UnaryCode<Input, Result>>()(context, input, &result);
      Finish(context, result, row->result, r_value);
    });
    ReleaseParameter(input);
  });
}

// ---- Parameter list ---------------------------------------------------------

ZnListFunction::ZnListFunction(const ZnFunctionRow& function_row) : shape_(ZnFunctionShapeOfRow(function_row)) {
  row = &function_row;
}

ZnListFunction::~ZnListFunction() { ZnParameterChainDelete(parameters_); }

ZnParseStatus ZnListFunction::Parse(ZnScriptCursor& cursor, bool) {
  // The list always needs its parentheses; its error stands at the node.
  SetPosition(cursor);
  if (ZnExpressionParseParameterChain(cursor, &parameters_) == kZnParseNormal) return kZnParseNormal;
  Znparseerrors->AddAt(row->parse_error, line, column);
  return kZnParseError;
}

bool ZnListFunction::EvalParamsAsReals(ZnExecContext& context, ZnFunctionNumbers& numbers) {
  bool ok = true;
  if (parameters_ != nullptr && parameters_->next == nullptr) {
    ZnValueRef value = nullptr;
    if (parameters_->expression == nullptr) {
      value = ZnValueRetainInline(kZnEmptyString);
    } else if (!ZnExecContextEvalExprAsValue(context, parameters_->expression, kExecErrorNotNumbers, &value)) {
      return false;
    }
    if (ZnValueGetTypeCode(value) == kZnValueTypeCodeArray) {
      ok = AppendElements(context, value, numbers);
    } else {
      ZnStringRef text = nullptr;
      ok = ZnExecConvertToString(context, value, &text) && AppendItems(context, text, numbers);
      ZnValueReleaseInline(text);
    }
    ZnValueReleaseInline(value);
  } else {
    for (ZnParameter* parameter = parameters_; parameter != nullptr && ok; parameter = parameter->next) {
      // An empty parameter, "f(1, 2,)", counts as 0.
      double number = 0;
      if (parameter->expression != nullptr &&
          !ZnExecContextEvalExprAsReal(context, parameter->expression, kExecErrorNotNumbers, &number))
        return false;
      ok = numbers.Append(number);
    }
  }
  if (!ok) {
    ZnExecDropPendingError();
    ZnExecContextThrow(context, kExecErrorNotNumbers, nullptr);
    return false;
  }
  return true;
}

void ZnListFunction::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  const ZnMethod* method = Bound(context, *this, method_, shape_);
  if (method == nullptr) return;
  ZnFunctionNumbers numbers;
  if (!EvalParamsAsReals(context, numbers)) {
    ZnExecContextThrow(context, row->eval_error, nullptr);
    return;
  }
  double result = 0;
  method->CodeAs<ListCode>()(context, numbers.Values(), numbers.Count(), &result);
  Finish(context, result, kZnExecTypeDouble, r_value);
}
