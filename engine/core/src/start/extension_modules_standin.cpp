// Stand-in for the extension-language VM; see standins_extension.h.
#include "extension_modules_standin.h"

bool ZnModulesInitializeStandIn() { return true; }
void ZnModulesFinalizeStandIn() {}
bool ZnScriptInitializeStandIn() { return true; }
void ZnScriptFinalizeStandIn() {}
