// The Legacy module's method table: compacting, the HyperCard import
// and the selected button of a family (sorted by name).
#include "runtime/legacy_hc_import.h"
#include "runtime/legacy_ops.h"
#include "runtime/runtime_frame.h"

namespace {

constexpr ZnMethod kLegacyMethods[] = {
    ZnMethodRow<ZnLegacyExecCompactStack>("Legacy.CompactStack"),
    ZnMethodRow<ZnLegacyGetHcImportStat>("Legacy.HcImportStat"),
    ZnMethodRow<ZnLegacySetHcImportStat>("Legacy.HcImportStat"),
    ZnMethodRow<ZnLegacyExecImportHypercardStack>("Legacy.ImportHypercardStack"),
    ZnMethodRow<ZnLegacyEvalSelectedButton>("Legacy.SelectedButton"),
    ZnMethodRow<ZnLegacyEvalSelectedButtonOf>("Legacy.SelectedButtonOf"),
};

}  // namespace

const ZnRuntimeModule kZnLegacyModule = {
    "Legacy", kLegacyMethods, sizeof kLegacyMethods / sizeof kLegacyMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};
