// The runtime library's operations that operator nodes evaluate with. The
// runtime library sits above the script library, so it hands its operations
// over from its start-up step; an operator whose operation has not been
// handed over fails with error 1 (status 0).
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

// An operation on two numbers that raises its own errors on the context.
using ZnOperatorNumberOperation = void (*)(ZnExecContext& context, double left, double right, double* r_result);
// The same operation where it cannot fail: true with the result it gives;
// false, with nothing raised, where it would fail or needs the long way.
using ZnOperatorQuietNumberOperation = bool (*)(double left, double right, double* r_result);

struct ZnOperatorRuntime {
  ZnOperatorNumberOperation multiply;
  ZnOperatorNumberOperation divide;
  ZnOperatorNumberOperation div;
  ZnOperatorNumberOperation mod;
  ZnOperatorNumberOperation add;
  ZnOperatorNumberOperation subtract;
  ZnOperatorNumberOperation wrap;
  ZnOperatorNumberOperation power;
  // -1, 0 or 1 by the comparison rules (numbers within the tolerance, else
  // text under the context's options); false (status 0) when a value has no
  // text form.
  bool (*compare_values)(ZnExecContext& context, ZnValueRef left, ZnValueRef right, int32_t* r_order);
  // -1, 0 or 1 for two numbers, by the same rules (what compare_values
  // gives for two values that are these numbers).
  int32_t (*compare_numbers)(double left, double right);
  // The arithmetic operator (by its id) over every element of an array with
  // a number, and over the elements of two arrays key by key; each raises
  // its own errors and delivers an immutable array.
  void (*array_by_number)(ZnExecContext& context, uint32_t id, ZnArrayRef array, double number,
                          ZnArrayRef* r_result);
  void (*array_by_array)(ZnExecContext& context, uint32_t id, ZnArrayRef left, ZnArrayRef right,
                         ZnArrayRef* r_result);
  // Equality by the comparison rules, where arrays compare by their counts
  // and elements and an empty value is never a number; false (status 0)
  // when a value has no text form.
  bool (*values_equal)(ZnExecContext& context, ZnValueRef left, ZnValueRef right, bool* r_equal);
  // Quiet forms of multiply, mod, add, subtract and "/" (null: none). Given
  // only where the operation bound is the plain one: the operator nodes then
  // compute its inline form (script/number_operations.h), so that an
  // operator over two numbers at hand is a number at hand too.
  ZnOperatorQuietNumberOperation quiet_multiply;
  ZnOperatorQuietNumberOperation quiet_mod;
  ZnOperatorQuietNumberOperation quiet_add;
  ZnOperatorQuietNumberOperation quiet_subtract;
  ZnOperatorQuietNumberOperation quiet_divide;
};

// Hands the operations over (null takes them back).
void ZnOperatorRuntimeSet(const ZnOperatorRuntime* runtime);
const ZnOperatorRuntime* ZnOperatorRuntimeGet();
// Whether the runtime lets the inline forms of all five arithmetic
// operations and of the number comparison stand for its own (as the
// operator nodes compute them where it does).
bool ZnOperatorRuntimeBindsAllQuickForms();
