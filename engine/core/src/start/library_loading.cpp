// Loading native libraries by name and finding their symbols.
#include "engine/library_loading.h"

#include <dlfcn.h>

#include <cstring>

#include "foundation/string.h"
#include "foundation/string_compare.h"
#include "foundation/string_convert.h"
#include "foundation/value.h"

namespace {

bool BeginsWithSlash(ZnStringRef path) { return ZnStringGetLength(path) > 0 && ZnStringGetCharAtIndex(path, 0) == u'/'; }

// The engine's folder: the engine path before its last "/", or the whole
// path when it has none.
bool CopyEngineFolder(ZnStringRef engine_path, ZnStringRef* r_folder) {
  uint32_t length = ZnStringGetLength(engine_path);
  uint32_t end = length;
  while (end > 0 && ZnStringGetCharAtIndex(engine_path, end - 1) != u'/') end -= 1;
  if (end == 0) return ZnStringCopy(engine_path, r_folder);
  return ZnStringCopySubstring(engine_path, 0, end - 1, r_folder);
}

// The second try: the path inside the engine's folder.
void* LoadBesideEngine(ZnStringRef path) {
  ZnStringRef engine_path = ZnEngineGlobalsForLibraries.engine_path;
  // Without a known engine path there is no folder to look in (an empty
  // folder would send the search to the file system's root).
  if (engine_path == nullptr || ZnStringIsEmpty(engine_path)) return nullptr;
  ZnStringRef folder = nullptr;
  if (!CopyEngineFolder(engine_path, &folder)) return nullptr;
  ZnStringRef candidate = nullptr;
  void* library = nullptr;
  if (ZnStringFormat(&candidate, "%@/%@", folder, path)) library = ZnSLibraryLoadStandIn(candidate);
  ZnValueRelease(candidate);
  ZnValueRelease(folder);
  return library;
}

}  // namespace

void* ZnUtilLoadLibrary(ZnStringRef name) {
  if (name == nullptr) return nullptr;
  ZnStringRef path = nullptr;
  if (!ZnDispatchMapLibraryNameStandIn(name, &path)) path = ZnValueRetain(name);
  void* library = ZnSLibraryLoadStandIn(path);
  if (library == nullptr && !BeginsWithSlash(path)) library = LoadBesideEngine(path);
  ZnValueRelease(path);
  return library;
}

void* ZnUtilLoadLibraryCString(const char* name) {
  if (name == nullptr) return nullptr;
  ZnStringRef string = nullptr;
  if (!ZnStringCreateWithCString(name, &string)) return nullptr;
  void* library = ZnUtilLoadLibrary(string);
  ZnValueRelease(string);
  return library;
}

void* ZnUtilLibrarySymbol(void* library, const char* name) {
  return ZnSLibraryResolveSymbolStandIn(library, name);
}

void ZnUtilUnloadLibrary(void* library) { ZnSLibraryUnloadStandIn(library); }

// ---------------------------------------------------------------------------
// Stand-ins.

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
