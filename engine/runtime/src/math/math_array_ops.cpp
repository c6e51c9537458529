// Element-by-element arithmetic on arrays, built on the scalar operations.
#include "runtime/math_array_ops.h"

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "runtime/math_ops.h"
#include "frame/runtime_throw.h"
#include "script/exec_value.h"

namespace {

using ScalarOperation = void (*)(ZnExecContext&, double, double, double*);

// Pairs the scalar routine that handles one pair of elements with an error code. The scalar
// routine raises its own errors: a zero divisor in either array form is reported as 379 by the
// scalar division, not as the 374 stored here, because the loops stop as soon as the context has
// failed.
struct Operation {
  ScalarOperation scalar;
  // Raised by the array-with-array form.
  uint16_t array_error;
};

// False for a code that names no arithmetic operator.
bool FindOperation(uint32_t code, Operation* r_operation) {
  // Each entry must match the ScalarOperation signature, so an operator added here needs a scalar
  // form taking two doubles. On the default path r_operation is left unwritten, and callers must
  // not use it after false.
  switch (code) {
    case kZnMathOperatorAdd:
      *r_operation = {ZnMathEvalAddNumberToNumber, 8};
      return true;
    case kZnMathOperatorSubtract:
      *r_operation = {ZnMathEvalSubtractNumberFromNumber, 311};
      return true;
    case kZnMathOperatorMultiply:
      *r_operation = {ZnMathEvalMultiplyNumberByNumber, 332};
      return true;
    case kZnMathOperatorDivide:
      *r_operation = {ZnMathEvalDivideNumberByNumber, 374};
      return true;
    case kZnMathOperatorDiv:
      *r_operation = {ZnMathEvalDiv, 147};
      return true;
    case kZnMathOperatorMod:
      *r_operation = {ZnMathEvalMod, 593};
      return true;
    case kZnMathOperatorWrap:
      *r_operation = {ZnMathEvalWrap, 642};
      return true;
    default:
      return false;
  }
}

// The option bit means "ignore case", so a clear bit gives true. Both array forms read it once
// before their loop and use the same answer for every key.
bool KeysAreCaseSensitive(const ZnExecContext& context) {
  return (context.string_options & kZnExecStringOptionCaseInsensitive) == 0;
}

// Wraps the double in a number value and stores it under the key. The reference made here is
// released whether or not the store worked, so neither outcome leaks it.
bool StoreNumber(ZnArrayRef array, bool case_sensitive, ZnNameRef key, double value) {
  ZnNumberRef number;
  if (!ZnNumberCreateWithReal(value, &number)) return false;
  bool stored = ZnArrayStoreValue(array, case_sensitive, key, number);
  ZnValueRelease(number);
  return stored;
}

// Hands the finished array over as an immutable value.
void Deliver(ZnExecContext& context, ZnArrayRef array, ZnArrayRef* r_result) {
  ZnArrayRef result;
  if (!ZnArrayCopyAndRelease(array, &result)) {
    context.status = kZnExecStatusError;
    return;
  }
  *r_result = result;
}

}  // namespace

// Applies the operator to each element, with the element as the left operand and the number as the
// right: subtracting 3 from an array holding 10 gives 7. The result is built in a new array under
// the same keys, so the source is not written to. On failure r_result stays untouched.
void ZnMathEvalArrayByNumber(ZnExecContext& context, uint32_t code, ZnArrayRef array, double number,
                             ZnArrayRef* r_result) {
  Operation operation;
  if (!FindOperation(code, &operation)) {
    context.status = kZnExecStatusError;
    return;
  }
  // An empty array skips the arithmetic, so even a zero divisor raises nothing here. The caller
  // receives a retained reference to the shared empty array, to be released like any other result.
  if (ZnArrayGetCount(array) == 0) {
    *r_result = ZnValueRetain(kZnEmptyArray);
    return;
  }
  ZnArrayRef result;
  if (!ZnArrayCreateMutable(&result)) {
    context.status = kZnExecStatusError;
    return;
  }
  bool case_sensitive = KeysAreCaseSensitive(context);
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef element;
  while (ZnArrayIterate(array, &position, &key, &element)) {
    double left;
    // On failure left holds nothing usable, so the loop has to stop before the operation reads it.
    if (!ZnExecConvertToReal(context, element, &left)) {
      context.status = kZnExecStatusError;
      break;
    }
    double value;
    operation.scalar(context, left, number, &value);
    // The scalar operation returns nothing, so the context's status is the only sign of failure,
    // and value may be unset then. A context that had already failed on entry would also stop the
    // loop here.
    if (context.IsFailedStatus()) break;
    if (!StoreNumber(result, case_sensitive, key, value)) {
      context.status = kZnExecStatusError;
      break;
    }
  }
  // The one cleanup point for the breaks above: the partial array is released and never delivered.
  if (context.IsFailedStatus()) {
    ZnValueRelease(result);
    return;
  }
  Deliver(context, result, r_result);
}

// Starts from a copy of left and overwrites the elements whose keys occur in right. Adding {a: 10}
// to {a: 1, b: 2} gives {a: 11, b: 2}: b keeps its copied value and is never converted. A key that
// only right has is an error, so the operands are not interchangeable.
void ZnMathEvalArrayByArray(ZnExecContext& context, uint32_t code, ZnArrayRef left, ZnArrayRef right,
                            ZnArrayRef* r_result) {
  Operation operation;
  if (!FindOperation(code, &operation)) {
    context.status = kZnExecStatusError;
    return;
  }
  // Only left is checked: an empty left gives an empty result even if right has elements whose
  // keys would otherwise be missing. An empty right passes through the loop untouched and yields a
  // copy of left.
  if (ZnArrayGetCount(left) == 0) {
    *r_result = ZnValueRetain(kZnEmptyArray);
    return;
  }
  ZnArrayRef result;
  if (!ZnArrayMutableCopy(left, &result)) {
    context.status = kZnExecStatusError;
    return;
  }
  bool case_sensitive = KeysAreCaseSensitive(context);
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef right_element;
  while (ZnArrayIterate(right, &position, &key, &right_element)) {
    ZnValueRef left_element;
    double left_number;
    double right_number;
    // The order matters: left_element is set only if the key was found, and each number only if
    // its conversion worked. Operands come from left rather than result, so an earlier store
    // cannot feed into a later computation.
    if (!ZnArrayFetchValue(left, case_sensitive, key, &left_element) ||
        !ZnExecConvertToReal(context, left_element, &left_number) ||
        !ZnExecConvertToReal(context, right_element, &right_number)) {
      // One code covers a missing key and an element that is not a number. The check after the
      // loop relies on the throw marking the context as failed; without that, the partial array
      // would be delivered.
      ZnRuntimeThrow(context, operation.array_error);
      break;
    }
    double value;
    operation.scalar(context, left_number, right_number, &value);
    if (context.IsFailedStatus()) break;
    if (!StoreNumber(result, case_sensitive, key, value)) {
      ZnRuntimeThrow(context, operation.array_error);
      break;
    }
  }
  if (context.IsFailedStatus()) {
    ZnValueRelease(result);
    return;
  }
  Deliver(context, result, r_result);
}

// The wrappers from here down only fix the operator code. The array, or the left array, is passed
// as the left operand, which matters for subtraction, division, div, mod and wrap.
void ZnMathEvalAddNumberToArray(ZnExecContext& context, ZnArrayRef array, double number, ZnArrayRef* r_result) {
  ZnMathEvalArrayByNumber(context, kZnMathOperatorAdd, array, number, r_result);
}
void ZnMathEvalAddArrayToArray(ZnExecContext& context, ZnArrayRef left, ZnArrayRef right, ZnArrayRef* r_result) {
  ZnMathEvalArrayByArray(context, kZnMathOperatorAdd, left, right, r_result);
}
void ZnMathEvalSubtractNumberFromArray(ZnExecContext& context, ZnArrayRef array, double number,
                                       ZnArrayRef* r_result) {
  ZnMathEvalArrayByNumber(context, kZnMathOperatorSubtract, array, number, r_result);
}
void ZnMathEvalSubtractArrayFromArray(ZnExecContext& context, ZnArrayRef left, ZnArrayRef right,
                                      ZnArrayRef* r_result) {
  ZnMathEvalArrayByArray(context, kZnMathOperatorSubtract, left, right, r_result);
}
void ZnMathEvalMultiplyArrayByNumber(ZnExecContext& context, ZnArrayRef array, double number, ZnArrayRef* r_result) {
  ZnMathEvalArrayByNumber(context, kZnMathOperatorMultiply, array, number, r_result);
}
void ZnMathEvalMultiplyArrayByArray(ZnExecContext& context, ZnArrayRef left, ZnArrayRef right,
                                    ZnArrayRef* r_result) {
  ZnMathEvalArrayByArray(context, kZnMathOperatorMultiply, left, right, r_result);
}
void ZnMathEvalDivideArrayByNumber(ZnExecContext& context, ZnArrayRef array, double number, ZnArrayRef* r_result) {
  ZnMathEvalArrayByNumber(context, kZnMathOperatorDivide, array, number, r_result);
}
void ZnMathEvalDivideArrayByArray(ZnExecContext& context, ZnArrayRef left, ZnArrayRef right, ZnArrayRef* r_result) {
  ZnMathEvalArrayByArray(context, kZnMathOperatorDivide, left, right, r_result);
}
void ZnMathEvalDivArrayByNumber(ZnExecContext& context, ZnArrayRef array, double number, ZnArrayRef* r_result) {
  ZnMathEvalArrayByNumber(context, kZnMathOperatorDiv, array, number, r_result);
}
void ZnMathEvalDivArrayByArray(ZnExecContext& context, ZnArrayRef left, ZnArrayRef right, ZnArrayRef* r_result) {
  ZnMathEvalArrayByArray(context, kZnMathOperatorDiv, left, right, r_result);
}
void ZnMathEvalModArrayByNumber(ZnExecContext& context, ZnArrayRef array, double number, ZnArrayRef* r_result) {
  ZnMathEvalArrayByNumber(context, kZnMathOperatorMod, array, number, r_result);
}
void ZnMathEvalModArrayByArray(ZnExecContext& context, ZnArrayRef left, ZnArrayRef right, ZnArrayRef* r_result) {
  ZnMathEvalArrayByArray(context, kZnMathOperatorMod, left, right, r_result);
}
void ZnMathEvalWrapArrayByNumber(ZnExecContext& context, ZnArrayRef array, double number, ZnArrayRef* r_result) {
  ZnMathEvalArrayByNumber(context, kZnMathOperatorWrap, array, number, r_result);
}
void ZnMathEvalWrapArrayByArray(ZnExecContext& context, ZnArrayRef left, ZnArrayRef right, ZnArrayRef* r_result) {
  ZnMathEvalArrayByArray(context, kZnMathOperatorWrap, left, right, r_result);
}
