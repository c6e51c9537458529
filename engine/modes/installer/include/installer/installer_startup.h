// The installer's start-up (ZnDispatch::StartInstaller, objects/dispatch.h)
// and the hooks around it that the process entry and start-up ask of the
// mode.
#pragma once

#include "foundation/api.h"

// Installs the installer as the engine's mode (its hooks, with its start-up
// that opens the project), the "_internal" verbs and the handlers of the
// signals that stop the process: the program calls it once, before the
// engine starts. Finalize takes the mode and the verbs out again.
void ZnInstallerInitialize();
void ZnInstallerFinalize();
// The process entry's report of a failed start-up: "Initialization Error"
// and the result's text, or "unknown reason" when the result holds none.
bool ZnModeGetStartupErrorReport(ZnStringRef* r_title, ZnStringRef* r_message);
// The current folder as a native C string (allocated; the caller frees it
// with ZnMemoryDeallocate), none when it is empty or cannot be converted.
char* ZnModeGetCurrentFolderCString();
