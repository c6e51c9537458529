// The machine's start and stop. (The script library has a start of the
// same name with C++ linkage: a file includes one or the other.)
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "vm/module.h"

// Start-up: reads the embedded modules, builds "__builtin__", makes the
// error types and clears the library resolver. False ends the process.
ZN_API bool ZnScriptInitialize();
ZN_API void ZnScriptFinalize();

// The program's embedded modules and their count.
ZN_API const ZnScriptEmbeddedModule* ZnScriptGetEmbeddedModules(uint32_t* r_count);
