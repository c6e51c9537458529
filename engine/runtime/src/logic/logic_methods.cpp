// The Logic module's method table.
#include "runtime/logic_ops.h"
#include "runtime/runtime_frame.h"

namespace {

// Rows are in name order, so put a new one in its sorted place. The names do not always follow the
// functions: Logic.IsEqualTo runs ZnLogicEvalEquals.
constexpr ZnMethod kLogicMethods[] = {
    ZnMethodRow<ZnLogicEvalAnd>("Logic.And"),
    ZnMethodRow<ZnLogicEvalIsABoolean>("Logic.IsABoolean"),
    ZnMethodRow<ZnLogicEvalEquals>("Logic.IsEqualTo"),
    ZnMethodRow<ZnLogicEvalGreaterThan>("Logic.IsGreaterThan"),
    ZnMethodRow<ZnLogicEvalGreaterThanOrEqual>("Logic.IsGreaterThanOrEqualTo"),
    ZnMethodRow<ZnLogicEvalLessThan>("Logic.IsLessThan"),
    ZnMethodRow<ZnLogicEvalLessThanOrEqual>("Logic.IsLessThanOrEqualTo"),
    ZnMethodRow<ZnLogicEvalIsNotABoolean>("Logic.IsNotABoolean"),
    ZnMethodRow<ZnLogicEvalNotEquals>("Logic.IsNotEqualTo"),
    ZnMethodRow<ZnLogicEvalNegation>("Logic.Not"),
    ZnMethodRow<ZnLogicEvalOr>("Logic.Or"),
};

}  // namespace

// The row count is computed from the table, so adding a row needs no change here. The remaining
// tables are null with a count of zero.
const ZnRuntimeModule kZnLogicModule = {
    "Logic", kLogicMethods, sizeof kLogicMethods / sizeof kLogicMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};
