// The runtime library's math operations that the arithmetic statements (add,
// subtract, multiply, divide) compute with. The runtime library sits above
// the script library, so it hands them over from its start-up step; a
// statement whose operations have not been handed over fails with error 1
// (status 0).
#pragma once

#include "engine/exec_context.h"
#include "foundation/api.h"

// The three forms of one statement's operation; each raises its own errors
// on the context and delivers its result only on success.
struct ZnArithmeticOperations {
  void (*number_number)(ZnExecContext& context, double left, double right, double* r_result);
  // An array with a number: the array is the destination.
  void (*array_number)(ZnExecContext& context, ZnArrayRef array, double number, ZnArrayRef* r_result);
  void (*array_array)(ZnExecContext& context, ZnArrayRef left, ZnArrayRef right, ZnArrayRef* r_result);
  // number_number is the runtime's plain operation, which the statement may
  // compute inline (script/number_operations.h) where that succeeds.
  bool plain_number_number;
};

struct ZnArithmeticRuntime {
  ZnArithmeticOperations add;
  ZnArithmeticOperations subtract;
  ZnArithmeticOperations multiply;
  ZnArithmeticOperations divide;
};

// Hands the operations over (null takes them back).
void ZnArithmeticRuntimeSet(const ZnArithmeticRuntime* runtime);
const ZnArithmeticRuntime* ZnArithmeticRuntimeGet();
