// Native libraries over dlopen, dlsym and dlclose.
#include "winapi/libraries.h"

#include <dlfcn.h>

// Rejects null arguments and an empty path before they reach the dynamic loader, where a null path
// would mean the main program itself.
HMODULE LoadLibraryA(const char* path) {
  if (path == nullptr || path[0] == '\0') return nullptr;
  return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void* GetProcAddress(HMODULE library, const char* name) {
  if (library == nullptr || name == nullptr) return nullptr;
  return dlsym(library, name);
}

bool FreeLibrary(HMODULE library) { return library != nullptr && dlclose(library) == 0; }
