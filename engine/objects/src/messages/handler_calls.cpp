// The object model's side of handler calls: the running script's own
// handlers, running a handler on the calling object, and the call offered
// along the message path.
#include "messages/handler_calls.h"

#include "behaviors/behavior_table.h"
#include "engine/call_extras.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "objects/object.h"
#include "script/error_list.h"
#include "script/handler.h"
#include "script/handler_call_path.h"
#include "script/handler_list.h"
#include "script/statement_list.h"

namespace {

// The object whose script the context runs: the behavior's object when it
// runs through a behavior.
ZnObject* ScriptHolder(const ZnExecContext& context) {
  if (context.behavior != nullptr) {
    ZnObject* behavior = context.behavior->GetParentScript()->GetObject();
    if (behavior != nullptr) return behavior;
  }
  return ZnObject::From(context.object);
}

}  // namespace

ZnHandler* ZnObjectHandlerCallPath::FindRunningScriptHandler(ZnExecContext& context, uint8_t kind, ZnNameRef name,
                                                             ZnHandlerCallCache* cache) {
  ZnObject* holder = ScriptHolder(context);
  const void* key = holder != nullptr ? static_cast<const void*>(holder) : context.handler_list;
  if (cache != nullptr && cache->Holds(key)) return cache->own;
  ZnHandler* handler = nullptr;
  if (holder != nullptr) {
    handler = holder->FindHandler(kind, name);
  } else if (context.handler_list == nullptr || context.handler_list->FindHandler(kind, name, &handler) != 1) {
    // A script run without an object has only itself.
    handler = nullptr;
  }
  if (cache != nullptr && handler != nullptr) {
    cache->generation = Znhandlerlistgeneration;
    cache->holder = key;
    cache->own = handler;
  }
  return handler;
}

int32_t ZnObjectHandlerCallPath::RunHandler(ZnExecContext& context, ZnHandler* handler, ZnParameter* parameters) {
  ZnObject* object = ZnObject::From(context.object);
  if (object == nullptr) {
    if (ZnExecRecursionLimitReached()) {
      Znexecerrors->AddAt(kZnExecErrorRecursion, 0, 0);
      return kZnExecStatusError;
    }
    ZnExecContext callee(nullptr, handler->List(), handler);
    return handler->Execute(callee, parameters);
  }
  if (context.behavior != nullptr) return object->RunBehaviorHandler(handler, parameters, context.behavior);
  return object->RunOwnHandler(handler, parameters);
}

int32_t ZnObjectHandlerCallPath::SendToFrontScripts(uint8_t kind, ZnNameRef name, ZnParameter* parameters) {
  return ZnEngineSendToFrontScripts(kind, name, parameters);
}

int32_t ZnObjectHandlerCallPath::HandleMessage(ZnExecContext& context, uint8_t kind, ZnNameRef name,
                                               ZnParameter* parameters, const ZnHandlerCallCache* cache) {
  ZnObject* object = ZnObject::From(context.object);
  if (object == nullptr) return kZnExecStatusNotHandled;
  bool saved = Zndynamicpath;
  ZnSetDynamicPath(Zndynamiccard.Get() != nullptr);
  // The handler the call site found in the object's own script is the one
  // the object's script answers with, unless it is private: it is not
  // looked for again.
  int32_t status = cache != nullptr && cache->Holds(object) && !cache->own->IsPrivate()
                       ? object->HandleCallWithOwnHandler(kind, name, parameters, cache->own)
                       : object->HandleMessage(kind, name, parameters, object);
  ZnSetDynamicPath(saved);
  return status;
}
