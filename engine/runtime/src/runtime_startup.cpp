// Start-up of the runtime library.
#include "runtime/runtime_startup.h"

#include "runtime/logic_ops.h"
#include "runtime/math_array_ops.h"
#include "runtime/math_ops.h"
#include "script/operator_runtime.h"

namespace {

// Connects the script operators to the runtime's arithmetic and comparison functions through one
// table. The entries are positional and must follow the member order of ZnOperatorRuntime;
// swapping two functions of the same signature would still compile.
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
    ZnMathEvalArrayByNumber,
    ZnMathEvalArrayByArray,
};

}  // namespace

// Only the address is handed over, which stays valid because the table has static storage.
void ZnRuntimeInitialize() { ZnOperatorRuntimeSet(&kZnOperatorOperations); }

void ZnRuntimeFinalize() { ZnOperatorRuntimeSet(nullptr); }
