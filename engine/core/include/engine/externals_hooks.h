// The native plug-ins that stacks name, as the engine reaches them: a
// stack builds a handler list of the libraries its "externals" property
// names, offers it the messages its own scripts leave unhandled and reports
// its commands, functions and libraries; engine shutdown deletes every
// loaded plug-in.
//
// The externals library installs its table at its start
// (ZnEngineSetExternalsHooks). Without one, or for an entry left null, no
// library loads: a list cannot be made, nothing is handled (10), the lists
// are empty and shutdown has nothing to delete.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnObjectBase;
class ZnParameter;

// A handler list; opaque to the engine.
struct ZnEngineExternalList;

struct ZnEngineExternalsHooks {
  ZnEngineExternalList* (*create_list)() = nullptr;
  void (*delete_list)(ZnEngineExternalList* list) = nullptr;
  // Loads the library at the path into the list; `folder` (may be null)
  // is where a relative path that holds "/" is looked for first.
  bool (*load)(ZnEngineExternalList* list, ZnStringRef path, ZnStringRef folder) = nullptr;
  // True while the list holds no handler.
  bool (*is_empty)(ZnEngineExternalList* list) = nullptr;
  // Runs the handler of the name (type 1 command, 2 function): a message
  // status, 10 when the list has none of that name.
  int32_t (*handle)(ZnEngineExternalList* list, ZnObjectBase* object, uint32_t type, ZnNameRef name,
                    ZnParameter* parameters) = nullptr;
  // The names of the handlers of the type, or of the libraries, one per
  // line (a new reference).
  bool (*list_handlers)(ZnEngineExternalList* list, uint32_t type, ZnStringRef* r_list) = nullptr;
  bool (*list_externals)(ZnEngineExternalList* list, ZnStringRef* r_list) = nullptr;
  // Engine shutdown.
  void (*unload_all)() = nullptr;
};

// Installs the table (the caller's, which must outlive its use); null
// removes it.
void ZnEngineSetExternalsHooks(const ZnEngineExternalsHooks* hooks);

ZnEngineExternalList* ZnEngineExternalListCreate();
void ZnEngineExternalListDelete(ZnEngineExternalList* list);
bool ZnEngineExternalListLoad(ZnEngineExternalList* list, ZnStringRef path, ZnStringRef folder);
bool ZnEngineExternalListIsEmpty(ZnEngineExternalList* list);
int32_t ZnEngineExternalListHandle(ZnEngineExternalList* list, ZnObjectBase* object, uint32_t type, ZnNameRef name,
                                   ZnParameter* parameters);
// The empty string without a list or a hook.
bool ZnEngineExternalListHandlers(ZnEngineExternalList* list, uint32_t type, ZnStringRef* r_list);
bool ZnEngineExternalListExternals(ZnEngineExternalList* list, ZnStringRef* r_list);
void ZnEngineExternalsUnloadAll();
