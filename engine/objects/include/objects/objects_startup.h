// Start-up and shutdown of the object model: it installs the deletion pools
// into the engine core and its side of handler calls into the script
// library and the array forms of arrayEncode into the runtime library,
// registers the classes a stack reads its children through, and takes them
// out again. The pools themselves are made by
// engine start-up through the installed hooks (or ZnDeletionPoolsInitialize
// when no engine start-up runs).
//
// At the end of engine start-up the object model makes its engine objects
// (the stack and card lists and the dispatcher) and runs the mode's start-up,
// which opens the project (none: nothing opens). Engine shutdown deletes
// them again.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// The mode's start-up: 0 on success, 2 on failure with the text in the
// result.
using ZnObjectsModeStartup = int32_t (*)();
// The mode's report of a failed start-up (title and message).
using ZnObjectsStartupErrorReport = bool (*)(ZnStringRef* r_title, ZnStringRef* r_message);

// The mode's part of engine shutdown, before the dispatcher goes.
using ZnObjectsModeShutdown = void (*)();

void ZnObjectsInitialize(ZnObjectsModeStartup mode_startup = nullptr,
                         ZnObjectsStartupErrorReport startup_error_report = nullptr,
                         ZnObjectsModeShutdown mode_shutdown = nullptr);
void ZnObjectsFinalize();
