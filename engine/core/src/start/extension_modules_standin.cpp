// Stand-in for the extension-language VM; see standins_extension.h.
#include "standins_extension.h"

bool ZnModulesInitializeStandIn() { return true; }
void ZnModulesFinalizeStandIn() {}
bool ZnScriptInitializeStandIn() { return true; }
void ZnScriptFinalizeStandIn() {}
