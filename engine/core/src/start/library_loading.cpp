// Loading native libraries by name and finding their symbols.
#include "engine/library_loading.h"

#include "engine/engine_globals.h"
#include "engine/objects_hooks.h"
#include "engine/system_services.h"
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
  ZnStringRef engine_path = Znenginepath;
  // Without a known engine path there is no folder to look in (an empty
  // folder would send the search to the file system's root).
  if (engine_path == nullptr || ZnStringIsEmpty(engine_path)) return nullptr;
  ZnStringRef folder = nullptr;
  if (!CopyEngineFolder(engine_path, &folder)) return nullptr;
  ZnStringRef candidate = nullptr;
  void* library = nullptr;
  if (ZnStringFormat(&candidate, "%@/%@", folder, path)) library = ZnSLibraryLoad(candidate);
  ZnValueRelease(candidate);
  ZnValueRelease(folder);
  return library;
}

}  // namespace

void* ZnUtilLoadLibrary(ZnStringRef name) {
  if (name == nullptr) return nullptr;
  ZnStringRef path = nullptr;
  if (!ZnEngineObjectsMapLibraryName(name, &path)) path = ZnValueRetain(name);
  void* library = ZnSLibraryLoad(path);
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
  return ZnSLibraryResolveSymbol(library, name);
}

void ZnUtilUnloadLibrary(void* library) { ZnSLibraryUnload(library); }
