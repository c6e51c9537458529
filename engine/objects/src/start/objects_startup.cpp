// Start-up and shutdown of the object model.
#include "objects/objects_startup.h"

#include <new>

#include "engine/deletion_pool_hooks.h"
#include "foundation/foundation.h"
#include "messages/handler_calls.h"
#include "model/logical_font_table_standin.h"
#include "objects/deletion_pool.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/stack_children.h"
#include "objects/stack_file.h"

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
}

void ZnObjectsFinalize() {
  ZnStackUnregisterChildClass(&kGroupClass);
  ZnStackUnregisterChildClass(&kCardClass);
  ZnLogicalFontTableClear();
  ZnScriptSetHandlerCallPath(nullptr);
  ZnEngineSetDeletionPoolHooks(nullptr);
}
