// Loading native libraries by name, with a second try next to the engine,
// and finding their symbols.
//
// A library handle is the system's module handle (an opaque pointer); null
// means no library. Failing to find a library or a symbol leaves nothing
// pending (only running out of memory does): it is an ordinary outcome that
// callers test for.
#pragma once

#include "foundation/api.h"

// Loads the library: the dispatcher's table of library names may map the
// name to a path, else the name itself is the path. A path without "/" is
// left to the system's library search; any other is taken as a file path
// (a relative one from the current folder). When that fails and the path
// does not begin with "/", the library is looked for in the engine's
// folder: everything of the engine path before its last "/" (the whole
// path when it has none), "/" and the path. Null when neither loads.
void* ZnUtilLoadLibrary(ZnStringRef name);
// The same for a native C string.
void* ZnUtilLoadLibraryCString(const char* name);
// The address of the symbol in a loaded library; null when there is none
// (or no library).
void* ZnUtilLibrarySymbol(void* library, const char* name);
// Unloads a library that ZnUtilLoadLibrary loaded (null: nothing).
void ZnUtilUnloadLibrary(void* library);
