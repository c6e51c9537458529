// The arithmetic operators on arrays, element by element: an array on the
// left with a number or with another array on the right. (A number on the
// left with an array on the right is refused by the operator node itself.)
//
// Results are new arrays delivered only on success; on failure the
// context's status is "error" (with the numbered error where one applies)
// and the result is untouched.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

// Applies the scalar operation of the operator code (kZnMathOperator...,
// math_ops.h) to every element of the array with the number on the right.
// An empty array gives the empty array. An element that is not a number
// fails without a number of its own; the scalar operation's errors stop
// the iteration.
void ZnMathEvalArrayByNumber(ZnExecContext& context, uint32_t code, ZnArrayRef array, double number,
                             ZnArrayRef* r_result);
// Starts from a copy of the left array and applies the scalar operation of
// the code to the left element and the right element under each key of the
// right array. A key missing from the left array, an element that is not a
// number or a failed store raises the operation's error: add 8, subtract
// 311, multiply 332, divide 374, div 147, mod 593, wrap 642. An empty left
// array gives the empty array.
void ZnMathEvalArrayByArray(ZnExecContext& context, uint32_t code, ZnArrayRef left, ZnArrayRef right,
                            ZnArrayRef* r_result);

// The named forms of each operation.
void ZnMathEvalAddNumberToArray(ZnExecContext& context, ZnArrayRef array, double number, ZnArrayRef* r_result);
void ZnMathEvalAddArrayToArray(ZnExecContext& context, ZnArrayRef left, ZnArrayRef right, ZnArrayRef* r_result);
void ZnMathEvalSubtractNumberFromArray(ZnExecContext& context, ZnArrayRef array, double number,
                                       ZnArrayRef* r_result);
void ZnMathEvalSubtractArrayFromArray(ZnExecContext& context, ZnArrayRef left, ZnArrayRef right,
                                      ZnArrayRef* r_result);
void ZnMathEvalMultiplyArrayByNumber(ZnExecContext& context, ZnArrayRef array, double number, ZnArrayRef* r_result);
void ZnMathEvalMultiplyArrayByArray(ZnExecContext& context, ZnArrayRef left, ZnArrayRef right,
                                    ZnArrayRef* r_result);
void ZnMathEvalDivideArrayByNumber(ZnExecContext& context, ZnArrayRef array, double number, ZnArrayRef* r_result);
void ZnMathEvalDivideArrayByArray(ZnExecContext& context, ZnArrayRef left, ZnArrayRef right, ZnArrayRef* r_result);
void ZnMathEvalDivArrayByNumber(ZnExecContext& context, ZnArrayRef array, double number, ZnArrayRef* r_result);
void ZnMathEvalDivArrayByArray(ZnExecContext& context, ZnArrayRef left, ZnArrayRef right, ZnArrayRef* r_result);
void ZnMathEvalModArrayByNumber(ZnExecContext& context, ZnArrayRef array, double number, ZnArrayRef* r_result);
void ZnMathEvalModArrayByArray(ZnExecContext& context, ZnArrayRef left, ZnArrayRef right, ZnArrayRef* r_result);
void ZnMathEvalWrapArrayByNumber(ZnExecContext& context, ZnArrayRef array, double number, ZnArrayRef* r_result);
void ZnMathEvalWrapArrayByArray(ZnExecContext& context, ZnArrayRef left, ZnArrayRef right, ZnArrayRef* r_result);
