// The object model's navigation as the script library holds it.
#include "script/navigation_interface.h"

namespace {

ZnNavigation* g_navigation = nullptr;

}  // namespace

void ZnScriptSetNavigation(ZnNavigation* navigation) { g_navigation = navigation; }

ZnNavigation* ZnScriptGetNavigation() { return g_navigation; }
