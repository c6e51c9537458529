// The natives of the numeric modules: arithmetic, math, the math
// foundation and bitwise operations, in their Integer (Int32), Real
// (Float64) and Number forms.
#include <cmath>
#include <cstring>
#include <string>

#include "modules/native_support.h"
#include "modules/standard_modules_private.h"

// Computes on three kinds of operand. Integer forms work in 32 bits and throw when a result does
// not fit or a divisor is zero; Real forms follow floating-point rules, so infinities and NaN can
// come out; Number forms read both operands as doubles through AsReal and mostly box a real again.
// Functions such as logarithms and powers pass through Checked, which throws the error type kept
// here, so ZnScriptMathModuleInitialize has to run before them. Conversions between number bases
// go through a sign and a magnitude.
ZnTypeInfoRef kZnMathDomainErrorTypeInfo = nullptr;

namespace {

// The caller owns the number made; false means that it could not be made.
bool Real(double value, ZnValueRef* r_value) { return ZnNumberCreateWithReal(value, r_value); }
bool Integer(int32_t value, ZnValueRef* r_value) { return ZnNumberCreateWithInteger(value, r_value); }

// Both helpers return the false of the throw, so a checked operation can throw and report failure
// in one return statement.
bool OverflowFails() { return ZnNativeFail("integer overflow"); }
bool DivisionByZeroFails() { return ZnNativeFail("division by zero"); }

// The checked Integer results: 32-bit overflow and division by zero fail.
bool AddChecked(int32_t left, int32_t right, int32_t* r_result) {
  // The builtin writes the wrapped sum to r_result even when it reports an overflow, which is why
  // the in-place forms pass a local instead of their target.
  if (__builtin_add_overflow(left, right, r_result)) return OverflowFails();
  return true;
}
bool SubtractChecked(int32_t left, int32_t right, int32_t* r_result) {
  if (__builtin_sub_overflow(left, right, r_result)) return OverflowFails();
  return true;
}
bool MultiplyChecked(int32_t left, int32_t right, int32_t* r_result) {
  if (__builtin_mul_overflow(left, right, r_result)) return OverflowFails();
  return true;
}
bool DivideChecked(int32_t left, int32_t right, int32_t* r_result) {
  if (right == 0) return DivisionByZeroFails();
  // The one quotient that does not fit: 2147483648 is one above INT32_MAX, and the plain division
  // would be undefined behaviour. Other quotients drop their fraction toward zero, so -7 / 2 is
  // -3.
  if (left == INT32_MIN && right == -1) return OverflowFails();
  *r_result = left / right;
  return true;
}

// A remainder counted from 1 instead of 0, mirrored for negative a. Wrapping by 3 takes 3 to
// fmod(2, 3) + 1 = 3 and 4 to fmod(3, 3) + 1 = 1, while -4 becomes -(fmod(3, 3) + 1) = -1. The
// sign of b has no influence, because fmod takes its sign from the dividend alone.
double Wrap(double a, double b) {
  double m = a > 0 ? b : -b;
  if (a >= 0) return std::fmod(a - 1, m) + 1;
  return -(std::fmod(-a - 1, m) + 1);
}

// NaN from operands that are not NaN is a domain error.
bool Checked(double result, double left, double right, double* r_result) {
  // A NaN operand is passed on as a NaN result without an error, and so is an infinity such as the
  // logarithm of 0. When the error is thrown, r_result is not written.
  if (std::isnan(result) && !std::isnan(left) && !std::isnan(right))
    return ZnErrorCreateAndThrow(kZnMathDomainErrorTypeInfo, nullptr);
  *r_result = result;
  return true;
}

// Halves go away from zero on both sides: 2.5 becomes floor(3.0) = 3 and -2.5 becomes ceil(-3.0) =
// -3.
double RoundHalfAway(double x) { return x < 0 ? std::ceil(x - 0.5) : std::floor(x + 0.5); }

double AsReal(ZnValueRef number) { return ZnNumberFetchAsReal(number); }

// A text of digits in a base (2 to 32): its sign and its magnitude, which
// must fit in 32 bits.
bool ParseInBase(ZnStringRef text, uint32_t base, bool* r_negative, uint32_t* r_magnitude) {
  uint32_t length = ZnStringGetLength(text);
  uint32_t at = 0;
  bool negative = false;
  // Only a minus sign is accepted; a leading plus falls through to the digit loop and is refused.
  if (length > 0 && ZnStringGetCharAtIndex(text, 0) == '-') {
    negative = true;
    at = 1;
  }
  // Catches both the empty text and a lone minus sign.
  if (at == length) return false;
  uint64_t value = 0;
  for (; at < length; ++at) {
    ZnChar c = ZnStringGetCharAtIndex(text, at);
    uint32_t digit;
    // Letters of either case count from 10 upwards. Z would be 35, so letters too large for the
    // base are weeded out by the comparison with it below.
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'z') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z') digit = c - 'A' + 10;
    else return false;
    if (digit >= base) return false;
    value = value * base + digit;
    // Checking after each digit keeps the value below 2^32 before the next multiplication, so with
    // a base of at most 32 the 64-bit value cannot overflow, however long the text. Leading zeros
    // do no harm.
    if (value > UINT32_MAX) return false;
  }
  *r_negative = negative;
  *r_magnitude = static_cast<uint32_t>(value);
  return true;
}

bool FormatInBase(bool negative, uint64_t magnitude, uint32_t base, ZnStringRef* r_text) {
  std::string digits;
  // The loop body runs at least once, so 0 gives "0" rather than an empty text. Digits come out
  // lowest first and are inserted in front: 26 in base 16 yields A, then 1, giving "1A".
  do {
    uint32_t digit = static_cast<uint32_t>(magnitude % base);
    digits.insert(digits.begin(), static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10));
    magnitude /= base;
  } while (magnitude != 0);
  // A negative zero, as parsed from "-0", is written without its sign.
  if (negative && digits != "0") digits.insert(digits.begin(), '-');
  return ZnStringCreateWithCString(digits.c_str(), r_text);
}

// With digits 0 to 9 and then letters, base 32 ends at V. FormatInBase relies on this check, since
// a base of 0 would divide by zero and a base of 1 would never finish.
bool BaseIsValid(uint32_t base) { return base >= 2 && base <= 32; }

bool ListExtreme(ZnProperListRef list, bool smallest, ZnValueRef* r_value) {
  uint32_t count = ZnProperListGetLength(list);
  if (count == 0) return ZnNativeFail("list must be non-empty");
  // All elements are checked before any is read as a number, so a wrong type anywhere in the list
  // throws, whatever the order.
  for (uint32_t i = 0; i < count; ++i)
    if (ZnValueGetTypeCode(ZnProperListFetchElementAtIndex(list, i)) != kZnValueTypeCodeNumber)
      return ZnNativeFail("list must be numeric");
  double best = AsReal(ZnProperListFetchElementAtIndex(list, 0));
  for (uint32_t i = 1; i < count; ++i) {
    double value = AsReal(ZnProperListFetchElementAtIndex(list, i));
    // A tie keeps the earlier value. Comparisons with NaN are false, so a NaN in first place stays
    // the result while a later one is passed over.
    if (smallest ? value < best : value > best) best = value;
  }
  // The result is a newly made real even when the list holds only integers.
  return Real(best, r_value);
}

}  // namespace

bool ZnScriptMathModuleInitialize() {
  ZnStringRef message = nullptr;
  bool made = ZnStringCreateWithCString("mathematical function domain error", &message) &&
              ZnNamedErrorTypeInfoCreate(ZnNAME("com.kestrova.math.DomainError"), ZnNAME("math"), message,
                                         &kZnMathDomainErrorTypeInfo);
  // The local reference to the message is dropped whether or not the type was made.
  ZnValueRelease(message);
  return made;
}

void ZnScriptMathModuleFinalize() {
  ZnValueRelease(kZnMathDomainErrorTypeInfo);
  // Clearing the pointer keeps a released type from being used, and a later initialization fills
  // it again.
  kZnMathDomainErrorTypeInfo = nullptr;
}

// ---- Arithmetic: in-place forms ---------------------------------------------------

ZN_API void ZnArithmeticExecAddIntegerToInteger(int32_t value, int32_t* x_target) {
  int32_t result;
  // The target is assigned only after the check, so it keeps its old value when the sum overflows.
  if (AddChecked(*x_target, value, &result)) *x_target = result;
}
ZN_API void ZnArithmeticExecAddRealToReal(double value, double* x_target) { *x_target += value; }
ZN_API void ZnArithmeticExecAddNumberToNumber(ZnValueRef value, ZnValueRef* x_target) {
  ZnValueRef result;
  // Two integers are added as doubles too, so 2147483647 plus 1 gives 2147483648 and no overflow
  // error. Both operands are read before the swap releases the old target, so the same number may
  // serve as both.
  if (Real(AsReal(*x_target) + AsReal(value), &result)) ZnNativeSwap(x_target, result);
}
// The value to take away comes first and the target second, but the subtraction is target minus
// value.
ZN_API void ZnArithmeticExecSubtractIntegerFromInteger(int32_t value, int32_t* x_target) {
  int32_t result;
  if (SubtractChecked(*x_target, value, &result)) *x_target = result;
}
ZN_API void ZnArithmeticExecSubtractRealFromReal(double value, double* x_target) { *x_target -= value; }
ZN_API void ZnArithmeticExecSubtractNumberFromNumber(ZnValueRef value, ZnValueRef* x_target) {
  ZnValueRef result;
  if (Real(AsReal(*x_target) - AsReal(value), &result)) ZnNativeSwap(x_target, result);
}
// Multiplying and dividing take the target first, the reverse of adding and subtracting.
ZN_API void ZnArithmeticExecMultiplyIntegerByInteger(int32_t* x_target, int32_t value) {
  int32_t result;
  if (MultiplyChecked(*x_target, value, &result)) *x_target = result;
}
ZN_API void ZnArithmeticExecMultiplyRealByReal(double* x_target, double value) { *x_target *= value; }
ZN_API void ZnArithmeticExecMultiplyNumberByNumber(ZnValueRef* x_target, ZnValueRef value) {
  ZnValueRef result;
  if (Real(AsReal(*x_target) * AsReal(value), &result)) ZnNativeSwap(x_target, result);
}
ZN_API void ZnArithmeticExecDivideIntegerByInteger(int32_t* x_target, int32_t value) {
  int32_t result = 0;
  if (DivideChecked(*x_target, value, &result)) *x_target = result;
}
// No check for zero: 1 / 0 gives infinity and 0 / 0 gives NaN, whereas the Integer form throws.
ZN_API void ZnArithmeticExecDivideRealByReal(double* x_target, double value) { *x_target /= value; }
ZN_API void ZnArithmeticExecDivideNumberByNumber(ZnValueRef* x_target, ZnValueRef value) {
  ZnValueRef result;
  if (Real(AsReal(*x_target) / AsReal(value), &result)) ZnNativeSwap(x_target, result);
}

// ---- Arithmetic: binary operators ----------------------------------------------------

ZN_API void ZnArithmeticEvalIntegerPlusInteger(int32_t left, int32_t right, int32_t* r_result) {
  AddChecked(left, right, r_result);
}
ZN_API void ZnArithmeticEvalRealPlusReal(double left, double right, double* r_result) { *r_result = left + right; }
ZN_API void ZnArithmeticEvalNumberPlusNumber(ZnValueRef left, ZnValueRef right, ZnValueRef* r_result) {
  Real(AsReal(left) + AsReal(right), r_result);
}
ZN_API void ZnArithmeticEvalIntegerMinusInteger(int32_t left, int32_t right, int32_t* r_result) {
  SubtractChecked(left, right, r_result);
}
ZN_API void ZnArithmeticEvalRealMinusReal(double left, double right, double* r_result) { *r_result = left - right; }
ZN_API void ZnArithmeticEvalNumberMinusNumber(ZnValueRef left, ZnValueRef right, ZnValueRef* r_result) {
  Real(AsReal(left) - AsReal(right), r_result);
}
ZN_API void ZnArithmeticEvalIntegerTimesInteger(int32_t left, int32_t right, int32_t* r_result) {
  MultiplyChecked(left, right, r_result);
}
ZN_API void ZnArithmeticEvalRealTimesReal(double left, double right, double* r_result) { *r_result = left * right; }
ZN_API void ZnArithmeticEvalNumberTimesNumber(ZnValueRef left, ZnValueRef right, ZnValueRef* r_result) {
  Real(AsReal(left) * AsReal(right), r_result);
}
ZN_API void ZnArithmeticEvalIntegerOverInteger(int32_t left, int32_t right, int32_t* r_result) {
  // The result is unwritten when the division throws, and the quotient is truncated toward zero.
  DivideChecked(left, right, r_result);
}
ZN_API void ZnArithmeticEvalRealOverReal(double left, double right, double* r_result) { *r_result = left / right; }
ZN_API void ZnArithmeticEvalNumberOverNumber(ZnValueRef left, ZnValueRef right, ZnValueRef* r_result) {
  // Dividing as doubles keeps the fraction even for two integers: 7 over 2 is 3.5 here and 3 in
  // the Integer form.
  Real(AsReal(left) / AsReal(right), r_result);
}
ZN_API void ZnArithmeticEvalIntegerModInteger(int32_t left, int32_t right, int32_t* r_result) {
  // Without this check fmod would return NaN, and converting NaN to an integer is undefined.
  // Doubles hold every 32-bit integer exactly, so nothing is lost on the way. The sign follows the
  // left operand: -7 mod 3 is -1. INT32_MIN mod -1 gives 0, where the % operator would be
  // undefined.
  if (right == 0) {
    DivisionByZeroFails();
    return;
  }
  *r_result = static_cast<int32_t>(std::fmod(static_cast<double>(left), static_cast<double>(right)));
}
// A right operand of 0 gives NaN and no error.
ZN_API void ZnArithmeticEvalRealModReal(double left, double right, double* r_result) {
  *r_result = std::fmod(left, right);
}
ZN_API void ZnArithmeticEvalNumberModNumber(ZnValueRef left, ZnValueRef right, ZnValueRef* r_result) {
  Real(std::fmod(AsReal(left), AsReal(right)), r_result);
}
ZN_API void ZnArithmeticEvalIntegerWrapInteger(int32_t left, int32_t right, int32_t* r_result) {
  // The same guard as for mod, since Wrap also ends in fmod. The result's magnitude never exceeds
  // that of the right operand, so it fits in 32 bits.
  if (right == 0) {
    DivisionByZeroFails();
    return;
  }
  *r_result = static_cast<int32_t>(Wrap(static_cast<double>(left), static_cast<double>(right)));
}
ZN_API void ZnArithmeticEvalRealWrapReal(double left, double right, double* r_result) { *r_result = Wrap(left, right); }
ZN_API void ZnArithmeticEvalNumberWrapNumber(ZnValueRef left, ZnValueRef right, ZnValueRef* r_result) {
  Real(Wrap(AsReal(left), AsReal(right)), r_result);
}

// ---- Arithmetic: unary operators -------------------------------------------------------

ZN_API void ZnArithmeticEvalPlusInteger(int32_t operand, int32_t* r_result) { *r_result = operand; }
ZN_API void ZnArithmeticEvalPlusReal(double operand, double* r_result) { *r_result = operand; }
// No new number is made: the caller gets another reference to the operand, which therefore remains
// an integer if it was one.
ZN_API void ZnArithmeticEvalPlusNumber(ZnValueRef operand, ZnValueRef* r_result) {
  *r_result = ZnValueRetain(operand);
}
ZN_API void ZnArithmeticEvalMinusInteger(int32_t operand, int32_t* r_result) {
  // The negation of INT32_MIN would be 2147483648, which does not fit, and computing it would be
  // undefined.
  if (operand == INT32_MIN) {
    OverflowFails();
    return;
  }
  *r_result = -operand;
}
ZN_API void ZnArithmeticEvalMinusReal(double operand, double* r_result) { *r_result = -operand; }
ZN_API void ZnArithmeticEvalMinusNumber(ZnValueRef operand, ZnValueRef* r_result) {
  // An integer stays an integer when its negation fits. INT32_MIN takes the real path below and
  // becomes 2147483648 without an error.
  if (ZnNumberIsInteger(operand) && ZnNumberFetchAsInteger(operand) != INT32_MIN) {
    Integer(-ZnNumberFetchAsInteger(operand), r_result);
    return;
  }
  Real(-AsReal(operand), r_result);
}

// ---- Arithmetic: comparisons -------------------------------------------------------------

#define ZN_COMPARISON(Name, op)                                                                          \
  ZN_API void ZnArithmeticEvalInteger##Name##Integer(int32_t left, int32_t right, bool* r_result) {     \
    *r_result = left op right;                                                                           \
  }                                                                                                      \
  ZN_API void ZnArithmeticEvalReal##Name##Real(double left, double right, bool* r_result) {             \
    *r_result = left op right;                                                                           \
  }                                                                                                      \
  ZN_API void ZnArithmeticEvalNumber##Name##Number(ZnValueRef left, ZnValueRef right, bool* r_result) { \
    *r_result = AsReal(left) op AsReal(right);                                                           \
  }
// Each line makes an Integer, a Real and a Number function for one operator. The Number form
// compares doubles, so an integer 2 and a real 2.0 rank as equal. With a NaN on either side all
// four operators answer false.
ZN_COMPARISON(IsGreaterThan, >)
ZN_COMPARISON(IsGreaterThanOrEqualTo, >=)
ZN_COMPARISON(IsLessThan, <)
ZN_COMPARISON(IsLessThanOrEqualTo, <=)
#undef ZN_COMPARISON

ZN_API void ZnArithmeticEvalEqualToInteger(int32_t left, int32_t right, bool* r_result) { *r_result = left == right; }
// The comparison is exact, with no tolerance: 0.1 + 0.2 is not equal to 0.3, and NaN is not equal
// to itself.
ZN_API void ZnArithmeticEvalEqualToReal(double left, double right, bool* r_result) { *r_result = left == right; }
ZN_API void ZnArithmeticEvalEqualToNumber(ZnValueRef left, ZnValueRef right, bool* r_result) {
  *r_result = AsReal(left) == AsReal(right);
}
ZN_API void ZnArithmeticEvalNotEqualToInteger(int32_t left, int32_t right, bool* r_result) {
  *r_result = left != right;
}
ZN_API void ZnArithmeticEvalNotEqualToReal(double left, double right, bool* r_result) { *r_result = left != right; }
// The exact opposite of the equality test, so it is true whenever a NaN takes part.
ZN_API void ZnArithmeticEvalNotEqualToNumber(ZnValueRef left, ZnValueRef right, bool* r_result) {
  *r_result = AsReal(left) != AsReal(right);
}

// ---- Arithmetic: text --------------------------------------------------------------------

ZN_API ZnValueRef ZnArithmeticExecFormatNumberAsString(ZnValueRef number) {
  ZnStringRef text = nullptr;
  // Integers are written in full and need no number attached, because their text already says
  // everything.
  if (ZnNumberIsInteger(number)) {
    ZnStringFormat(&text, "%i", ZnNumberFetchAsInteger(number));
    return text;
  }
  double real = AsReal(number);
  // The formatted text may drop digits, so the double itself is attached to the string.
  // ParseNumber asks for that attached value first, and a number turned into text and back keeps
  // its precision.
  if (ZnStringFormat(&text, "%g", real)) ZnStringSetNumericValue(text, real);
  return text;
}
ZN_API void ZnArithmeticEvalNumberFormattedAsString(ZnValueRef number, ZnValueRef* r_string) {
  ZnValueRef text = ZnArithmeticExecFormatNumberAsString(number);
  // When formatting fails, the out slot is left unwritten rather than set to null.
  if (text != nullptr) *r_string = text;
}

namespace {
// The number a text stands for, or null (kZnNull) when it is no number.
bool ParseNumber(ZnStringRef text, ZnValueRef* r_value) {
  double real;
  // The attached number wins over the characters. A text that is no number still counts as
  // success, with kZnNull as its value, so false means only that the number could not be made.
  if (ZnStringGetNumericValue(text, &real) || ZnTypeConvertStringToReal(text, &real, false)) return Real(real, r_value);
  *r_value = ZnValueRetain(kZnNull);
  return true;
}
}  // namespace

ZN_API ZnValueRef ZnArithmeticExecParseStringAsNumber(ZnValueRef text) {
  // Null is returned when making the value fails; a text that is no number returns kZnNull
  // instead, and callers have to tell the two apart.
  ZnValueRef value = nullptr;
  ParseNumber(text, &value);
  return value;
}
ZN_API void ZnArithmeticEvalStringParsedAsNumber(ZnValueRef text, ZnValueRef* r_value) { ParseNumber(text, r_value); }

ZN_API ZnValueRef ZnArithmeticExecParseListOfStringAsListOfNumber(ZnValueRef list) {
  uint32_t count = ZnProperListGetLength(list);
  ZnProperListRef result;
  if (!ZnProperListCreateMutable(&result)) return nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    ZnValueRef element = ZnProperListFetchElementAtIndex(list, i);
    ZnValueRef number = nullptr;
    // A text that is no number puts kZnNull in the result, keeping positions aligned with the
    // source. An element that is not a string makes the whole call fail.
    bool ok = ZnValueGetTypeCode(element) == kZnValueTypeCodeString ? ParseNumber(element, &number)
                                                                    : ZnNativeFail("not a list of string");
    ok = ok && ZnProperListPushElementOntoBack(result, number);
    // The local reference is dropped after the push whether or not it worked; the result list
    // keeps its own.
    ZnValueRelease(number);
    if (!ok) {
      ZnValueRelease(result);
      return nullptr;
    }
  }
  ZnProperListRef immutable = nullptr;
  // As in the list natives, the mutable list is used up only on success and must be released here
  // on failure.
  if (!ZnProperListCopyAndRelease(result, &immutable)) {
    ZnValueRelease(result);
    return nullptr;
  }
  return immutable;
}
ZN_API void ZnArithmeticEvalListOfStringParsedAsListOfNumber(ZnValueRef list, ZnValueRef* r_value) {
  ZnValueRef result = ZnArithmeticExecParseListOfStringAsListOfNumber(list);
  if (result != nullptr) *r_value = result;
}

// ---- Math foundation -------------------------------------------------------------------------

ZN_API void ZnMathFoundationExecRoundRealToNearest(double* x_target) { *x_target = RoundHalfAway(*x_target); }
ZN_API void ZnMathFoundationExecRoundNumberToNearest(ZnValueRef* x_target) {
  ZnValueRef result;
  // An integer Number comes back as a real of the same value. The target is replaced only once the
  // new number exists.
  if (Real(RoundHalfAway(AsReal(*x_target)), &result)) ZnNativeSwap(x_target, result);
}
ZN_API void ZnMathFoundationEvalRoundedRealToNearest(double operand, double* r_result) {
  *r_result = RoundHalfAway(operand);
}
ZN_API void ZnMathFoundationEvalRoundedNumberToNearest(ZnValueRef operand, ZnValueRef* r_result) {
  Real(RoundHalfAway(AsReal(operand)), r_result);
}
// Rounds toward minus infinity, so -2.5 gives -3, where truncation gives -2.
ZN_API void ZnMathFoundationEvalFloorReal(double operand, double* r_result) { *r_result = std::floor(operand); }
ZN_API void ZnMathFoundationEvalFloorNumber(ZnValueRef operand, ZnValueRef* r_result) {
  Real(std::floor(AsReal(operand)), r_result);
}
// Rounds toward plus infinity: -2.5 gives -2 and 2.1 gives 3.
ZN_API void ZnMathFoundationEvalCeilingReal(double operand, double* r_result) { *r_result = std::ceil(operand); }
ZN_API void ZnMathFoundationEvalCeilingNumber(ZnValueRef operand, ZnValueRef* r_result) {
  Real(std::ceil(AsReal(operand)), r_result);
}
ZN_API void ZnMathFoundationEvalPi(double* r_result) {
  // The constant is the exact bit pattern of the double nearest to pi. Copying the bytes avoids
  // the aliasing trouble of reading an integer through a double pointer.
  uint64_t bits = 0x400921FB54442D18ull;
  std::memcpy(r_result, &bits, sizeof bits);
}

// ---- Math ------------------------------------------------------------------------------------------

#define ZN_MATH_UNARY(Name, function, checked)                                        \
  ZN_API void ZnMathEval##Name##Real(double operand, double* r_result) {              \
    double result = function(operand);                                               \
    if (!checked) {                                                                  \
      *r_result = result;                                                            \
      return;                                                                        \
    }                                                                                \
    Checked(result, operand, operand, r_result);                                     \
  }                                                                                  \
  ZN_API void ZnMathEval##Name##Number(ZnValueRef operand, ZnValueRef* r_result) {   \
    double value = AsReal(operand);                                                  \
    double result = function(value);                                                 \
    if (checked && !Checked(result, value, value, &result)) return;                  \
    Real(result, r_result);                                                          \
  }
// The last argument turns on the domain check. It is set for the logarithms, asin and acos, where
// an ordinary operand can give NaN, such as the logarithm of -1 or the asin of 2. The operand is
// passed to Checked twice because it takes two. The other functions hand on what the library
// returns, so the sine of infinity is NaN without an error.
ZN_MATH_UNARY(Base10Log, std::log10, true)
ZN_MATH_UNARY(NaturalLog, std::log, true)
ZN_MATH_UNARY(Exp, std::exp, false)
ZN_MATH_UNARY(Sin, std::sin, false)
ZN_MATH_UNARY(Cos, std::cos, false)
ZN_MATH_UNARY(Tan, std::tan, false)
ZN_MATH_UNARY(Atan, std::atan, false)
ZN_MATH_UNARY(Asin, std::asin, true)
ZN_MATH_UNARY(Acos, std::acos, true)
#undef ZN_MATH_UNARY

ZN_API void ZnMathEvalRealToPowerOfReal(double left, double right, double* r_result) {
  // A negative base with a fractional exponent, such as -8 to the power 0.5, has no real result
  // and throws. 0 to the power -1 gives infinity, which is let through.
  Checked(std::pow(left, right), left, right, r_result);
}
ZN_API void ZnMathEvalNumberToPowerOfNumber(ZnValueRef left, ZnValueRef right, ZnValueRef* r_result) {
  double result = 0;
  if (Checked(std::pow(AsReal(left), AsReal(right)), AsReal(left), AsReal(right), &result)) Real(result, r_result);
}
// The left operand is the y coordinate and the right one x, and their signs select the quadrant:
// (1, -1) gives three quarters of pi.
ZN_API void ZnMathEvalAtan2Real(double left, double right, double* r_result) { *r_result = std::atan2(left, right); }
ZN_API void ZnMathEvalAtan2Number(ZnValueRef left, ZnValueRef right, ZnValueRef* r_result) {
  Real(std::atan2(AsReal(left), AsReal(right)), r_result);
}

ZN_API void ZnMathEvalAbsInteger(int32_t operand, int32_t* r_result) {
  *r_result = operand == INT32_MIN ? INT32_MIN : (operand < 0 ? -operand : operand);
}
ZN_API void ZnMathEvalAbsReal(double operand, double* r_result) { *r_result = std::fabs(operand); }
ZN_API void ZnMathEvalAbsNumber(ZnValueRef operand, ZnValueRef* r_result) {
  if (ZnNumberIsInteger(operand)) {
    int32_t value = ZnNumberFetchAsInteger(operand);
    // An integer stays an integer except for INT32_MIN, which goes on to the real path and gives
    // 2147483648.
    if (value != INT32_MIN) {
      Integer(value < 0 ? -value : value, r_result);
      return;
    }
  }
  Real(std::fabs(AsReal(operand)), r_result);
}
ZN_API void ZnMathEvalTruncInteger(int32_t operand, int32_t* r_result) { *r_result = operand; }
ZN_API void ZnMathEvalTruncReal(double operand, double* r_result) {
  *r_result = operand < 0 ? std::ceil(operand) : std::floor(operand);
}
ZN_API void ZnMathEvalTruncNumber(ZnValueRef operand, ZnValueRef* r_result) {
  // An integer has nothing to cut off, so the same value is handed out with one more reference.
  if (ZnNumberIsInteger(operand)) {
    *r_result = ZnValueRetain(operand);
    return;
  }
  double value = AsReal(operand);
  Real(value < 0 ? std::ceil(value) : std::floor(value), r_result);
}
ZN_API void ZnMathEvalMinInteger(int32_t left, int32_t right, int32_t* r_result) {
  *r_result = left < right ? left : right;
}
// A comparison with NaN is false, so the right operand is returned whenever either is NaN: the
// minimum of NaN and 1 is 1, that of 1 and NaN is NaN.
ZN_API void ZnMathEvalMinReal(double left, double right, double* r_result) { *r_result = left < right ? left : right; }
ZN_API void ZnMathEvalMinNumber(ZnValueRef left, ZnValueRef right, ZnValueRef* r_result) {
  // The winner is boxed anew as a real, even when both operands are integers.
  Real(AsReal(left) < AsReal(right) ? AsReal(left) : AsReal(right), r_result);
}
ZN_API void ZnMathEvalMaxInteger(int32_t left, int32_t right, int32_t* r_result) {
  *r_result = left > right ? left : right;
}
ZN_API void ZnMathEvalMaxReal(double left, double right, double* r_result) { *r_result = left > right ? left : right; }
ZN_API void ZnMathEvalMaxNumber(ZnValueRef left, ZnValueRef right, ZnValueRef* r_result) {
  Real(AsReal(left) > AsReal(right) ? AsReal(left) : AsReal(right), r_result);
}
ZN_API void ZnMathEvalMinList(ZnValueRef list, ZnValueRef* r_result) { ListExtreme(list, true, r_result); }
ZN_API void ZnMathEvalMaxList(ZnValueRef list, ZnValueRef* r_result) { ListExtreme(list, false, r_result); }
ZN_API void ZnMathEvalRandomReal(double* r_result) { *r_result = ZnSRandomReal(); }

ZN_API void ZnMathEvalConvertBase(ZnValueRef text, uint32_t source_base, uint32_t target_base, ZnValueRef* r_text) {
  // Both bases are checked before the text is looked at, so a bad base is reported ahead of a bad
  // digit.
  if (!BaseIsValid(source_base)) {
    ZnNativeFail("source base must be between 2 and 32");
    return;
  }
  if (!BaseIsValid(target_base)) {
    ZnNativeFail("destination base must be between 2 and 32");
    return;
  }
  bool negative;
  uint32_t magnitude;
  // The parser does not say why it refused, so one message covers both an oversized magnitude and
  // a bad character.
  if (!ParseInBase(text, source_base, &negative, &magnitude)) {
    ZnNativeFail("integer overflow, or invalid character in source");
    return;
  }
  // Text to text allows magnitudes up to 4294967295, beyond what the Integer conversions accept.
  // "-ff" from base 16 to base 10 gives "-255".
  FormatInBase(negative, magnitude, target_base, r_text);
}

ZN_API void ZnMathEvalConvertToBase10(ZnValueRef text, uint32_t source_base, int32_t* r_value) {
  if (!BaseIsValid(source_base)) {
    ZnNativeFail("source base must be between 2 and 32");
    return;
  }
  bool negative;
  uint32_t magnitude;
  if (!ParseInBase(text, source_base, &negative, &magnitude)) {
    ZnNativeFail("integer overflow, or invalid character in source");
    return;
  }
  // The sign is applied in 64 bits, because a magnitude of 2147483648 is valid only when negative.
  // From base 16, "-80000000" gives INT32_MIN while "80000000" overflows.
  int64_t value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  if (value > INT32_MAX || value < INT32_MIN) {
    ZnNativeFail("integer overflow");
    return;
  }
  *r_value = static_cast<int32_t>(value);
}

ZN_API void ZnMathEvalConvertFromBase10(int32_t value, uint32_t target_base, ZnValueRef* r_text) {
  if (!BaseIsValid(target_base)) {
    ZnNativeFail("destination base must be between 2 and 32");
    return;
  }
  // Widening first lets INT32_MIN be negated: its magnitude 2147483648 fits in 64 bits. A value of
  // -10 in base 2 gives "-1010".
  int64_t wide = value;
  FormatInBase(wide < 0, static_cast<uint64_t>(wide < 0 ? -wide : wide), target_base, r_text);
}

// ---- Bitwise ------------------------------------------------------------------------------------------

ZN_API void ZnBitwiseEvalBitwiseAnd(int32_t left, int32_t right, int32_t* r_result) { *r_result = left & right; }
ZN_API void ZnBitwiseEvalBitwiseOr(int32_t left, int32_t right, int32_t* r_result) { *r_result = left | right; }
ZN_API void ZnBitwiseEvalBitwiseXor(int32_t left, int32_t right, int32_t* r_result) { *r_result = left ^ right; }
// Flipping all bits gives -operand - 1, so 0 becomes -1.
ZN_API void ZnBitwiseEvalBitwiseNot(int32_t operand, int32_t* r_result) { *r_result = ~operand; }
// Shifting by 32 or more is undefined in C++, so the shift is capped at 31. The sign bit is copied
// in from the left: -8 shifted by 40 gives -1 and 8 gives 0.
ZN_API void ZnBitwiseEvalBitwiseShiftRight(int32_t target, uint32_t shift, int32_t* r_result) {
  *r_result = target >> (shift > 31 ? 31 : shift);
}
ZN_API void ZnBitwiseEvalBitwiseShiftLeft(int32_t target, uint32_t shift, int32_t* r_result) {
  uint32_t by = shift > 31 ? 31 : shift;
  // The shift is done unsigned, so bits may run off the top without undefined behaviour.
  auto result = static_cast<int32_t>(static_cast<uint32_t>(target) << by);
  // Shifting back must restore the target; if not, bits or the sign were lost. 1 shifted by 30
  // passes, while 1 shifted by 31 becomes INT32_MIN, comes back as -1 and throws.
  if ((result >> by) != target) {
    ZnNativeFail("overflow in bitwise operation");
    return;
  }
  *r_result = result;
}
