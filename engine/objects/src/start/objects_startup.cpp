// Start-up and shutdown of the object model.
#include "objects/objects_startup.h"

#include "engine/deletion_pool_hooks.h"
#include "foundation/foundation.h"
#include "messages/handler_calls.h"
#include "messages/object_services.h"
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
ZnObjectScriptServices g_object_services;

}  // namespace

void ZnObjectsInitialize() {
  ZnEngineSetDeletionPoolHooks(&kPoolHooks);
  ZnScriptSetHandlerCallPath(&g_handler_calls);
  ZnScriptSetObjectServices(&g_object_services);
}

void ZnObjectsFinalize() {
  ZnScriptSetObjectServices(nullptr);
  ZnScriptSetHandlerCallPath(nullptr);
  ZnEngineSetDeletionPoolHooks(nullptr);
}
