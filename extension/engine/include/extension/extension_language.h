// The extension language in the program: installs the machine's start and
// stop into the engine core's extension hooks, the engine module among the
// standard modules, the load and unload operations of the script
// statements, and the handler index at the end of the message path.
#pragma once

void ZnExtensionLanguageInstall();
void ZnExtensionLanguageRemove();
