// Parsing and evaluation of the operator nodes.
//
// The scalar operations live in a small table of this file: the script
// runtime library sits above the front end and cannot be called from it.
#include "script/operators.h"

#include <cerrno>
#include <cmath>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/keyword_tables.h"

namespace {

// ---- Scalar operations -----------------------------------------------------

// Relative tolerance (absolute below it) under which numbers are equal.
constexpr double kEqualityTolerance = 2.220446049250313e-15;

using NumberOperation = double (*)(double, double);

// Each row ties one operator id to its function and to the error number for each stage that can
// fail. The rows of kArithmeticRows fill these members by position, so adding or moving a member
// here means changing all of them in step.
struct ArithmeticRow {
  int16_t id;
  // Raised when the left operand cannot be evaluated or turns out to be neither a number nor an
  // array; right_error does the same for the right operand.
  uint16_t left_error;
  uint16_t right_error;
  // 0: the operator takes a number on the left with an array on the right
  // by swapping them.
  uint16_t number_with_array_error;
  NumberOperation operation;
  // Raised when the operation's result is not a number (or an infinity the
  // row refuses); the zero error is raised for a right operand of 0.
  uint16_t failure_error;
  // 0 switches the test off, as in the Add row, where a right operand of 0 is ordinary.
  uint16_t zero_error;
  // With this set, 1e200 * 1e200 in the Multiply row overflows to infinity and raises 396; in the
  // Add row, which leaves it unset, 1e308 + 1e308 is stored as infinity.
  bool refuses_infinity;
  // Raised for an array element that is not a number or a key of the
  // right array that the left one lacks.
  uint16_t array_error;
};

double Multiply(double a, double b) { return a * b; }
double Over(double a, double b) { return a / b; }
// Cuts toward zero rather than rounding down: -7 and 2 give -3, not -4.
double Div(double a, double b) { return std::trunc(a / b); }
// The result takes the sign of the left operand: -7 and 3 give -1.
double Mod(double a, double b) { return std::fmod(a, b); }
double Add(double a, double b) { return a + b; }
double Subtract(double a, double b) { return a - b; }
// Counts from 1 up to the size of b instead of from 0, by shifting down one before std::fmod and
// up again after it. With b = 3, a = 3 gives fmod(2, 3) + 1 = 3 and a = 4 gives fmod(3, 3) + 1 =
// 1. Negative values mirror this, so -4 gives -1, and the sign of b has no effect.
double Wrap(double a, double b) {
  double span = std::fabs(b);
  if (a >= 0) return std::fmod(a - 1, span) + 1;
  return -(std::fmod(-a - 1, span) + 1);
}

// A 0 in the fifth-from-last error column of Multiply and Add lets a number meet an array by
// swapping, which holds only because both give the same result in either order. The four rows that
// divide by the right operand carry a zero error.
constexpr ArithmeticRow kArithmeticRows[] = {
    {kZnOperatorMultiply, 594, 595, 0, Multiply, 396, 0, true, 332},
    {kZnOperatorOver, 375, 376, 377, Over, 378, 379, false, 374},
    {kZnOperatorDiv, 155, 156, 157, Div, 158, 159, true, 147},
    {kZnOperatorMod, 318, 319, 320, Mod, 321, 322, false, 593},
    {kZnOperatorAdd, 394, 395, 0, Add, 396, 0, false, 8},
    {kZnOperatorSubtract, 312, 313, 314, Subtract, 315, 0, false, 311},
    {kZnOperatorWrap, 643, 644, 645, Wrap, 646, 647, false, 642},
};

// Gives null for an id that has no row; ZnOpArithmetic::Eval then falls back to the base class,
// which reports a failed status.
const ArithmeticRow* FindArithmeticRow(int16_t id) {
  for (const ArithmeticRow& row : kArithmeticRows)
    if (row.id == id) return &row;
  return nullptr;
}

// Runs the operation with errno cleared before and tested after; a failure
// raises its error on the context.
bool RunNumberOperation(ZnExecContext& context, NumberOperation operation, double left, double right,
                        uint16_t failure_error, uint16_t zero_error, bool refuses_infinity, double* r_result) {
  // Tested before the call so that a zero divisor gets its own error instead of the general
  // failure error. Negative zero compares equal to 0 and is caught as well.
  if (zero_error != 0 && right == 0) {
    ZnExecContextThrow(context, zero_error, nullptr);
    return false;
  }
  // Library functions set errno on failure but do not clear it on success, so a value left by
  // earlier code would look like a failure of this operation.
  errno = 0;
  double result = operation(left, right);
  // std::pow may report through errno, but plain arithmetic does not, so its failures have to be
  // read from the result: infinity minus infinity is caught here as not a number.
  if (errno != 0 || std::isnan(result) || (refuses_infinity && result == HUGE_VAL)) {
    errno = 0;
    ZnExecContextThrow(context, failure_error, nullptr);
    return false;
  }
  *r_result = result;
  return true;
}

// Memory ran out inside an operation: error 1 on the context; the
// foundation's error stays pending for whoever reports it.
void ThrowOutOfMemory(ZnExecContext& context) { ZnExecContextThrow(context, 1, nullptr); }

// One element: the left value (an element) with the right number.
bool RunElementOperation(ZnExecContext& context, const ArithmeticRow& row, ZnValueRef element, double number,
                         ZnNumberRef* r_result) {
  double value, result;
  // Elements are converted one at a time, so a bad element is found only when the walk reaches it;
  // the caller then throws away the results gathered so far.
  if (!ZnExecConvertToReal(context, element, &value)) {
    ZnExecContextThrow(context, row.array_error, nullptr);
    return false;
  }
  if (!RunNumberOperation(context, row.operation, value, number, row.failure_error, row.zero_error,
                          row.refuses_infinity, &result))
    return false;
  // On success the caller owns the new number and must release it.
  if (!ZnNumberCreateWithReal(result, r_result)) {
    ThrowOutOfMemory(context);
    return false;
  }
  return true;
}

// Element by element: with right_array null every element of the left
// array meets the number; otherwise each key of the right array meets the
// left element of the same key, which must exist. The result starts as a
// copy of the left array.
bool RunArrayOperation(ZnExecContext& context, const ArithmeticRow& row, ZnArrayRef left, ZnArrayRef right_array,
                       double number, ZnArrayRef* r_result) {
  ZnArrayRef result = nullptr;
  // Starting from a copy keeps the left keys that the right array lacks: {a: 1, b: 2} plus {a: 10}
  // gives {a: 11, b: 2}. It also means that storing results does not alter the array being walked.
  if (!ZnArrayMutableCopy(left, &result)) {
    ThrowOutOfMemory(context);
    return false;
  }
  // The left array's rule on letter case serves both the fetch and the store, so a key spelled
  // differently in the right array reads and replaces the same entry.
  bool case_sensitive = ZnArrayIsCaseSensitive(left);
  ZnArrayRef walked = right_array != nullptr ? right_array : left;
  uint32_t position = 0;
  ZnNameRef key = nullptr;
  ZnValueRef value = nullptr;
  bool ok = true;
  while (ok && ZnArrayIterate(walked, &position, &key, &value)) {
    ZnValueRef element = value;
    double operand = number;
    if (right_array != nullptr) {
      // The walk runs over the right array here, so value is the right operand and element is
      // replaced by the left one. A missing key and a right value that is not a number raise the
      // same error.
      if (!ZnArrayFetchValue(left, case_sensitive, key, &element) ||
          !ZnExecConvertToReal(context, value, &operand)) {
        ZnExecContextThrow(context, row.array_error, nullptr);
        ok = false;
        break;
      }
    }
    ZnNumberRef computed = nullptr;
    if (!RunElementOperation(context, row, element, operand, &computed)) {
      ok = false;
      break;
    }
    if (!ZnArrayStoreValue(result, case_sensitive, key, computed)) {
      ThrowOutOfMemory(context);
      ok = false;
    }
    // The local reference is given up whether or not the store succeeded.
    ZnValueRelease(computed);
  }
  if (ok && !ZnArrayCopyAndRelease(result, r_result)) {
    ThrowOutOfMemory(context);
    return false;
  }
  // After a failure the partly computed copy is dropped and r_result is left unwritten, so callers
  // must look at it only when true is returned.
  if (!ok) ZnValueRelease(result);
  return ok;
}

// Divides the difference by the larger magnitude, so the tolerance grows with the numbers. 0.1 +
// 0.2 against 0.3 differs by about 5.6e-17, a ratio near 1.9e-16, and counts as equal. The
// absolute test for tiny values also avoids dividing 0 by 0 when both are zero.
bool NumbersEqual(double a, double b) {
  double difference = std::fabs(a - b);
  double scale = std::fmax(std::fabs(a), std::fabs(b));
  return scale < kEqualityTolerance ? difference < kEqualityTolerance : difference / scale < kEqualityTolerance;
}

// -1, 0 or 1; false (status 0) when a value has no text form.
bool CompareValues(ZnExecContext& context, ZnValueRef left, ZnValueRef right, int32_t* r_order) {
  double left_number, right_number;
  // Text is compared only when at least one side is not a number. Operands that convert to 10 and
  // 9 therefore order as 1, although as text "10" would come before "9".
  if (ZnExecConvertToReal(context, left, &left_number) && ZnExecConvertToReal(context, right, &right_number)) {
    if (NumbersEqual(left_number, right_number)) {
      *r_order = 0;
    } else {
      *r_order = left_number < right_number ? -1 : 1;
    }
    return true;
  }
  ZnStringRef left_string = nullptr, right_string = nullptr;
  bool converted =
      ZnExecConvertToString(context, left, &left_string) && ZnExecConvertToString(context, right, &right_string);
  // r_order is written only on success; the callers store a boolean only when this function
  // returns true.
  if (converted) {
    int32_t order = ZnStringCompareTo(left_string, right_string, context.string_options);
    *r_order = order < 0 ? -1 : (order > 0 ? 1 : 0);
  } else {
    // The status is set here because the callers raise no error of their own when the comparison
    // fails.
    context.status = kZnExecStatusError;
  }
  ZnValueRelease(left_string);
  ZnValueRelease(right_string);
  return converted;
}

// Turns the three-way order into the answer of one operator. Any id not listed is answered as
// equality, so a new comparison operator needs its own case.
bool OrderMatches(int16_t id, int32_t order) {
  switch (id) {
    case kZnOperatorLessThan:
      return order < 0;
    case kZnOperatorLessThanOrEqual:
      return order <= 0;
    case kZnOperatorGreaterThanOrEqual:
      return order >= 0;
    case kZnOperatorGreaterThan:
      return order > 0;
    case kZnOperatorNotEqual:
      return order != 0;
    default:
      return order == 0;
  }
}

// ---- Storing results -------------------------------------------------------

void StoreBool(ZnExecValue& r_value, bool result) {
  // The whole payload is cleared before the smaller member is set, so no part of an earlier value
  // stays behind; the other Store functions keep the same order. None of them releases what
  // r_value held before.
  r_value.bits = 0;
  r_value.bool_value = result ? 1 : 0;
  r_value.type = kZnExecTypeBool;
}

void StoreReal(ZnExecValue& r_value, double result) {
  r_value.bits = 0;
  r_value.double_value = result;
  r_value.type = kZnExecTypeDouble;
}

void StoreUnsigned(ZnExecValue& r_value, uint32_t result) {
  r_value.bits = 0;
  r_value.uint_value = result;
  r_value.type = kZnExecTypeUInt;
}

// Takes over the reference.
void StoreReference(ZnExecValue& r_value, ZnValueRef result, uint32_t type) {
  r_value.bits = 0;
  r_value.valueref = result;
  r_value.type = type;
}

// An operand evaluated by its own Eval and converted to a real or an array.
bool EvalArithmeticOperand(ZnExecContext& context, ZnExpression* operand, uint16_t error, ZnExecValue& r_value) {
  // Gives the release below a defined value to work on even when Eval fails without writing
  // anything.
  r_value = ZnExecValueMakeNone();
  if (operand == nullptr) {
    ZnExecContextThrow(context, error, nullptr);
    return false;
  }
  operand->Eval(context, r_value);
  // A failed evaluation and a value of the wrong kind end in the same error, and whatever Eval
  // left in r_value is released first. After true, r_value holds a real or an array that the
  // caller must release.
  if (context.IsFailedStatus() || !ZnExecConvertToRealOrArray(context, r_value)) {
    ZnExecValueRelease(r_value);
    ZnExecContextThrow(context, error, nullptr);
    return false;
  }
  return true;
}

bool EvalBinaryStrings(ZnExecContext& context, ZnExpression* left, uint16_t left_error, ZnExpression* right,
                       uint16_t right_error, ZnStringRef* r_left, ZnStringRef* r_right) {
  // On true the caller owns both strings. On false it owns neither: a left string already obtained
  // is released when the right operand fails, so callers can simply return.
  if (!ZnExecContextEvalExprAsString(context, left, left_error, r_left)) return false;
  if (!ZnExecContextEvalExprAsString(context, right, right_error, r_right)) {
    ZnValueRelease(*r_left);
    *r_left = nullptr;
    return false;
  }
  return true;
}

}  // namespace

// ---- Prefix operators --------------------------------------------------------

void ZnOpNot::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  bool operand;
  // On failure r_value stays untouched; the helper is given error 339 for that case.
  if (!ZnExecContextEvalExprAsBooleanText(context, right, 339, &operand)) return;
  StoreBool(r_value, !operand);
}

void ZnOpBitwiseNot::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  uint32_t operand;
  if (!ZnExecContextEvalExprAsUnsignedInteger(context, right, 340, &operand)) return;
  // Flips all 32 bits of the unsigned value, so 0 becomes 4294967295.
  StoreUnsigned(r_value, ~operand);
}

// ---- Group, concatenation, and, or ---------------------------------------------

void ZnOpGroupNode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  if (right == nullptr) {
    ZnExecContextThrow(context, 239, nullptr);
    return;
  }
  // Evaluated into a local first, so that r_value is replaced only after the operand has
  // succeeded.
  ZnExecValue value;
  if (!ZnExecContextEvalExprAsExecValue(context, right, 239, value)) return;
  r_value = value;
}

void ZnOpConcatNode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnValueRef left_value = nullptr, right_value = nullptr;
  if (!ZnExecContextEvalExprAsValue(context, left, 118, &left_value)) return;
  if (!ZnExecContextEvalExprAsValue(context, right, 119, &right_value)) {
    ZnValueRelease(left_value);
    return;
  }
  // Binary data is joined as data only when both sides are data; one side of another type sends
  // both through text conversion.
  if (ZnValueGetTypeCode(left_value) == kZnValueTypeCodeData &&
      ZnValueGetTypeCode(right_value) == kZnValueTypeCodeData) {
    ZnDataRef joined = nullptr;
    if (ZnDataCreateWithData(&joined, static_cast<ZnDataRef>(left_value), static_cast<ZnDataRef>(right_value))) {
      StoreReference(r_value, joined, kZnExecTypeDataRef);
    } else {
      ThrowOutOfMemory(context);
    }
  } else {
    ZnStringRef left_string = nullptr, right_string = nullptr, joined = nullptr;
    // The operands did evaluate, but a value without a text form raises the same error as a failed
    // evaluation of that side: 118 for the left and 119 for the right.
    if (!ZnExecConvertToString(context, left_value, &left_string)) {
      ZnExecContextThrow(context, 118, nullptr);
    } else if (!ZnExecConvertToString(context, right_value, &right_string)) {
      ZnExecContextThrow(context, 119, nullptr);
    } else if (!ZnStringCreateWithStrings(&joined, left_string, right_string)) {
      ThrowOutOfMemory(context);
    } else {
      StoreReference(r_value, joined, kZnExecTypeStringRef);
    }
    ZnValueRelease(left_string);
    ZnValueRelease(right_string);
  }
  ZnValueRelease(left_value);
  ZnValueRelease(right_value);
}

void ZnOpAndNode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  bool left_bool, right_bool;
  if (!ZnExecContextEvalExprAsBooleanText(context, left, 14, &left_bool)) return;
  // The right operand is not evaluated when the left is false, so its errors and side effects do
  // not occur then.
  if (!left_bool) {
    StoreBool(r_value, false);
    return;
  }
  if (!ZnExecContextEvalExprAsBooleanText(context, right, 15, &right_bool)) return;
  StoreBool(r_value, right_bool);
}

void ZnOpOrNode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  bool left_bool, right_bool;
  if (!ZnExecContextEvalExprAsBooleanText(context, left, 370, &left_bool)) return;
  // Mirrors "and": a true left operand settles the answer and the right one is never evaluated.
  if (left_bool) {
    StoreBool(r_value, true);
    return;
  }
  if (!ZnExecContextEvalExprAsBooleanText(context, right, 371, &right_bool)) return;
  StoreBool(r_value, right_bool);
}

// ---- "is" ------------------------------------------------------------------------

namespace {
constexpr uint32_t kIsFormIn = 4;
constexpr uint32_t kIsFormIs = 3;
constexpr uint32_t kIsFormIsNot = 5;
constexpr uint32_t kIsFormNotIn = 6;
}  // namespace

// Reads the words that may follow "is" and records the variant in form, on which Eval depends. It
// has to settle rank as well, because the expression parser places the node in the tree only after
// this call returns.
ZnParseStatus ZnOpIsNode::Parse(ZnScriptCursor& cursor, bool after_the) {
  ZnExpression::Parse(cursor, after_the);
  bool negated = false;
  uint32_t type;
  if (cursor.SkipKeyword(kZnKeywordTableFactor, kZnKeywordTypeUnaryOperator, kZnOperatorNot) == kZnParseNormal)
    negated = true;
  form = negated ? kIsFormIsNot : kIsFormIs;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseError) return kZnParseError;
  // Running out of tokens is no error here; the form chosen above stands, and the expression
  // parser reports the missing right operand.
  if (status != kZnParseNormal) return kZnParseNormal;
  const ZnKeywordEntry* entry = nullptr;
  if (cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal && entry->type == kZnKeywordTypeIn) {
    // "is in" and "is not in" bind like "contains".
    rank = 8;
    form = negated ? kIsFormNotIn : kIsFormIn;
    return kZnParseNormal;
  }
  // The token belongs to the right operand, so it is handed back for the expression parser to
  // read.
  cursor.StepBack();
  return kZnParseNormal;
}

void ZnOpIsNode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  if (form == kIsFormIn || form == kIsFormNotIn) {
    ZnStringRef needle = nullptr, text = nullptr;
    // The text looked for is on the left here, the reverse of "contains", so the arguments to
    // ZnStringContains are swapped.
    if (!EvalBinaryStrings(context, left, 268, right, 269, &needle, &text)) return;
    bool found = ZnStringContains(text, needle, context.string_options);
    StoreBool(r_value, form == kIsFormIn ? found : !found);
    ZnValueRelease(needle);
    ZnValueRelease(text);
    return;
  }
  ZnValueRef left_value = nullptr, right_value = nullptr;
  if (!ZnExecContextEvalExprAsValue(context, left, 198, &left_value)) return;
  if (!ZnExecContextEvalExprAsValue(context, right, 199, &right_value)) {
    ZnValueRelease(left_value);
    return;
  }
  int32_t order;
  // When the comparison fails nothing is stored, but both values are still released below.
  if (CompareValues(context, left_value, right_value, &order))
    StoreBool(r_value, form == kIsFormIsNot ? order != 0 : order == 0);
  ZnValueRelease(left_value);
  ZnValueRelease(right_value);
}

// ---- Arithmetic --------------------------------------------------------------------

void ZnOpArithmetic::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  const ArithmeticRow* row = FindArithmeticRow(operator_id);
  if (row == nullptr) {
    ZnExpression::Eval(context, r_value);
    return;
  }
  ZnExecValue left_value = ZnExecValueMakeNone();
  if (left == nullptr) {
    // A prefix "+" or "-" starts from 0.
    StoreReal(left_value, 0);
  } else if (!EvalArithmeticOperand(context, left, row->left_error, left_value)) {
    return;
  }
  ZnExecValue right_value;
  // The left value is already held at this point and has to be released before leaving.
  if (!EvalArithmeticOperand(context, right, row->right_error, right_value)) {
    ZnExecValueRelease(left_value);
    return;
  }
  // EvalArithmeticOperand lets through only reals and arrays, so a value that is not a double can
  // be read as an array in the branches below.
  bool left_is_number = left_value.type == kZnExecTypeDouble;
  bool right_is_number = right_value.type == kZnExecTypeDouble;
  ZnArrayRef array_result = nullptr;
  if (left_is_number && right_is_number) {
    double result;
    if (RunNumberOperation(context, row->operation, left_value.double_value, right_value.double_value,
                           row->failure_error, row->zero_error, row->refuses_infinity, &result))
      StoreReal(r_value, result);
  } else if (!left_is_number && right_is_number) {
    if (RunArrayOperation(context, *row, left_value.arrayref, nullptr, right_value.double_value, &array_result))
      StoreReference(r_value, array_result, kZnExecTypeArrayRef);
  } else if (!left_is_number) {
    // The 0 is only a placeholder: with a right array, each of its elements supplies the number.
    if (RunArrayOperation(context, *row, left_value.arrayref, right_value.arrayref, 0, &array_result))
      StoreReference(r_value, array_result, kZnExecTypeArrayRef);
  } else if (row->number_with_array_error != 0) {
    // Reached for operators whose operands cannot be swapped. A prefix "-" before an array ends
    // here too, since its left side is the number 0, and raises 314.
    ZnExecContextThrow(context, row->number_with_array_error, nullptr);
  } else {
    // "+" and "*" take the array first.
    if (RunArrayOperation(context, *row, right_value.arrayref, nullptr, left_value.double_value, &array_result))
      StoreReference(r_value, array_result, kZnExecTypeArrayRef);
  }
  ZnExecValueRelease(left_value);
  ZnExecValueRelease(right_value);
}

void ZnOpPower::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  double base, exponent, result;
  if (!ZnExecContextEvalExprAsReal(context, left, 400, &base)) return;
  if (!ZnExecContextEvalExprAsReal(context, right, 401, &exponent)) return;
  // No zero error is passed, since an exponent of 0 is valid. A result that is not a number, such
  // as -8 raised to 0.5, raises 402.
  if (RunNumberOperation(context, [](double a, double b) { return std::pow(a, b); }, base, exponent, 402, 0, true,
                         &result))
    StoreReal(r_value, result);
}

// ---- Text ------------------------------------------------------------------------------

void ZnOpConcatWithSpace::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnStringRef left_string = nullptr, right_string = nullptr, joined = nullptr;
  if (!EvalBinaryStrings(context, left, 116, right, 117, &left_string, &right_string)) return;
  // The separator is added even when one of the strings is empty.
  if (ZnStringCreateWithStringsAndSeparator(&joined, u' ', left_string, right_string)) {
    StoreReference(r_value, joined, kZnExecTypeStringRef);
  } else {
    ThrowOutOfMemory(context);
  }
  ZnValueRelease(left_string);
  ZnValueRelease(right_string);
}

void ZnOpTextTest::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  // One node class serves three operators; "begins with" and "ends with" share the errors 649 and
  // 648, while "contains" has 120 and 121.
  bool contains = operator_id == kZnOperatorContains;
  ZnStringRef left_string = nullptr, right_string = nullptr;
  if (!EvalBinaryStrings(context, left, contains ? 120 : 649, right, contains ? 121 : 648, &left_string,
                         &right_string))
    return;
  // Starts from false so that no path leaves the answer undefined; it is
  // stored only while the status is good.
  bool result = false;
  uint32_t matched = 0;
  if (contains) {
    result = ZnStringContains(left_string, right_string, context.string_options);
  } else if (operator_id == kZnOperatorBeginsWith) {
    result = ZnStringBeginsWith(left_string, right_string, context.string_options, &matched);
  } else {
    result = ZnStringEndsWith(left_string, right_string, context.string_options, &matched);
  }
  // A status that failed during the test keeps the answer from being stored, but both strings are
  // released either way.
  if (!context.IsFailedStatus()) StoreBool(r_value, result);
  ZnValueRelease(left_string);
  ZnValueRelease(right_string);
}

namespace {
// "with" (keyword table 21, id 7) must follow "begins" and "ends".
ZnParseStatus ParseWith(ZnExpression& node, ZnScriptCursor& cursor, bool after_the) {
  // The qualified call runs the base Parse, which records the position. A plain node.Parse would
  // call the override that led here and recurse without end.
  node.ZnExpression::Parse(cursor, after_the);
  ZnParseStatus status = cursor.SkipKeyword(kZnKeywordTableRepeat, kZnKeywordTypePlain, 7);
  if (status == kZnParseNormal) return kZnParseNormal;
  // A lexical error has raised its own error already.
  if (status != kZnParseError) Znparseerrors->AddAtScriptCursor(kZnParseErrorMissingWith, cursor);
  return kZnParseError;
}
}  // namespace

ZnParseStatus ZnOpBeginsWith::Parse(ZnScriptCursor& cursor, bool after_the) {
  return ParseWith(*this, cursor, after_the);
}

ZnParseStatus ZnOpEndsWith::Parse(ZnScriptCursor& cursor, bool after_the) {
  return ParseWith(*this, cursor, after_the);
}

// ---- Comparisons and bitwise operators -----------------------------------------------

void ZnOpComparison::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnValueRef left_value = nullptr, right_value = nullptr;
  if (!ZnExecContextEvalExprAsValue(context, left, 198, &left_value)) return;
  if (!ZnExecContextEvalExprAsValue(context, right, 199, &right_value)) {
    ZnValueRelease(left_value);
    return;
  }
  int32_t order;
  // The operands are compared once and operator_id only selects how the order is read, so the
  // relational operators agree on which numbers count as equal.
  if (CompareValues(context, left_value, right_value, &order)) StoreBool(r_value, OrderMatches(operator_id, order));
  ZnValueRelease(left_value);
  ZnValueRelease(right_value);
}

void ZnOpBitwise::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  // These defaults are the errors for the bitwise "and"; the other two operators replace them.
  uint16_t left_error = 16, right_error = 17;
  if (operator_id == kZnOperatorBitwiseXor) {
    left_error = 630;
    right_error = 631;
  } else if (operator_id == kZnOperatorBitwiseOr) {
    left_error = 372;
    right_error = 373;
  }
  uint32_t a, b;
  if (!ZnExecContextEvalExprAsUnsignedInteger(context, left, left_error, &a)) return;
  if (!ZnExecContextEvalExprAsUnsignedInteger(context, right, right_error, &b)) return;
  // Any id other than "and" or "xor" is computed as "or".
  uint32_t result = operator_id == kZnOperatorBitwiseAnd ? (a & b) : operator_id == kZnOperatorBitwiseXor ? (a ^ b) : (a | b);
  StoreUnsigned(r_value, result);
}
