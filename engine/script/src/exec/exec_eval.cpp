// Typed evaluation: every statement operand is read through one of these,
// which evaluate an expression, convert it and report one error number.
#include "foundation/foundation.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"

namespace {

// The caller's error, at the statement's position, with no hint.
bool Report(ZnExecContext& context, uint16_t code) {
  ZnExecContextThrow(context, code, nullptr);
  return false;
}

// Evaluates into r_value, of whatever type the expression gives. On failure
// (a not-handled status too) the code is raised and r_value is type 0.
bool EvalPlain(ZnExecContext& context, ZnExpression* expression, uint16_t code, ZnExecValue& r_value) {
  r_value = ZnExecValueMakeNone();
  if (expression == nullptr) return Report(context, code);
  expression->Eval(context, r_value);
  if (context.IsFailedStatus()) {
    ZnExecValueRelease(r_value);
    return Report(context, code);
  }
  return true;
}

// Takes an evaluated value to the type (as EvalAsType does); on failure the
// code is raised and the value is type 0.
bool ConvertTo(ZnExecContext& context, ZnExecValue& x_value, uint32_t type, uint16_t code) {
  if (x_value.type == type) return true;
  ZnExecValue converted = ZnExecValueMakeNone();
  ZnExecValueCopyAsType(context, x_value, type, converted);
  x_value = converted;
  if (!context.IsFailedStatus()) return true;
  ZnExecValueRelease(x_value);
  return Report(context, code);
}

// Evaluates and converts into r_value (type `type` on success).
bool EvalAs(ZnExecContext& context, ZnExpression* expression, uint32_t type, uint16_t code, ZnExecValue& r_value) {
  return EvalPlain(context, expression, code, r_value) && ConvertTo(context, r_value, type, code);
}

// The reference of a reference-type result, or the retained null value for
// type 0 (only type 1 can come back as nothing).
ZnValueRef TakeReference(ZnExecValue& value) {
  ZnValueRef reference = ZnExecValueTypeIsValueRef(value.type) ? value.valueref : ZnValueRetainInline(kZnNull);
  value = ZnExecValueMakeNone();
  return reference;
}

template <typename Ref>
bool EvalReference(ZnExecContext& context, ZnExpression* expression, uint32_t type, uint16_t code, Ref* r_ref) {
  ZnExecValue value;
  if (!EvalAs(context, expression, type, code, value)) return false;
  *r_ref = static_cast<Ref>(TakeReference(value));
  return true;
}

ZnValueRef RetainOrNull(ZnValueRef value) { return value != nullptr ? ZnValueRetainInline(value) : nullptr; }

}  // namespace

bool ZnExecContextEvalExprAsExecValue(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                      ZnExecValue& r_value) {
  return EvalPlain(context, expression, code, r_value);
}

bool ZnExecContextEvalExprAsValue(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                  ZnValueRef* r_value) {
  return EvalReference(context, expression, kZnExecTypeValueRef, code, r_value);
}

bool ZnExecContextEvalExprAsValueOrNumber(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                         ZnValueRef* r_value, double* r_number, bool* r_is_number) {
  ZnExecValue value;
  if (!EvalPlain(context, expression, code, value)) return false;
  *r_is_number = value.type == kZnExecTypeDouble;
  if (*r_is_number) {
    *r_number = value.double_value;
    return true;
  }
  if (!ConvertTo(context, value, kZnExecTypeValueRef, code)) return false;
  *r_value = TakeReference(value);
  return true;
}

bool ZnExecContextEvalOptionalExprAsValue(ZnExecContext& context, ZnExpression* expression,
                                          ZnValueRef default_value, uint16_t code, ZnValueRef* r_value) {
  if (expression == nullptr) {
    *r_value = RetainOrNull(default_value);
    return true;
  }
  return ZnExecContextEvalExprAsValue(context, expression, code, r_value);
}

bool ZnExecContextEvalExprAsBoolean(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                    ZnBooleanRef* r_boolean) {
  return EvalReference(context, expression, kZnExecTypeBooleanRef, code, r_boolean);
}

bool ZnExecContextEvalExprAsString(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                   ZnStringRef* r_string) {
  return EvalReference(context, expression, kZnExecTypeStringRef, code, r_string);
}

bool ZnExecContextEvalOptionalExprAsString(ZnExecContext& context, ZnExpression* expression,
                                           ZnStringRef default_value, uint16_t code, ZnStringRef* r_string) {
  if (expression == nullptr) {
    *r_string = RetainOrNull(default_value);
    return true;
  }
  return ZnExecContextEvalExprAsString(context, expression, code, r_string);
}

bool ZnExecContextEvalOptionalExprAsNullableString(ZnExecContext& context, ZnExpression* expression,
                                                   uint16_t code, ZnStringRef* r_string) {
  return ZnExecContextEvalOptionalExprAsString(context, expression, nullptr, code, r_string);
}

bool ZnExecContextEvalExprAsMutableString(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                          ZnStringRef* r_string) {
  ZnStringRef text;
  if (!ZnExecContextEvalExprAsString(context, expression, code, &text)) return false;
  bool ok = ZnStringMutableCopy(text, r_string);
  ZnValueReleaseInline(text);
  if (ok) return true;
  ZnExecDropPendingError();
  return Report(context, code);
}

bool ZnExecContextEvalExprAsBooleanText(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                        bool* r_bool) {
  ZnStringRef text;
  if (!ZnExecContextEvalExprAsString(context, expression, code, &text)) return false;
  *r_bool = ZnStringIsEqualToCString(text, "true", kZnStringOptionCaseless);
  ZnValueReleaseInline(text);
  return true;
}

bool ZnExecContextEvalExprAsName(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                 ZnNameRef* r_name) {
  return EvalReference(context, expression, kZnExecTypeNameRef, code, r_name);
}

bool ZnExecContextEvalOptionalExprAsName(ZnExecContext& context, ZnExpression* expression,
                                         ZnNameRef default_value, uint16_t code, ZnNameRef* r_name) {
  if (expression == nullptr) {
    *r_name = RetainOrNull(default_value);
    return true;
  }
  return ZnExecContextEvalExprAsName(context, expression, code, r_name);
}

bool ZnExecContextEvalOptionalExprAsNullableName(ZnExecContext& context, ZnExpression* expression,
                                                 uint16_t code, ZnNameRef* r_name) {
  return ZnExecContextEvalOptionalExprAsName(context, expression, nullptr, code, r_name);
}

bool ZnExecContextEvalExprAsData(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                 ZnDataRef* r_data) {
  return EvalReference(context, expression, kZnExecTypeDataRef, code, r_data);
}

bool ZnExecContextEvalExprAsArray(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                  ZnArrayRef* r_array) {
  return EvalReference(context, expression, kZnExecTypeArrayRef, code, r_array);
}

bool ZnExecContextEvalOptionalExprAsArray(ZnExecContext& context, ZnExpression* expression,
                                          ZnArrayRef default_value, uint16_t code, ZnArrayRef* r_array) {
  if (expression == nullptr) {
    *r_array = RetainOrNull(default_value);
    return true;
  }
  return ZnExecContextEvalExprAsArray(context, expression, code, r_array);
}

bool ZnExecContextEvalOptionalExprAsNullableArray(ZnExecContext& context, ZnExpression* expression,
                                                  uint16_t code, ZnArrayRef* r_array) {
  return ZnExecContextEvalOptionalExprAsArray(context, expression, nullptr, code, r_array);
}

bool ZnExecContextEvalExprAsArrayOrEmpty(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                         ZnArrayRef* r_array) {
  (void)code;
  ZnExecValue value = ZnExecValueMakeNone();
  if (expression != nullptr) expression->EvalAsType(context, kZnExecTypeArrayRef, value);
  if (expression == nullptr || context.IsFailedStatus() || value.type != kZnExecTypeArrayRef) {
    ZnExecValueRelease(value);
    context.status = kZnExecStatusNormal;
    *r_array = ZnValueRetainInline(kZnEmptyArray);
    return true;
  }
  *r_array = value.arrayref;
  return true;
}

bool ZnExecContextEvalExprAsUnsignedInteger(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                            uint32_t* r_integer) {
  ZnExecValue value;
  if (!EvalAs(context, expression, kZnExecTypeUInt, code, value)) return false;
  *r_integer = value.uint_value;
  return true;
}

bool ZnExecContextEvalOptionalExprAsUnsignedInteger(ZnExecContext& context, ZnExpression* expression,
                                                    uint32_t default_value, uint16_t code, uint32_t* r_integer) {
  if (expression == nullptr) {
    *r_integer = default_value;
    return true;
  }
  return ZnExecContextEvalExprAsUnsignedInteger(context, expression, code, r_integer);
}

bool ZnExecContextEvalExprAsNonEmptyUnsignedInteger(ZnExecContext& context, ZnExpression* expression,
                                                    uint16_t code, uint32_t* r_integer) {
  ZnExecValue value;
  if (!ZnExecContextEvalExprAsExecValue(context, expression, code, value)) return false;
  bool empty = value.type == kZnExecTypeNone ||
               (ZnExecValueTypeIsValueRef(value.type) && ZnValueIsEmpty(value.valueref));
  if (empty) {
    ZnExecValueRelease(value);
    return Report(context, code);
  }
  ZnExecValue converted;
  ZnExecValueCopyAsType(context, value, kZnExecTypeUInt, converted);
  if (context.IsFailedStatus()) {
    ZnExecValueRelease(converted);
    return Report(context, code);
  }
  *r_integer = converted.uint_value;
  return true;
}

bool ZnExecContextEvalExprAsInteger(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                    int32_t* r_integer) {
  ZnExecValue value;
  if (!EvalAs(context, expression, kZnExecTypeInt, code, value)) return false;
  *r_integer = value.int_value;
  return true;
}

bool ZnExecContextEvalOptionalExprAsInteger(ZnExecContext& context, ZnExpression* expression,
                                            int32_t default_value, uint16_t code, int32_t* r_integer) {
  if (expression == nullptr) {
    *r_integer = default_value;
    return true;
  }
  return ZnExecContextEvalExprAsInteger(context, expression, code, r_integer);
}

bool ZnExecContextEvalExprAsBool(ZnExecContext& context, ZnExpression* expression, uint16_t code, bool* r_bool) {
  ZnExecValue value;
  if (!EvalAs(context, expression, kZnExecTypeBool, code, value)) return false;
  *r_bool = value.bool_value != 0;
  return true;
}

bool ZnExecContextEvalExprAsReal(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                 double* r_real) {
  ZnExecValue value;
  if (!EvalAs(context, expression, kZnExecTypeDouble, code, value)) return false;
  *r_real = value.double_value;
  return true;
}

bool ZnExecContextEvalOptionalExprAsReal(ZnExecContext& context, ZnExpression* expression, double default_value,
                                         uint16_t code, double* r_real) {
  if (expression == nullptr) {
    *r_real = default_value;
    return true;
  }
  return ZnExecContextEvalExprAsReal(context, expression, code, r_real);
}

bool ZnExecContextEvalExprAsPoint(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                  ZnPoint* r_point) {
  ZnExecValue value;
  if (!EvalAs(context, expression, kZnExecTypePoint, code, value)) return false;
  *r_point = value.point;
  return true;
}

bool ZnExecContextEvalExprAsRectangle(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                      ZnRectangle* r_rectangle) {
  ZnExecValue value;
  if (!EvalAs(context, expression, kZnExecTypeRectangle, code, value)) return false;
  *r_rectangle = value.rectangle;
  return true;
}

bool ZnExecContextEvalOptionalExprAsPoint(ZnExecContext& context, ZnExpression* expression,
                                          ZnPoint* default_point, uint16_t code, ZnPoint** x_point) {
  if (expression == nullptr) {
    *x_point = default_point;
    return true;
  }
  if (*x_point == nullptr) return Report(context, code);
  return ZnExecContextEvalExprAsPoint(context, expression, code, *x_point);
}

bool ZnExecContextEvalOptionalExprAsRectangle(ZnExecContext& context, ZnExpression* expression,
                                              ZnRectangle* default_rectangle, uint16_t code,
                                              ZnRectangle** x_rectangle) {
  if (expression == nullptr) {
    *x_rectangle = default_rectangle;
    return true;
  }
  if (*x_rectangle == nullptr) return Report(context, code);
  return ZnExecContextEvalExprAsRectangle(context, expression, code, *x_rectangle);
}

bool ZnExecContextEvalOptionalExprAsColorOrNone(ZnExecContext& context, ZnExpression* expression,
                                                ZnColor* default_color, uint16_t code, ZnColor** x_color) {
  if (expression == nullptr) {
    *x_color = default_color;
    return true;
  }
  ZnExecValue value;
  if (*x_color == nullptr || !EvalAs(context, expression, kZnExecTypeColor, code, value)) {
    if (*x_color == nullptr) ZnExecContextThrow(context, code, nullptr);
    // The error stands, but the statement goes on without a colour.
    context.status = kZnExecStatusNormal;
    *x_color = nullptr;
    return false;
  }
  **x_color = value.color;
  return true;
}
