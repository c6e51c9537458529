// Start-up and shutdown of the object model.
#include "objects/objects_startup.h"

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

}  // namespace

void ZnObjectsInitialize() {
  ZnEngineSetDeletionPoolHooks(&kPoolHooks);
  ZnScriptSetHandlerCallPath(&g_handler_calls);
}

void ZnObjectsFinalize() {
  ZnParentScriptTableFinalize();
  ZnScriptSetHandlerCallPath(nullptr);
  ZnEngineSetDeletionPoolHooks(nullptr);
}
