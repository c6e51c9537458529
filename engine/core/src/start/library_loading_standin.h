// Waits for the stacks, the engine globals and the system services.
// What library loading reads of them.
#pragma once

#include "foundation/api.h"

// Stands in, until the stacks library, the engine globals and the system
// services exist, for what library loading reads of them: the dispatcher's
// table of library names (ZnDispatch::MapLibraryName, here one entry), the
// engine path ("Znenginepath") and the system services' library
// operations (ZnSLibraryLoad, ZnSLibraryResolveSymbol, ZnSLibraryUnload,
// over dlopen, dlsym and dlclose).
struct ZnLibraryGlobalsStandIn {
  // The one mapping of the dispatcher's table (both retained; null: none).
  ZnStringRef mapped_name = nullptr;
  ZnStringRef mapped_path = nullptr;
  // The engine's own path in engine form (retained; null: not known).
  ZnStringRef engine_path = nullptr;
};

extern ZnLibraryGlobalsStandIn ZnEngineGlobalsForLibraries;

// Releases what the stand-in holds and goes back to no mapping and no
// engine path.
void ZnLibraryGlobalsStandInReset();
// ZnDispatch::MapLibraryName: the mapped path (retained) when the name
// equals the mapped name and the path is not empty; else false.
bool ZnDispatchMapLibraryNameStandIn(ZnStringRef name, ZnStringRef* r_path);
// ZnSLibraryLoad: dlopen of the path's native (UTF-8) form; null when the
// path has no native form or the system cannot load it.
void* ZnSLibraryLoadStandIn(ZnStringRef path);
void* ZnSLibraryResolveSymbolStandIn(void* library, const char* name);
void ZnSLibraryUnloadStandIn(void* library);
