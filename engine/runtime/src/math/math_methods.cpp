// The Math module's method table. The operators have records of their own
// ("Math.Add" for "+") beside those of the commands ("Math.AddNumberToNumber"
// for "add"); both name the same implementation.
#include "runtime/math_array_ops.h"
#include "runtime/math_ops.h"
#include "runtime/runtime_frame.h"
#include "runtime/type_tests.h"

namespace {

constexpr ZnMethod kMathMethods[] = {
    ZnMethodRow<ZnMathEvalAddNumberToNumber>("Math.Add"),
    ZnMethodRow<ZnMathEvalAddArrayToArray>("Math.AddArrayToArray"),
    ZnMethodRow<ZnMathEvalAddNumberToArray>("Math.AddNumberToArray"),
    ZnMethodRow<ZnMathEvalAddNumberToNumber>("Math.AddNumberToNumber"),
    ZnMethodRow<ZnMathEvalBitwiseAnd>("Math.BitwiseAnd"),
    ZnMethodRow<ZnMathEvalBitwiseNot>("Math.BitwiseNot"),
    ZnMethodRow<ZnMathEvalBitwiseOr>("Math.BitwiseOr"),
    ZnMethodRow<ZnMathEvalBitwiseXor>("Math.BitwiseXor"),
    ZnMethodRow<ZnMathEvalDiv>("Math.Div"),
    ZnMethodRow<ZnMathEvalDivArrayByArray>("Math.DivArrayByArray"),
    ZnMethodRow<ZnMathEvalDivArrayByNumber>("Math.DivArrayByNumber"),
    ZnMethodRow<ZnMathEvalDivideArrayByArray>("Math.DivideArrayByArray"),
    ZnMethodRow<ZnMathEvalDivideArrayByNumber>("Math.DivideArrayByNumber"),
    ZnMethodRow<ZnMathEvalDivideNumberByNumber>("Math.DivideNumberByNumber"),
    ZnMethodRow<ZnMathEvalIsANumber>("Math.IsANumber"),
    ZnMethodRow<ZnMathEvalIsAnInteger>("Math.IsAnInteger"),
    ZnMethodRow<ZnMathEvalIsNotANumber>("Math.IsNotANumber"),
    ZnMethodRow<ZnMathEvalIsNotAnInteger>("Math.IsNotAnInteger"),
    ZnMethodRow<ZnMathEvalMod>("Math.Mod"),
    ZnMethodRow<ZnMathEvalModArrayByArray>("Math.ModArrayByArray"),
    ZnMethodRow<ZnMathEvalModArrayByNumber>("Math.ModArrayByNumber"),
    ZnMethodRow<ZnMathEvalMultiplyNumberByNumber>("Math.Multiply"),
    ZnMethodRow<ZnMathEvalMultiplyArrayByArray>("Math.MultiplyArrayByArray"),
    ZnMethodRow<ZnMathEvalMultiplyArrayByNumber>("Math.MultiplyArrayByNumber"),
    ZnMethodRow<ZnMathEvalMultiplyNumberByNumber>("Math.MultiplyNumberByNumber"),
    ZnMethodRow<ZnMathEvalDivideNumberByNumber>("Math.Over"),
    ZnMethodRow<ZnMathEvalPower>("Math.Power"),
    ZnMethodRow<ZnMathEvalSubtractNumberFromNumber>("Math.Subtract"),
    ZnMethodRow<ZnMathEvalSubtractArrayFromArray>("Math.SubtractArrayFromArray"),
    ZnMethodRow<ZnMathEvalSubtractNumberFromArray>("Math.SubtractNumberFromArray"),
    ZnMethodRow<ZnMathEvalSubtractNumberFromNumber>("Math.SubtractNumberFromNumber"),
    ZnMethodRow<ZnMathEvalWrap>("Math.Wrap"),
    ZnMethodRow<ZnMathEvalWrapArrayByArray>("Math.WrapArrayByArray"),
    ZnMethodRow<ZnMathEvalWrapArrayByNumber>("Math.WrapArrayByNumber"),
};

}  // namespace

const ZnRuntimeModule kZnMathModule = {
    "Math", kMathMethods, sizeof kMathMethods / sizeof kMathMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};
