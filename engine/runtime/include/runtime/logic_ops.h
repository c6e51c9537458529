// Comparisons and boolean operators of the script language: "=" and "is",
// "<>" and "is not", the orderings, "and", "or", "not" and "is a boolean".
//
// Comparison is typed: two values that are both numbers compare as numbers
// with a relative tolerance; otherwise they compare as strings under the
// context's string options (case and form sensitivity). Non-empty arrays
// compare element by element; an empty array behaves like the empty string.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "script/number_operations.h"

class ZnExecContext;

// The relative (or, for magnitudes below it, absolute) difference under
// which two numbers are equal.
constexpr double kZnLogicTolerance = kZnNumberTolerance;

// Whether the two values are equal. False (status "error", the foundation's
// error pending when there is one) when a value cannot be converted to text.
bool ZnLogicValuesEqual(ZnExecContext& context, ZnValueRef left, ZnValueRef right, bool* r_equal);
// -1, 0 or 1 as left is less than, equal to or greater than right. False as
// for ZnLogicValuesEqual.
bool ZnLogicCompareValues(ZnExecContext& context, ZnValueRef left, ZnValueRef right, int32_t* r_order);
// The order of two numbers: equal within the tolerance, else by value.
int32_t ZnLogicCompareNumbers(double left, double right);

// The operators; on failure the context's status is "error" and the result
// is untouched.
void ZnLogicEvalEquals(ZnExecContext& context, ZnValueRef left, ZnValueRef right, bool* r_result);
void ZnLogicEvalNotEquals(ZnExecContext& context, ZnValueRef left, ZnValueRef right, bool* r_result);
void ZnLogicEvalGreaterThan(ZnExecContext& context, ZnValueRef left, ZnValueRef right, bool* r_result);
void ZnLogicEvalGreaterThanOrEqual(ZnExecContext& context, ZnValueRef left, ZnValueRef right, bool* r_result);
void ZnLogicEvalLessThan(ZnExecContext& context, ZnValueRef left, ZnValueRef right, bool* r_result);
void ZnLogicEvalLessThanOrEqual(ZnExecContext& context, ZnValueRef left, ZnValueRef right, bool* r_result);

// Plain boolean logic on operands already converted to booleans (the
// operator nodes short-circuit before they call these).
void ZnLogicEvalAnd(ZnExecContext& context, bool left, bool right, bool* r_result);
void ZnLogicEvalOr(ZnExecContext& context, bool left, bool right, bool* r_result);
void ZnLogicEvalNegation(ZnExecContext& context, bool operand, bool* r_result);

// True for a boolean, for a name or string equal to "true" or "false"
// without regard to case, and for data whose native text is one of those.
void ZnLogicEvalIsABoolean(ZnExecContext& context, ZnValueRef value, bool* r_result);
// The opposite ("is not a boolean").
void ZnLogicEvalIsNotABoolean(ZnExecContext& context, ZnValueRef value, bool* r_result);
