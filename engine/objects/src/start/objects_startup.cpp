// Start-up and shutdown of the object model.
#include "objects/objects_startup.h"

#include "access/object_access.h"
#include "behaviors/behavior_table.h"
#include "engine/deletion_pool_hooks.h"
#include "foundation/foundation.h"
#include "messages/handler_calls.h"
#include "objects/deletion_pool.h"

namespace {

void InitializePools() {
  if (!ZnDeletionPoolsInitialize()) {
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
  }
}

const ZnDeletionPoolHooks kPoolHooks = {InitializePools, ZnDeletionPoolDrain, ZnDeletionPoolsDrainAll,
                                        ZnDeletionPoolPush, ZnDeletionPoolPop};

ZnObjectHandlerCallPath g_handler_calls;
ZnObjectsAccess g_access;

}  // namespace

void ZnObjectsInitialize() {
  ZnEngineSetDeletionPoolHooks(&kPoolHooks);
  ZnScriptSetHandlerCallPath(&g_handler_calls);
  ZnScriptSetObjectAccess(&g_access);
}

void ZnObjectsFinalize() {
  ZnParentScriptTableFinalize();
  ZnScriptSetObjectAccess(nullptr);
  ZnScriptSetHandlerCallPath(nullptr);
  ZnEngineSetDeletionPoolHooks(nullptr);
}
