// Waits for the installer mode.
// Stands in for installer mode until it exists: the questions start-up asks
// of the mode, the start-up failure texts and the mode's start-up, which
// opens the embedded project (here nothing: the status tests choose).
#pragma once

#include <cstdint>

#include "foundation/api.h"

void ZnModeAttachConsoleStandIn();
void ZnModeStartupHookStandIn();
inline bool ZnModeShouldImportArgumentGlobalsStandIn() { return true; }
inline bool ZnModeShouldSetCommandArgumentsStandIn() { return true; }
inline bool ZnModeShouldImportEnvironmentStandIn() { return true; }
inline bool ZnModeShouldOpenCommandLineStacksStandIn() { return false; }
inline bool ZnModeHasUserInterfaceStandIn() { return true; }
inline void ZnModeShutdownHookStandIn() {}
// "Initialization Error", and the result variable's value when it is a
// string, else "unknown reason".
bool ZnModeGetStartupErrorStandIn(ZnStringRef* r_title, ZnStringRef* r_message);
// The mode's start-up (ZnDispatch::Startup): 0 on success.
int32_t ZnDispatchStartupStandIn();
// The status the next start-ups answer (tests).
extern int32_t Znmodestartupstatusstandin;
