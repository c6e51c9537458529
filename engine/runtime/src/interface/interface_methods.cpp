// The Interface module's method table: so far the sort of a container.
#include "runtime/interface_sort.h"
#include "runtime/runtime_frame.h"

namespace {

constexpr ZnMethod kInterfaceMethods[] = {
    ZnMethodRow<ZnInterfaceExecSortContainer>("Interface.SortContainer"),
};

}  // namespace

const ZnRuntimeModule kZnInterfaceModule = {
    "Interface", kInterfaceMethods, sizeof kInterfaceMethods / sizeof kInterfaceMethods[0], nullptr, 0, nullptr, 0,
    nullptr, 0,
};
