// The object model's printing hooks (engine/printer.h), installed at its
// start.
#pragma once

void ZnObjectsInstallPrintingHooks();
void ZnObjectsRemovePrintingHooks();
