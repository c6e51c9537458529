// The plug-ins' hooks and what the engine does without them.
#include "engine/externals_hooks.h"

#include "foundation/string.h"
#include "foundation/value.h"

namespace {

const ZnEngineExternalsHooks* g_hooks = nullptr;

template <typename Entry>
Entry Hook(Entry ZnEngineExternalsHooks::*entry) {
  return g_hooks == nullptr ? nullptr : g_hooks->*entry;
}

bool Empty(ZnStringRef* r_list) {
  *r_list = ZnValueRetain(kZnEmptyString);
  return true;
}

}  // namespace

void ZnEngineSetExternalsHooks(const ZnEngineExternalsHooks* hooks) { g_hooks = hooks; }

ZnEngineExternalList* ZnEngineExternalListCreate() {
  auto create = Hook(&ZnEngineExternalsHooks::create_list);
  return create == nullptr ? nullptr : create();
}

void ZnEngineExternalListDelete(ZnEngineExternalList* list) {
  if (list == nullptr) return;
  if (auto remove = Hook(&ZnEngineExternalsHooks::delete_list)) remove(list);
}

bool ZnEngineExternalListLoad(ZnEngineExternalList* list, ZnStringRef path, ZnStringRef folder) {
  auto load = Hook(&ZnEngineExternalsHooks::load);
  return list != nullptr && load != nullptr && load(list, path, folder);
}

bool ZnEngineExternalListIsEmpty(ZnEngineExternalList* list) {
  auto is_empty = Hook(&ZnEngineExternalsHooks::is_empty);
  return list == nullptr || is_empty == nullptr || is_empty(list);
}

int32_t ZnEngineExternalListHandle(ZnEngineExternalList* list, ZnObjectBase* object, uint32_t type, ZnNameRef name,
                                   ZnParameter* parameters) {
  auto handle = Hook(&ZnEngineExternalsHooks::handle);
  return list == nullptr || handle == nullptr ? 10 : handle(list, object, type, name, parameters);
}

bool ZnEngineExternalListHandlers(ZnEngineExternalList* list, uint32_t type, ZnStringRef* r_list) {
  auto handlers = Hook(&ZnEngineExternalsHooks::list_handlers);
  return list == nullptr || handlers == nullptr ? Empty(r_list) : handlers(list, type, r_list);
}

bool ZnEngineExternalListExternals(ZnEngineExternalList* list, ZnStringRef* r_list) {
  auto externals = Hook(&ZnEngineExternalsHooks::list_externals);
  return list == nullptr || externals == nullptr ? Empty(r_list) : externals(list, r_list);
}

void ZnEngineExternalsUnloadAll() {
  if (auto unload = Hook(&ZnEngineExternalsHooks::unload_all)) unload();
}
