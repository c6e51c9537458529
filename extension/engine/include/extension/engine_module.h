// The engine module: what extension code reaches of the script side of
// the engine (script objects, their properties and messages, script text,
// a log that scripts watch, the run loop). Its natives are found by name.
#pragma once

#include "foundation/api.h"

// The module's start and stop, called among the standard modules'.
bool ZnEngineModuleInitialize();
void ZnEngineModuleFinalize();

// The script-access lock: while above 0 (a widget handler running without
// a script context) scripts cannot be reached.
extern uint32_t Znscriptaccesslockdepth;

ZN_API ZnTypeInfoRef ZnEngineScriptObjectTypeInfo();
