// Typed comparison: numbers with a tolerance, everything else as strings
// under the context's options, non-empty arrays element by element.
#include "runtime/logic_ops.h"

#include <cmath>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/exec_value.h"
#include "script/number_operations.h"

namespace {

// Lets the code below treat a null pointer as the null value. No reference is added, so the result
// must not be released.
ZnValueRef OrNull(ZnValueRef value) { return value != nullptr ? value : kZnNull; }

// Only an array with at least one element compares as an array.
bool IsComparedAsArray(ZnValueRef value) {
  // An empty array fails this test and is compared further on as an empty value.
  return ZnValueGetTypeCode(value) == kZnValueTypeCodeArray && ZnArrayGetCount(value) > 0;
}

// Array keys follow the same case setting as string comparison does.
bool KeysAreCaseSensitive(const ZnExecContext& context) {
  return (context.string_options & kZnExecStringOptionCaseInsensitive) == 0;
}

// Tries the value as a number. False with *r_failed set only when the
// conversion failed for a reason other than the value not being a number
// (memory), leaving that error pending.
bool TryNumber(ZnExecContext& context, ZnValueRef value, double* r_number, bool* r_failed) {
  if (ZnExecConvertToReal(context, value, r_number)) return true;
  *r_failed = ZnErrorIsPending();
  return false;
}

// Unlike TryNumber, a failure here always fails the context, since text is the last form tried. On
// success the caller owns the string.
bool ToString(ZnExecContext& context, ZnValueRef value, ZnStringRef* r_string) {
  if (ZnExecConvertToString(context, value, r_string)) return true;
  context.status = kZnExecStatusError;
  return false;
}

// The return value says whether the comparison could be carried out; the answer itself is in
// r_equal. On false, r_equal is not set.
bool ArraysEqual(ZnExecContext& context, ZnArrayRef left, ZnArrayRef right, bool* r_equal) {
  // The loop walks the left array only, so this check is what catches an extra key on the right:
  // {a} against {a, b} has counts 1 and 2 and is unequal.
  if (ZnArrayGetCount(left) != ZnArrayGetCount(right)) {
    *r_equal = false;
    return true;
  }
  bool case_sensitive = KeysAreCaseSensitive(context);
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef element;
  while (ZnArrayIterate(left, &position, &key, &element)) {
    ZnValueRef other;
    if (!ZnArrayFetchValue(right, case_sensitive, key, &other)) {
      *r_equal = false;
      return true;
    }
    bool same;
    // Elements are compared by the full rules, so nested arrays recurse and numeric elements match
    // by value. An error inside ends the whole comparison.
    if (!ZnLogicValuesEqual(context, element, other, &same)) return false;
    if (!same) {
      *r_equal = false;
      return true;
    }
  }
  *r_equal = true;
  return true;
}

}  // namespace

// Tries the cheapest and strictest rules first: same reference, arrays, numbers, emptiness, data,
// then text. The order is part of the meaning, because a pair settled by one rule never reaches
// the next. False means failure with the status set, not inequality.
bool ZnLogicValuesEqual(ZnExecContext& context, ZnValueRef left, ZnValueRef right, bool* r_equal) {
  left = OrNull(left);
  right = OrNull(right);
  if (left == right) {
    *r_equal = true;
    return true;
  }
  bool left_array = IsComparedAsArray(left);
  bool right_array = IsComparedAsArray(right);
  // An array with elements never equals a value that is not one, and no conversion is tried.
  if (left_array != right_array) {
    *r_equal = false;
    return true;
  }
  // The flags are equal at this point, so both sides are arrays.
  if (left_array) return ArraysEqual(context, left, right, r_equal);

  // An empty value that is not null is never a number here, so that empty
  // and 0 differ.
  bool left_empty = ZnValueIsEmpty(left);
  bool right_empty = ZnValueIsEmpty(right);
  bool failed = false;
  double left_number = 0;
  double right_number = 0;
  // The null value is still tried as a number; only other empty values are held back. Empty
  // against 0 therefore skips the numeric rule and is found unequal by the emptiness check below.
  bool left_numeric = !(left_empty && left != kZnNull) && TryNumber(context, left, &left_number, &failed);
  if (failed) {
    context.status = kZnExecStatusError;
    return false;
  }
  // The right side is converted only when the left is a number, as one number alone decides
  // nothing.
  bool right_numeric =
      left_numeric && !(right_empty && right != kZnNull) && TryNumber(context, right, &right_number, &failed);
  if (failed) {
    context.status = kZnExecStatusError;
    return false;
  }
  // This is why "1.0" equals 1, although their texts differ.
  if (left_numeric && right_numeric) {
    *r_equal = ZnNumbersAreClose(left_number, right_number);
    return true;
  }
  if (left_empty != right_empty) {
    *r_equal = false;
    return true;
  }
  // Two data values are compared as bytes, so the case option has no effect on them. Data against
  // a string goes on to the text comparison.
  if (ZnValueGetTypeCode(left) == kZnValueTypeCodeData && ZnValueGetTypeCode(right) == kZnValueTypeCodeData) {
    *r_equal = ZnDataIsEqualTo(left, right);
    return true;
  }
  ZnStringRef left_text;
  if (!ToString(context, left, &left_text)) return false;
  ZnStringRef right_text;
  if (!ToString(context, right, &right_text)) {
    // The left text is already owned here and would leak without this release.
    ZnValueRelease(left_text);
    return false;
  }
  *r_equal = ZnStringIsEqualTo(left_text, right_text, context.string_options);
  ZnValueRelease(left_text);
  ZnValueRelease(right_text);
  return true;
}

int32_t ZnLogicCompareNumbers(double left, double right) { return ZnNumbersCompare(left, right); }

// Orders two values as numbers when both convert, otherwise as text: "10" against "9" gives 1, but
// "10" against "9a" gives -1, since the character 1 sorts before 9. Arrays, empty values and data
// get no special treatment, so the rules differ from those of ZnLogicValuesEqual.
bool ZnLogicCompareValues(ZnExecContext& context, ZnValueRef left, ZnValueRef right, int32_t* r_order) {
  left = OrNull(left);
  right = OrNull(right);
  bool failed = false;
  double left_number = 0;
  double right_number = 0;
  bool left_numeric = TryNumber(context, left, &left_number, &failed);
  if (failed) {
    context.status = kZnExecStatusError;
    return false;
  }
  bool right_numeric = left_numeric && TryNumber(context, right, &right_number, &failed);
  if (failed) {
    context.status = kZnExecStatusError;
    return false;
  }
  if (left_numeric && right_numeric) {
    *r_order = ZnLogicCompareNumbers(left_number, right_number);
    return true;
  }
  ZnStringRef left_text;
  if (!ToString(context, left, &left_text)) return false;
  ZnStringRef right_text;
  if (!ToString(context, right, &right_text)) {
    ZnValueRelease(left_text);
    return false;
  }
  int32_t order = ZnStringCompareTo(left_text, right_text, context.string_options);
  ZnValueRelease(left_text);
  ZnValueRelease(right_text);
  *r_order = order < 0 ? -1 : (order > 0 ? 1 : 0);
  return true;
}

// The result is written only when the comparison succeeded. On failure the status is already set,
// and the caller's variable stays untouched; the operators below work the same way.
void ZnLogicEvalEquals(ZnExecContext& context, ZnValueRef left, ZnValueRef right, bool* r_result) {
  bool equal;
  if (ZnLogicValuesEqual(context, left, right, &equal)) *r_result = equal;
}

void ZnLogicEvalNotEquals(ZnExecContext& context, ZnValueRef left, ZnValueRef right, bool* r_result) {
  bool equal;
  if (ZnLogicValuesEqual(context, left, right, &equal)) *r_result = !equal;
}

void ZnLogicEvalGreaterThan(ZnExecContext& context, ZnValueRef left, ZnValueRef right, bool* r_result) {
  int32_t order;
  if (ZnLogicCompareValues(context, left, right, &order)) *r_result = order > 0;
}

// The four ordering operators share one comparison and differ only in how they test its sign.
void ZnLogicEvalGreaterThanOrEqual(ZnExecContext& context, ZnValueRef left, ZnValueRef right, bool* r_result) {
  int32_t order;
  if (ZnLogicCompareValues(context, left, right, &order)) *r_result = order >= 0;
}

void ZnLogicEvalLessThan(ZnExecContext& context, ZnValueRef left, ZnValueRef right, bool* r_result) {
  int32_t order;
  if (ZnLogicCompareValues(context, left, right, &order)) *r_result = order < 0;
}

void ZnLogicEvalLessThanOrEqual(ZnExecContext& context, ZnValueRef left, ZnValueRef right, bool* r_result) {
  int32_t order;
  if (ZnLogicCompareValues(context, left, right, &order)) *r_result = order <= 0;
}

// Both operands arrive already evaluated, so nothing is short-circuited here.
void ZnLogicEvalAnd(ZnExecContext&, bool left, bool right, bool* r_result) { *r_result = left && right; }

void ZnLogicEvalOr(ZnExecContext&, bool left, bool right, bool* r_result) { *r_result = left || right; }

void ZnLogicEvalNegation(ZnExecContext&, bool operand, bool* r_result) { *r_result = !operand; }

void ZnLogicEvalIsABoolean(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  ZnBooleanRef boolean;
  if (ZnExecConvertToBoolean(context, OrNull(value), &boolean)) {
    // Only the success of the conversion matters, so the boolean is released unread.
    ZnValueRelease(boolean);
    *r_result = true;
    return;
  }
  // Reading data as text can run out of memory; anything else is simply
  // not a boolean.
  if (ZnErrorIsPending()) {
    context.status = kZnExecStatusError;
    return;
  }
  *r_result = false;
}

void ZnLogicEvalIsNotABoolean(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  bool result = false;
  ZnLogicEvalIsABoolean(context, value, &result);
  // The answer is negated only if the check did not fail; otherwise an error would come out as
  // true.
  if (!context.IsFailedStatus()) *r_result = !result;
}
