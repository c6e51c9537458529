// The Interface module's method table: the sort of a container, the marks
// of cards, relayering, the geometry of objects and the screen questions.
#include "runtime/interface_globals.h"
#include "runtime/interface_objects.h"
#include "runtime/interface_sort.h"
#include "runtime/runtime_frame.h"

namespace {

constexpr ZnMethod kInterfaceMethods[] = {
    ZnMethodRow<ZnInterfaceEvalControlAtLoc>("Interface.ControlAtLoc"),
    ZnMethodRow<ZnInterfaceEvalControlAtScreenLoc>("Interface.ControlAtScreenLoc"),
    ZnMethodRow<ZnInterfaceEvalIntersect>("Interface.Intersect"),
    ZnMethodRow<ZnInterfaceEvalIntersectWithThreshold>("Interface.IntersectWithThreshold"),
    ZnMethodRow<ZnInterfaceGetLockScreen>("Interface.LockScreen"),
    ZnMethodRow<ZnInterfaceSetLockScreen>("Interface.LockScreen"),
    ZnMethodRow<ZnInterfaceExecMarkAllCards>("Interface.MarkAllCards"),
    ZnMethodRow<ZnInterfaceExecMarkCard>("Interface.MarkCard"),
    ZnMethodRow<ZnInterfaceExecMarkCardsWhere>("Interface.MarkCardsWhere"),
    ZnMethodRow<ZnInterfaceEvalMouse>("Interface.Mouse"),
    ZnMethodRow<ZnInterfaceGetNavigationArrows>("Interface.NavigationArrows"),
    ZnMethodRow<ZnInterfaceSetNavigationArrows>("Interface.NavigationArrows"),
    ZnMethodRow<ZnInterfaceEvalOwner>("Interface.Owner"),
    ZnMethodRow<ZnInterfaceExecRelayer>("Interface.Relayer"),
    ZnMethodRow<ZnInterfaceExecRelayerRelativeToControl>("Interface.RelayerRelativeToControl"),
    ZnMethodRow<ZnInterfaceExecRelayerToLayer>("Interface.RelayerToLayer"),
    ZnMethodRow<ZnInterfaceEvalScreenRect>("Interface.ScreenRect"),
    ZnMethodRow<ZnInterfaceEvalSelectedChunkOf>("Interface.SelectedChunkOf"),
    ZnMethodRow<ZnInterfaceEvalSelectedChunkOfObject>("Interface.SelectedChunkOfObject"),
    ZnMethodRow<ZnInterfaceEvalSelectedLineOf>("Interface.SelectedLineOf"),
    ZnMethodRow<ZnInterfaceEvalSelectedLineOfObject>("Interface.SelectedLineOfObject"),
    ZnMethodRow<ZnInterfaceEvalSelectedLoc>("Interface.SelectedLoc"),
    ZnMethodRow<ZnInterfaceEvalSelectedLocOf>("Interface.SelectedLocOf"),
    ZnMethodRow<ZnInterfaceEvalSelectedTextOf>("Interface.SelectedTextOf"),
    ZnMethodRow<ZnInterfaceEvalSelectedTextOfObject>("Interface.SelectedTextOfObject"),
    ZnMethodRow<ZnInterfaceExecSortContainer>("Interface.SortContainer"),
    ZnMethodRow<ZnInterfaceExecSortField>("Interface.SortField"),
    ZnMethodRow<ZnInterfaceEvalThereIsAnObject>("Interface.ThereIsAnObject"),
    ZnMethodRow<ZnInterfaceEvalThereIsNotAnObject>("Interface.ThereIsNotAnObject"),
    ZnMethodRow<ZnInterfaceEvalTopStack>("Interface.TopStack"),
    ZnMethodRow<ZnInterfaceEvalTopStackOf>("Interface.TopStackOf"),
    ZnMethodRow<ZnInterfaceExecUnmarkAllCards>("Interface.UnmarkAllCards"),
    ZnMethodRow<ZnInterfaceExecUnmarkCard>("Interface.UnmarkCard"),
    ZnMethodRow<ZnInterfaceExecUnmarkCardsWhere>("Interface.UnmarkCardsWhere"),
    ZnMethodRow<ZnInterfaceEvalWithin>("Interface.Within"),
};

}  // namespace

const ZnRuntimeModule kZnInterfaceModule = {
    "Interface", kInterfaceMethods, sizeof kInterfaceMethods / sizeof kInterfaceMethods[0], nullptr, 0, nullptr, 0,
    nullptr, 0,
};
