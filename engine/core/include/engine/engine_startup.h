// Engine start-up and shutdown: initialisation with the command-line
// switches, the arguments and the environment, the global objects, and the
// shutdown that tears them down in order and gives the exit code.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// Runs on the initialisation fiber. argv holds argc string values (argument 0
// is the program's path); envp is a null-terminated array of "name=value"
// strings, or null. False when start-up fails (the message, if any, has been
// written; the failure report follows).
bool ZnEngineInitialize(int32_t argc, const ZnStringRef* argv, const ZnStringRef* envp);

// Makes the next numbered dollar global ("$0", "$1", ...) with the argument
// and keeps the argument as a candidate stack to open.
bool ZnEngineAddArgument(ZnStringRef argument);

// Creates the global objects and runs the mode's start-up.
bool ZnEngineOpenGlobals(int32_t argc, const ZnStringRef* argv, const ZnStringRef* envp);

// Builds Znenvironment and the dollar globals of the environment.
bool ZnEngineImportEnvironment(const ZnStringRef* envp);
bool ZnEngineDefineEnvironmentVariable(ZnStringRef name, ZnArrayRef env, ZnStringRef value, bool make_global);

// Whether the script lexer reads the whole text as one token.
bool ZnUtilIsSingleToken(ZnStringRef text);

// Tears the engine down and returns the exit code the quit command stored.
int32_t ZnEngineShutdown();

// Releases every string and object global (the last step of shutdown).
void ZnEngineReleaseGlobalsForShutdown();

// After a failed start-up: releases what start-up made so far (the process
// then ends with -1).
void ZnEngineReleaseAfterFailedStartup();
