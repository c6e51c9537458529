// The Math module's method table. The operators have records of their own
// ("Math.Add" for "+") beside those of the commands ("Math.AddNumberToNumber"
// for "add"); both name the same implementation. "Math.RandomSeed" has a
// get and a set row.
#include "runtime/math_array_ops.h"
#include "runtime/math_ops.h"
#include "runtime/math_statistics.h"
#include "runtime/runtime_frame.h"
#include "runtime/type_tests.h"

namespace {

// Binds each script-visible name to its implementation at compile time, through the template
// argument, so a misspelled function fails to build while a misspelled name does not. The rows run
// in byte order of their names, capitals before small letters: "Math.IsANumber" precedes
// "Math.IsAnInteger" because 'N' sorts before 'n'. A name alone does not identify a row: the two
// "Math.RandomSeed" rows differ only in their function. Addition, subtraction, multiplication and
// division have an extra operator row, with "Math.Over" for division, while div, mod and wrap use
// one scalar row for both uses.
constexpr ZnMethod kMathMethods[] = {
    ZnMethodRow<ZnMathEvalAbs>("Math.Abs"),
    ZnMethodRow<ZnMathEvalAcos>("Math.Acos"),
    ZnMethodRow<ZnMathEvalAddNumberToNumber>("Math.Add"),
    ZnMethodRow<ZnMathEvalAddArrayToArray>("Math.AddArrayToArray"),
    ZnMethodRow<ZnMathEvalAddNumberToArray>("Math.AddNumberToArray"),
    ZnMethodRow<ZnMathEvalAddNumberToNumber>("Math.AddNumberToNumber"),
    ZnMethodRow<ZnMathEvalAnnuity>("Math.Annuity"),
    ZnMethodRow<ZnMathEvalArithmeticMean>("Math.ArithmeticMean"),
    ZnMethodRow<ZnMathEvalAsin>("Math.Asin"),
    ZnMethodRow<ZnMathEvalAtan>("Math.Atan"),
    ZnMethodRow<ZnMathEvalAtan2>("Math.Atan2"),
    ZnMethodRow<ZnMathEvalAverageDeviation>("Math.AverageDeviation"),
    ZnMethodRow<ZnMathEvalBaseConvert>("Math.BaseConvert"),
    ZnMethodRow<ZnMathEvalBitwiseAnd>("Math.BitwiseAnd"),
    ZnMethodRow<ZnMathEvalBitwiseNot>("Math.BitwiseNot"),
    ZnMethodRow<ZnMathEvalBitwiseOr>("Math.BitwiseOr"),
    ZnMethodRow<ZnMathEvalBitwiseXor>("Math.BitwiseXor"),
    ZnMethodRow<ZnMathEvalCeil>("Math.Ceil"),
    ZnMethodRow<ZnMathEvalCompound>("Math.Compound"),
    ZnMethodRow<ZnMathEvalCos>("Math.Cos"),
    ZnMethodRow<ZnMathEvalDiv>("Math.Div"),
    ZnMethodRow<ZnMathEvalDivArrayByArray>("Math.DivArrayByArray"),
    ZnMethodRow<ZnMathEvalDivArrayByNumber>("Math.DivArrayByNumber"),
    ZnMethodRow<ZnMathEvalDivideArrayByArray>("Math.DivideArrayByArray"),
    ZnMethodRow<ZnMathEvalDivideArrayByNumber>("Math.DivideArrayByNumber"),
    ZnMethodRow<ZnMathEvalDivideNumberByNumber>("Math.DivideNumberByNumber"),
    ZnMethodRow<ZnMathEvalExp>("Math.Exp"),
    ZnMethodRow<ZnMathEvalExp1>("Math.Exp1"),
    ZnMethodRow<ZnMathEvalExp10>("Math.Exp10"),
    ZnMethodRow<ZnMathEvalExp2>("Math.Exp2"),
    ZnMethodRow<ZnMathEvalFloor>("Math.Floor"),
    ZnMethodRow<ZnMathEvalGeometricMean>("Math.GeometricMean"),
    ZnMethodRow<ZnMathEvalHarmonicMean>("Math.HarmonicMean"),
    ZnMethodRow<ZnMathEvalIsANumber>("Math.IsANumber"),
    ZnMethodRow<ZnMathEvalIsAnInteger>("Math.IsAnInteger"),
    ZnMethodRow<ZnMathEvalIsNotANumber>("Math.IsNotANumber"),
    ZnMethodRow<ZnMathEvalIsNotAnInteger>("Math.IsNotAnInteger"),
    ZnMethodRow<ZnMathEvalLn>("Math.Ln"),
    ZnMethodRow<ZnMathEvalLn1>("Math.Ln1"),
    ZnMethodRow<ZnMathEvalLog10>("Math.Log10"),
    ZnMethodRow<ZnMathEvalLog2>("Math.Log2"),
    ZnMethodRow<ZnMathEvalMax>("Math.Max"),
    ZnMethodRow<ZnMathEvalMedian>("Math.Median"),
    ZnMethodRow<ZnMathEvalMin>("Math.Min"),
    ZnMethodRow<ZnMathEvalMod>("Math.Mod"),
    ZnMethodRow<ZnMathEvalModArrayByArray>("Math.ModArrayByArray"),
    ZnMethodRow<ZnMathEvalModArrayByNumber>("Math.ModArrayByNumber"),
    ZnMethodRow<ZnMathEvalMultiplyNumberByNumber>("Math.Multiply"),
    ZnMethodRow<ZnMathEvalMultiplyArrayByArray>("Math.MultiplyArrayByArray"),
    ZnMethodRow<ZnMathEvalMultiplyArrayByNumber>("Math.MultiplyArrayByNumber"),
    ZnMethodRow<ZnMathEvalMultiplyNumberByNumber>("Math.MultiplyNumberByNumber"),
    ZnMethodRow<ZnMathEvalDivideNumberByNumber>("Math.Over"),
    ZnMethodRow<ZnMathEvalPopulationStdDev>("Math.PopulationStdDev"),
    ZnMethodRow<ZnMathEvalPopulationVariance>("Math.PopulationVariance"),
    ZnMethodRow<ZnMathEvalPower>("Math.Power"),
    ZnMethodRow<ZnMathEvalRandom>("Math.Random"),
    ZnMethodRow<ZnMathGetRandomSeed>("Math.RandomSeed"),
    ZnMethodRow<ZnMathSetRandomSeed>("Math.RandomSeed"),
    ZnMethodRow<ZnMathEvalRound>("Math.Round"),
    ZnMethodRow<ZnMathEvalRoundToPrecision>("Math.RoundToPrecision"),
    ZnMethodRow<ZnMathEvalSampleStdDev>("Math.SampleStdDev"),
    ZnMethodRow<ZnMathEvalSampleVariance>("Math.SampleVariance"),
    ZnMethodRow<ZnMathEvalSin>("Math.Sin"),
    ZnMethodRow<ZnMathEvalSqrt>("Math.Sqrt"),
    ZnMethodRow<ZnMathEvalStatRound>("Math.StatRound"),
    ZnMethodRow<ZnMathEvalStatRoundToPrecision>("Math.StatRoundToPrecision"),
    ZnMethodRow<ZnMathEvalSubtractNumberFromNumber>("Math.Subtract"),
    ZnMethodRow<ZnMathEvalSubtractArrayFromArray>("Math.SubtractArrayFromArray"),
    ZnMethodRow<ZnMathEvalSubtractNumberFromArray>("Math.SubtractNumberFromArray"),
    ZnMethodRow<ZnMathEvalSubtractNumberFromNumber>("Math.SubtractNumberFromNumber"),
    ZnMethodRow<ZnMathEvalSum>("Math.Sum"),
    ZnMethodRow<ZnMathEvalTan>("Math.Tan"),
    ZnMethodRow<ZnMathEvalTrunc>("Math.Trunc"),
    ZnMethodRow<ZnMathEvalWrap>("Math.Wrap"),
    ZnMethodRow<ZnMathEvalWrapArrayByArray>("Math.WrapArrayByArray"),
    ZnMethodRow<ZnMathEvalWrapArrayByNumber>("Math.WrapArrayByNumber"),
};

}  // namespace

// The record through which the table is reached from outside, since kMathMethods itself is local
// to this source. The row count is computed from the array's size, so adding or removing a row
// needs no change here. The three null and 0 pairs that follow are tables this module leaves
// empty. Both objects have static storage, so the stored pointer stays valid for the whole run. A
// const object at namespace scope is local to its source unless an earlier declaration says
// extern, so the included headers must declare it for other sources to link against it.
const ZnRuntimeModule kZnMathModule = {
    "Math", kMathMethods, sizeof kMathMethods / sizeof kMathMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};
