// The object services as the script library holds them, and the answers
// without them.
#include "script/object_services.h"

#include <new>

#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/script_cursor.h"

namespace {

// Null until ZnScriptSetObjectServices installs something, so the functions below test it before
// they use it. The pointer is only borrowed: nothing here deletes it.
ZnScriptObjectServices* g_services = nullptr;

}  // namespace

void ZnScriptSetObjectServices(ZnScriptObjectServices* services) { g_services = services; }

ZnScriptObjectServices* ZnScriptGetObjectServices() { return g_services; }

int32_t ZnScriptSendMessage(ZnObjectBase* object, ZnNameRef name, ZnParameter* parameters, bool change_target,
                            bool send) {
  if (g_services == nullptr || object == nullptr) return kZnExecStatusNotHandled;
  return g_services->SendMessage(object, name, parameters, change_target, send);
}

bool ZnScriptFormatObjectName(ZnObjectBase* object, uint32_t form, ZnStringRef* r_text) {
  if (g_services == nullptr || object == nullptr) return false;
  // A name that cannot be formatted is an ordinary answer here, so the error it may have raised is
  // dropped and the caller sees only false.
  if (g_services->FormatName(object, form, r_text)) return true;
  ZnExecDropPendingError();
  return false;
}

bool ZnScriptResolveChunkObject(ZnExecContext& context, ZnChunk& chunk, ZnObjectBase** r_object,
                                uint32_t* r_part) {
  *r_object = nullptr;
  *r_part = 0;
  if (g_services == nullptr) return false;
  // True promises a usable object: a service that reports success but leaves the object null still
  // counts as a failure.
  return g_services->ResolveChunk(context, chunk, r_object, r_part) && *r_object != nullptr;
}

ZnObjectBase* ZnScriptResolveObjectText(ZnExecContext& context, ZnStringRef text) {
  if (g_services == nullptr || text == nullptr || ZnStringGetLength(text) == 0) return nullptr;
  // Neither the parse nor the resolution leaves an error behind.
  Znerrorsuppression += 1;
  ZnScriptCursor cursor(context, text);
  ZnChunk* chunk = new (std::nothrow) ZnChunk(false);
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  int32_t saved_status = context.status;
  // The text must be one chunk and nothing more. Words left over after the chunk make AtLineEnd
  // false, and the null object is returned.
  if (chunk != nullptr && chunk->Parse(cursor, false) == kZnParseNormal && cursor.AtLineEnd()) {
    ZnScriptResolveChunkObject(context, *chunk, &object, &part);
  }
  // Resolving may mark the context as failed; putting the old status back lets a caller try a text
  // without ending its own run.
  context.status = saved_status;
  delete chunk;
  Znerrorsuppression -= 1;
  return object;
}
