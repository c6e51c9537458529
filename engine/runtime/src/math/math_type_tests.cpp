// The number tests of "is a number" and "is an integer".
#include <cmath>

#include "foundation/foundation.h"
#include "runtime/type_tests.h"
#include "script/exec_context_ops.h"

namespace {

// The value as a number, false when it is empty or does not convert.
bool AsNumber(ZnExecContext& context, ZnValueRef value, double* r_number) {
  if (ZnValueIsEmpty(value)) return false;
  if (ZnExecConvertToReal(context, value, r_number)) return true;
  ZnExecDropPendingError();
  return false;
}

bool IsNumber(ZnExecContext& context, ZnValueRef value) {
  double number;
  return AsNumber(context, value, &number);
}

bool IsInteger(ZnExecContext& context, ZnValueRef value) {
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeNumber && ZnNumberIsInteger(value)) return true;
  double number;
  return AsNumber(context, value, &number) && std::floor(number) == number;
}

}  // namespace

void ZnMathEvalIsANumber(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  *r_result = IsNumber(context, value);
}
void ZnMathEvalIsNotANumber(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  *r_result = !IsNumber(context, value);
}
void ZnMathEvalIsAnInteger(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  *r_result = IsInteger(context, value);
}
void ZnMathEvalIsNotAnInteger(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  *r_result = !IsInteger(context, value);
}
