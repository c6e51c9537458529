// The Legacy module's method table: so far the selected button of a family.
#include "runtime/legacy_ops.h"
#include "runtime/runtime_frame.h"

namespace {

constexpr ZnMethod kLegacyMethods[] = {
    ZnMethodRow<ZnLegacyExecCompactStack>("Legacy.CompactStack"),
    ZnMethodRow<ZnLegacyEvalSelectedButton>("Legacy.SelectedButton"),
    ZnMethodRow<ZnLegacyEvalSelectedButtonOf>("Legacy.SelectedButtonOf"),
};

}  // namespace

const ZnRuntimeModule kZnLegacyModule = {
    "Legacy", kLegacyMethods, sizeof kLegacyMethods / sizeof kLegacyMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};
