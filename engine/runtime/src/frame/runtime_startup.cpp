// Start-up of the runtime library.
#include "runtime/runtime_startup.h"

#include "runtime/logic_ops.h"
#include "runtime/math_array_ops.h"
#include "runtime/math_ops.h"
#include "script/arithmetic_runtime.h"
#include "script/operator_runtime.h"

namespace {

constexpr ZnOperatorRuntime kZnOperatorOperations = {
    ZnMathEvalMultiplyNumberByNumber,
    ZnMathEvalDivideNumberByNumber,
    ZnMathEvalDiv,
    ZnMathEvalMod,
    ZnMathEvalAddNumberToNumber,
    ZnMathEvalSubtractNumberFromNumber,
    ZnMathEvalWrap,
    ZnMathEvalPower,
    ZnLogicCompareValues,
    ZnLogicCompareNumbers,
    ZnMathEvalArrayByNumber,
    ZnMathEvalArrayByArray,
};

// What add, subtract, multiply and divide compute with.
constexpr ZnArithmeticRuntime kZnArithmeticOperations = {
    {ZnMathEvalAddNumberToNumber, ZnMathEvalAddNumberToArray, ZnMathEvalAddArrayToArray},
    {ZnMathEvalSubtractNumberFromNumber, ZnMathEvalSubtractNumberFromArray, ZnMathEvalSubtractArrayFromArray},
    {ZnMathEvalMultiplyNumberByNumber, ZnMathEvalMultiplyArrayByNumber, ZnMathEvalMultiplyArrayByArray},
    {ZnMathEvalDivideNumberByNumber, ZnMathEvalDivideArrayByNumber, ZnMathEvalDivideArrayByArray},
};

}  // namespace

void ZnRuntimeInitialize() {
  ZnOperatorRuntimeSet(&kZnOperatorOperations);
  ZnArithmeticRuntimeSet(&kZnArithmeticOperations);
}

void ZnRuntimeFinalize() {
  ZnOperatorRuntimeSet(nullptr);
  ZnArithmeticRuntimeSet(nullptr);
}
