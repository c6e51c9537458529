// Waits for the installer mode.
// Stands in for installer mode until the engine core asks it through hooks:
// the questions start-up asks of the mode, and the mode's start-up, which
// the libraries above bring (without them nothing: the status tests choose).
// The start-up failure report comes through the library hooks.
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
// The mode's start-up (ZnDispatch::Startup): 0 on success.
int32_t ZnDispatchStartupStandIn();
// The status the next start-ups answer (tests).
extern int32_t Znmodestartupstatusstandin;
