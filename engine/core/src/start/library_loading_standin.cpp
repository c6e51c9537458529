// Waits for the stacks, the engine globals and the system services.
// What library loading reads of them.
#include "library_loading_standin.h"

#include <dlfcn.h>

#include <cstring>

#include "foundation/string.h"
#include "foundation/string_compare.h"
#include "foundation/string_convert.h"
#include "foundation/value.h"

constinit ZnLibraryGlobalsStandIn ZnEngineGlobalsForLibraries;

void ZnLibraryGlobalsStandInReset() {
  ZnValueRelease(ZnEngineGlobalsForLibraries.mapped_name);
  ZnValueRelease(ZnEngineGlobalsForLibraries.mapped_path);
  ZnValueRelease(ZnEngineGlobalsForLibraries.engine_path);
  ZnEngineGlobalsForLibraries = ZnLibraryGlobalsStandIn{};
}

bool ZnDispatchMapLibraryNameStandIn(ZnStringRef name, ZnStringRef* r_path) {
  const ZnLibraryGlobalsStandIn& globals = ZnEngineGlobalsForLibraries;
  if (globals.mapped_name == nullptr || globals.mapped_path == nullptr) return false;
  if (ZnStringIsEmpty(globals.mapped_path)) return false;
  if (!ZnStringIsEqualTo(name, globals.mapped_name, kZnStringOptionExact)) return false;
  *r_path = ZnValueRetain(globals.mapped_path);
  return true;
}

void* ZnSLibraryLoadStandIn(ZnStringRef path) {
  if (path == nullptr || ZnStringIsEmpty(path)) return nullptr;
  char* native = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToUTF8(path, &native, &count)) return nullptr;
  void* library = nullptr;
  // A zero byte would end the path early: such a path names no file. A
  // path with "/" is opened as a file path (dlopen takes a relative one from
  // the current folder, as resolving it would); one without is left to the
  // system's library search.
  if (std::memchr(native, 0, count) == nullptr) library = dlopen(native, RTLD_NOW | RTLD_LOCAL);
  ZnMemoryDeallocate(native);
  return library;
}

void* ZnSLibraryResolveSymbolStandIn(void* library, const char* name) {
  // A null handle would make dlsym search the whole program.
  if (library == nullptr || name == nullptr) return nullptr;
  return dlsym(library, name);
}

void ZnSLibraryUnloadStandIn(void* library) {
  if (library != nullptr) dlclose(library);
}
