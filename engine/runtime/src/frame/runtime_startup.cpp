// Start-up of the runtime library: binds its modules for the syntax nodes,
// then hands the operations that the operator nodes and the arithmetic
// statements call on every evaluation over to the script library, looked up
// once through the same binding.
#include "runtime/runtime_startup.h"

#include "engine/engine_globals.h"
#include "runtime/files_ops.h"
#include "runtime/logic_ops.h"
#include "runtime/math_array_ops.h"
#include "runtime/math_ops.h"
#include "engine/clipboard.h"
#include "runtime/runtime_frame.h"
#include "script/arithmetic_runtime.h"
#include "script/chunk.h"
#include "script/operator_runtime.h"

namespace {

using NumberOperation = void (*)(ZnExecContext&, double, double, double*);
using ArrayNumberOperation = void (*)(ZnExecContext&, ZnArrayRef, double, ZnArrayRef*);
using ArrayArrayOperation = void (*)(ZnExecContext&, ZnArrayRef, ZnArrayRef, ZnArrayRef*);

ZnOperatorRuntime s_operator_operations;
ZnArithmeticRuntime s_arithmetic_operations;

// The statement's operations by name; plain_number_number says whether the
// number operation bound is the plain one given.
ZnArithmeticOperations StatementOperations(const char* number_number, const char* array_number,
                                           const char* array_array, NumberOperation plain) {
  NumberOperation bound = ZnRuntimeMethodCode<NumberOperation>(number_number);
  return {bound, ZnRuntimeMethodCode<ArrayNumberOperation>(array_number),
          ZnRuntimeMethodCode<ArrayArrayOperation>(array_array), bound != nullptr && bound == plain};
}

}  // namespace

void ZnRuntimeInitialize() {
  ZnRuntimeModulesBind(kZnRuntimeModules, kZnRuntimeModuleCount);

  s_operator_operations = {
      ZnRuntimeMethodCode<NumberOperation>("Math.Multiply"),
      ZnRuntimeMethodCode<NumberOperation>("Math.Over"),
      ZnRuntimeMethodCode<NumberOperation>("Math.Div"),
      ZnRuntimeMethodCode<NumberOperation>("Math.Mod"),
      ZnRuntimeMethodCode<NumberOperation>("Math.Add"),
      ZnRuntimeMethodCode<NumberOperation>("Math.Subtract"),
      ZnRuntimeMethodCode<NumberOperation>("Math.Wrap"),
      ZnRuntimeMethodCode<NumberOperation>("Math.Power"),
      // The comparison and array workers of the Logic and Math modules.
      ZnLogicCompareValues,
      ZnLogicCompareNumbers,
      ZnMathEvalArrayByNumber,
      ZnMathEvalArrayByArray,
      ZnLogicValuesEqual,
      // The quiet forms, set below.
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
  };
  // A quiet form stands for the operation only where the operation bound
  // is the one it is the quiet form of.
  ZnOperatorRuntime& bound = s_operator_operations;
  bound.quiet_multiply = bound.multiply == ZnMathEvalMultiplyNumberByNumber ? ZnMathTryMultiply : nullptr;
  bound.quiet_mod = bound.mod == ZnMathEvalMod ? ZnMathTryMod : nullptr;
  bound.quiet_add = bound.add == ZnMathEvalAddNumberToNumber ? ZnMathTryAdd : nullptr;
  bound.quiet_subtract = bound.subtract == ZnMathEvalSubtractNumberFromNumber ? ZnMathTrySubtract : nullptr;
  bound.quiet_divide = bound.divide == ZnMathEvalDivideNumberByNumber ? ZnMathTryDivide : nullptr;
  ZnOperatorRuntimeSet(&s_operator_operations);

  s_arithmetic_operations = {
      StatementOperations("Math.AddNumberToNumber", "Math.AddNumberToArray", "Math.AddArrayToArray",
                          ZnMathEvalAddNumberToNumber),
      StatementOperations("Math.SubtractNumberFromNumber", "Math.SubtractNumberFromArray",
                          "Math.SubtractArrayFromArray", ZnMathEvalSubtractNumberFromNumber),
      StatementOperations("Math.MultiplyNumberByNumber", "Math.MultiplyArrayByNumber", "Math.MultiplyArrayByArray",
                          ZnMathEvalMultiplyNumberByNumber),
      StatementOperations("Math.DivideNumberByNumber", "Math.DivideArrayByNumber", "Math.DivideArrayByArray",
                          ZnMathEvalDivideNumberByNumber),
  };
  ZnArithmeticRuntimeSet(&s_arithmetic_operations);

  // Url sources of chunks read through the Files module.
  ZnChunkSetUrlFetch(ZnEngineFetchUrl);

}

void ZnRuntimeFinalize() {
  // The clipboards go with the run (start-up makes them anew).
  ZnEngineDeleteClipboards();
  ZnChunkSetUrlFetch(nullptr);
  ZnOperatorRuntimeSet(nullptr);
  ZnArithmeticRuntimeSet(nullptr);
  ZnRuntimeModulesBind(nullptr, 0);
}
