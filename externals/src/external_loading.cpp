/*
 * Loads plug-in libraries, picks the kind of external that fits the symbols they export, and
 * offers the external list to the engine as a table of hooks. A load goes from path to library
 * handle, then to the registered external for that handle or a newly made one, and ends with a
 * reference for the caller. The hooks cast the engine's opaque list pointer back to the real class
 * and forward the call.
 */
#include "externals/external_loading.h"

#include <new>

#include "engine/externals_hooks.h"
#include "engine/library_loading.h"
#include "externals/external.h"
#include "externals/external_list.h"
#include "foundation/foundation.h"
#include "new_style_external.h"
#include "old_style_external.h"

namespace {

bool HoldsSlash(ZnStringRef path) {
  const uint32_t length = ZnStringGetLength(path);
  for (uint32_t i = 0; i < length; ++i)
    if (ZnStringGetCharAtIndex(path, i) == '/') return true;
  return false;
}

void* LoadLibraryBeside(ZnStringRef path, ZnStringRef folder) {
  // Just a relative path with a slash is joined to the folder: "ext/a.so" in "/home" gives
  // "/home/ext/a.so", while "a.so" and "/ext/a.so" give null and are left to the plain load. The
  // slash test also proves that there is a character 0 to look at.
  if (folder == nullptr || ZnStringIsEmpty(folder) || !HoldsSlash(path) || ZnStringGetCharAtIndex(path, 0) == '/')
    return nullptr;
  ZnStringRef joined;
  if (!ZnStringCreateWithStringsAndSeparator(&joined, '/', folder, path)) return nullptr;
  void* library = ZnUtilLoadLibrary(joined);
  ZnValueRelease(joined);
  return library;
}

ZnExternal* MakeExternal(void* library) {
  // The order decides for a library that exports both symbols: it becomes a new-style external.
  if (ZnUtilLibrarySymbol(library, "ZnExternalDescribe") != nullptr) return new (std::nothrow) ZnNewStyleExternal;
  if (ZnUtilLibrarySymbol(library, "getXtable") != nullptr) return new (std::nothrow) ZnOldStyleExternal;
  return nullptr;
}

// ---- The engine's hooks ---------------------------------------------------------

ZnExternalList* ListOf(ZnEngineExternalList* list) { return reinterpret_cast<ZnExternalList*>(list); }

ZnEngineExternalList* CreateList() { return reinterpret_cast<ZnEngineExternalList*>(new (std::nothrow) ZnExternalList); }
void DeleteList(ZnEngineExternalList* list) { delete ListOf(list); }
bool Load(ZnEngineExternalList* list, ZnStringRef path, ZnStringRef folder) { return ListOf(list)->Load(path, folder); }
bool IsEmpty(ZnEngineExternalList* list) { return ListOf(list)->IsEmpty(); }
int32_t Handle(ZnEngineExternalList* list, ZnObjectBase* object, uint32_t type, ZnNameRef name,
               ZnParameter* parameters) {
  return ListOf(list)->Handle(object, type, name, parameters);
}
bool ListHandlers(ZnEngineExternalList* list, uint32_t type, ZnStringRef* r_list) {
  return ListOf(list)->ListHandlers(type, r_list);
}
bool ListExternals(ZnEngineExternalList* list, ZnStringRef* r_list) { return ListOf(list)->ListExternals(r_list); }

// Lists hold plain pointers to the externals and release through them, so they must be deleted
// before this runs.
void UnloadAll() {
  ZnExternalUnloadAll();
  ZnNewExternalInterfaceFinalize();
}

ZnEngineExternalsHooks MakeHooks() {
  ZnEngineExternalsHooks hooks;
  hooks.create_list = CreateList;
  hooks.delete_list = DeleteList;
  hooks.load = Load;
  hooks.is_empty = IsEmpty;
  hooks.handle = Handle;
  hooks.list_handlers = ListHandlers;
  hooks.list_externals = ListExternals;
  hooks.unload_all = UnloadAll;
  return hooks;
}
const ZnEngineExternalsHooks kHooks = MakeHooks();

}  // namespace

ZnExternal* ZnExternalLoad(ZnStringRef path, ZnStringRef folder) {
  if (path == nullptr || ZnStringIsEmpty(path)) return nullptr;
  void* library = LoadLibraryBeside(path, folder);
  if (library == nullptr) library = ZnUtilLoadLibrary(path);
  if (library == nullptr) return nullptr;
  ZnExternal* external = ZnExternalFind(library);
  if (external == nullptr) {
    external = MakeExternal(library);
    if (external == nullptr) {
      // Nothing holds a library that offers no interface.
      ZnUtilUnloadLibrary(library);
      return nullptr;
    }
    // An external that fails to prepare stays in the registry, which owns it, so it must not be
    // deleted here. A later load of the same library finds it, and the retain below refuses it.
    if (ZnExternalRegister(external, library) == nullptr) return nullptr;
  }
  return ZnExternalRetain(external) ? external : nullptr;
}

bool ZnExternalList::Load(ZnStringRef path, ZnStringRef folder) {
  ZnExternal* external = ZnExternalLoad(path, folder);
  // The reference from the load passes to Add, which also releases it on failure.
  return external != nullptr && Add(external);
}

void ZnExternalsInstall() { ZnEngineSetExternalsHooks(&kHooks); }

void ZnExternalsRemove() { ZnEngineSetExternalsHooks(nullptr); }
