// Start-up and shutdown of the object model.
#include "objects/objects_startup.h"

#include "engine/deletion_pool_hooks.h"
#include "foundation/foundation.h"
#include "messages/handler_calls.h"
#include "model/logical_font_table_standin.h"
#include "objects/array_forms.h"
#include "objects/deletion_pool.h"
#include "runtime/arrays_encoding.h"
#include "stacks/card_standin.h"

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

// The array forms of arrayEncode and arrayDecode for the runtime library.
const ZnArrayEncodingHooks kArrayEncodings = {ZnArrayEncodeAsData, ZnArrayDecodeData};

}  // namespace

void ZnObjectsInitialize() {
  ZnEngineSetDeletionPoolHooks(&kPoolHooks);
  ZnScriptSetHandlerCallPath(&g_handler_calls);
  ZnCardStandIn::Register();
  ZnRuntimeSetArrayEncodingHooks(&kArrayEncodings);
}

void ZnObjectsFinalize() {
  ZnRuntimeSetArrayEncodingHooks(nullptr);
  ZnCardStandIn::Unregister();
  ZnLogicalFontTableClear();
  ZnScriptSetHandlerCallPath(nullptr);
  ZnEngineSetDeletionPoolHooks(nullptr);
}
