// The Arrays module's method table.
#include "runtime/runtime_frame.h"
#include "runtime/type_tests.h"

namespace {

constexpr ZnMethod kArraysMethods[] = {
    ZnMethodRow<ZnArraysEvalIsAmongTheKeysOf>("Arrays.IsAmongTheKeysOf"),
    ZnMethodRow<ZnArraysEvalIsAnArray>("Arrays.IsAnArray"),
    ZnMethodRow<ZnArraysEvalIsNotAmongTheKeysOf>("Arrays.IsNotAmongTheKeysOf"),
    ZnMethodRow<ZnArraysEvalIsNotAnArray>("Arrays.IsNotAnArray"),
};

}  // namespace

const ZnRuntimeModule kZnArraysModule = {
    "Arrays", kArraysMethods, sizeof kArraysMethods / sizeof kArraysMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};
