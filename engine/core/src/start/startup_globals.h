// The script globals that start-up makes: the numbered arguments ("$0" to
// "$n"), their count ("$#") and the environment's "$NAME" globals.
#pragma once

#include "foundation/api.h"

// Stores the value in the global of that name, made when missing: in the
// script library's globals once the libraries above the engine are there,
// else in the engine's own chain.
bool ZnEngineSetStartupGlobal(ZnNameRef name, ZnValueRef value);
// Whether a global exists yet, where the globals are kept.
bool ZnEngineStartupGlobalsExist();
