// Waits for the extension-language VM and its standard modules.
#include "extension_modules_standin.h"

bool ZnModulesInitializeStandIn() { return true; }
void ZnModulesFinalizeStandIn() {}
bool ZnScriptInitializeStandIn() { return true; }
void ZnScriptFinalizeStandIn() {}
