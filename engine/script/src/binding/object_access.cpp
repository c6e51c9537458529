// The object model's side of the script library as the library holds it,
// and the answers without it.
#include "script/object_access.h"

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/written_object_text.h"

namespace {

// Holds the one pointer to the object model's side, which this code never deletes, and passes
// script requests on to it. While it is null, sending answers not handled, naming answers false
// and the stack search answers null. The two resolving functions don't test it themselves but go
// through the chunk and written-text lookups.
ZnObjectAccess* g_access = nullptr;

}  // namespace

void ZnScriptSetObjectAccess(ZnObjectAccess* access) { g_access = access; }

ZnObjectAccess* ZnScriptGetObjectAccess() { return g_access; }

int32_t ZnScriptSendMessage(ZnObjectBase* object, ZnNameRef name, ZnParameter* parameters, bool change_target,
                            bool send) {
  if (g_access == nullptr || object == nullptr) return kZnExecStatusNotHandled;
  return g_access->SendMessage(object, name, parameters, change_target, send);
}

bool ZnScriptFormatObjectName(ZnObjectBase* object, uint32_t form, ZnStringRef* r_text) {
  if (g_access == nullptr || object == nullptr) return false;
  if (g_access->FormatName(object, form, r_text)) return true;
  // The caller learns of the failure only from false, so the pending error must not linger.
  ZnExecDropPendingError();
  return false;
}

ZnObjectBase* ZnScriptFindStackByName(ZnStringRef text) {
  ZnObjectBase* stack = Zndefaultstack.Get();
  ZnNameRef name = nullptr;
  if (g_access == nullptr || stack == nullptr || text == nullptr) return nullptr;
  if (!ZnNameCreate(text, &name)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  // The default stack is where the search starts, so without one nothing is found.
  ZnObjectBase* found = g_access->FindStack(stack, ZnObjectKey{kZnChunkSelectorExpression, 0, name}, false);
  ZnValueReleaseInline(name);
  return found;
}

bool ZnScriptResolveChunkObject(ZnExecContext& context, ZnChunk& chunk, ZnObjectBase** r_object,
                                uint32_t* r_part) {
  // A chunk that names no object leaves no error of its own: the statement
  // that asked raises its error.
  const int32_t saved_status = context.status;
  // A counter rather than a flag, so nested suppressions work; each increment needs its decrement.
  Znerrorsuppression += 1;
  bool resolved = chunk.ResolveObject(context, true, r_object, r_part) && *r_object != nullptr;
  Znerrorsuppression -= 1;
  // Restored on success too, so resolving never changes the caller's status.
  context.status = saved_status;
  if (resolved) return true;
  *r_object = nullptr;
  *r_part = 0;
  return false;
}

ZnObjectBase* ZnScriptResolveObjectText(ZnExecContext& context, ZnStringRef text) {
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  // The parser runs only when the quick lookup misses; its chunk is deleted at once because only
  // the object is wanted.
  if (!ZnFindObjectByWrittenText(context, text, &object, &part))
    delete ZnChunk::ParseObjectText(context, text, &object, &part);
  return object;
}
