// Native libraries in the manner of the Windows kernel's modules, over the
// host's dynamic loader.
#pragma once

// A loaded library; null is none.
using HMODULE = void*;

// Loads the library at the path (UTF-8). A path with "/" is opened as a
// file path (a relative one from the current folder); one without is left
// to the host's library search. Null when it does not load.
HMODULE LoadLibraryA(const char* path);
// The address of the symbol in the library; null when it has none, and for
// a null library (which would otherwise search the whole program).
void* GetProcAddress(HMODULE library, const char* name);
// Unloads the library; a null library does nothing.
bool FreeLibrary(HMODULE library);
