// Start-up and shutdown of the object model.
#include "objects/objects_startup.h"

#include "access/object_access.h"
#include "behaviors/behavior_table.h"
#include "engine/deletion_pool_hooks.h"
#include "engine/library_hooks.h"
#include "foundation/foundation.h"
#include "messages/handler_calls.h"
#include "model/logical_font_table_standin.h"
#include "objects/deletion_pool.h"
#include "script/script_startup.h"
#include "stacks/card_standin.h"
#include "start/project_startup_standin.h"

namespace {

void InitializePools() {
  if (!ZnDeletionPoolsInitialize()) {
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
  }
}

const ZnDeletionPoolHooks kPoolHooks = {InitializePools, ZnDeletionPoolDrain, ZnDeletionPoolsDrainAll,
                                        ZnDeletionPoolPush, ZnDeletionPoolPop};

// The script library runs from the program's start to its end; the project
// opens at the end of engine start-up.
bool InitializeLibraries() { return ZnScriptInitialize() && ZnDeletionPoolsInitialize(); }

void FinalizeLibraries() {
  ZnDeletionPoolsDrainAll();
  ZnScriptFinalize();
}

const ZnEngineLibraryHooks kLibraryHooks = {InitializeLibraries, ZnProjectStartupStandIn, ZnProjectShutdownStandIn,
                                            FinalizeLibraries};

ZnObjectHandlerCallPath g_handler_calls;
ZnObjectsAccess g_access;

}  // namespace

void ZnObjectsInitialize() {
  ZnEngineSetDeletionPoolHooks(&kPoolHooks);
  ZnScriptSetHandlerCallPath(&g_handler_calls);
  ZnCardStandIn::Register();
  ZnScriptSetObjectAccess(&g_access);
  ZnEngineSetLibraryHooks(&kLibraryHooks);
}

void ZnObjectsFinalize() {
  ZnEngineSetLibraryHooks(nullptr);
  ZnScriptSetObjectAccess(nullptr);
  ZnParentScriptTableFinalize();
  ZnCardStandIn::Unregister();
  ZnLogicalFontTableClear();
  ZnScriptSetHandlerCallPath(nullptr);
  ZnEngineSetDeletionPoolHooks(nullptr);
}
