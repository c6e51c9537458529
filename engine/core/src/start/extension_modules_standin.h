// Waits for the extension-language VM and its standard modules.
// Stands in for the extension-language VM and its standard modules until
// they exist: the two start and stop pairs the process entry calls.
#pragma once

bool ZnModulesInitializeStandIn();
void ZnModulesFinalizeStandIn();
bool ZnScriptInitializeStandIn();
void ZnScriptFinalizeStandIn();
