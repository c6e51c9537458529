// Start-up and shutdown of the object model.
#include "objects/objects_startup.h"

#include <new>

#include "access/object_access.h"
#include "behaviors/behavior_table.h"
#include "engine/deletion_pool_hooks.h"
#include "engine/library_hooks.h"
#include "foundation/foundation.h"
#include "messages/handler_calls.h"
#include "model/logical_font_table_standin.h"
#include "objects/array_forms.h"
#include "objects/deletion_pool.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/stack_children.h"
#include "objects/stack_file.h"
#include "runtime/arrays_encoding.h"
#include "script/script_startup.h"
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

// The array forms of arrayEncode and arrayDecode for the runtime library.
const ZnArrayEncodingHooks kArrayEncodings = {ZnArrayEncodeAsData, ZnArrayDecodeData};

// The classes a stack reads its cards and groups through, and copies them
// through (a group copy keeps the ids of its members).
ZnObject* CreateCard() { return new (std::nothrow) ZnCard; }
ZnObject* CopyCard(const ZnObject& source) { return new (std::nothrow) ZnCard(static_cast<const ZnCard&>(source)); }
ZnObject* CreateGroup() { return new (std::nothrow) ZnGroup; }
ZnObject* CopyGroup(const ZnObject& source) {
  return new (std::nothrow) ZnGroup(static_cast<const ZnGroup&>(source), true);
}

const ZnStackChildClass kCardClass = {kZnStackFileTagCard, kZnObjectTypeCard, CreateCard, CopyCard};
const ZnStackChildClass kGroupClass = {kZnStackFileTagGroup, kZnObjectTypeGroup, CreateGroup, CopyGroup};

}  // namespace

void ZnObjectsInitialize() {
  ZnEngineSetDeletionPoolHooks(&kPoolHooks);
  ZnScriptSetHandlerCallPath(&g_handler_calls);
  ZnStackRegisterChildClass(&kCardClass);
  ZnStackRegisterChildClass(&kGroupClass);
  ZnRuntimeSetArrayEncodingHooks(&kArrayEncodings);
  ZnScriptSetObjectAccess(&g_access);
  ZnEngineSetLibraryHooks(&kLibraryHooks);
}

void ZnObjectsFinalize() {
  ZnRuntimeSetArrayEncodingHooks(nullptr);
  ZnEngineSetLibraryHooks(nullptr);
  ZnScriptSetObjectAccess(nullptr);
  ZnParentScriptTableFinalize();
  ZnStackUnregisterChildClass(&kGroupClass);
  ZnStackUnregisterChildClass(&kCardClass);
  ZnLogicalFontTableClear();
  ZnScriptSetHandlerCallPath(nullptr);
  ZnEngineSetDeletionPoolHooks(nullptr);
}
