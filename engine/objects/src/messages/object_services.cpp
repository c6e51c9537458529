// The object model's side of the object services that script execution and
// the runtime library use (installed at start-up).
#include "messages/object_services.h"

#include "engine/engine_globals.h"
#include "behaviors/behavior_table.h"
#include "model/object_resolution_standin.h"
#include "objects/stack.h"
#include "objects/object.h"
#include "script/handler.h"

int32_t ZnObjectScriptServices::SendMessage(ZnObjectBase* object, ZnNameRef name, ZnParameter* parameters,
                                            bool change_target, bool send) {
  return ZnObject::From(object)->SendMessage(name, parameters, change_target, send, false);
}

int32_t ZnObjectScriptServices::SendMessageAsTarget(ZnObjectBase* object, uint8_t kind, ZnNameRef name,
                                                    ZnParameter* parameters) {
  return ZnObject::From(object)->SendMessageAsTarget(kind, name, parameters);
}

bool ZnObjectScriptServices::HasPrivateHandler(ZnObjectBase* object, uint8_t kind, ZnNameRef name) {
  ZnHandler* handler = ZnObject::From(object)->FindHandler(kind, name);
  return handler != nullptr && handler->IsPrivate();
}

bool ZnObjectScriptServices::ExecuteMessageText(ZnObjectBase* object, ZnStringRef text, bool clear_errors) {
  return ZnObject::From(object)->ExecuteMessageText(text, clear_errors);
}

bool ZnObjectScriptServices::ParseScript(ZnObjectBase* object) {
  return ZnObject::From(object)->ParseScript(false, false);
}

bool ZnObjectScriptServices::FormatName(ZnObjectBase* object, uint32_t form, ZnStringRef* r_text) {
  return ZnObject::From(object)->FormatName(form, r_text);
}

ZnObjectBase* ZnObjectScriptServices::GetScriptObject(const ZnExecContext& context) {
  if (context.behavior != nullptr) {
    ZnObject* behavior = context.behavior->GetParentScript()->GetObject();
    if (behavior != nullptr) return behavior;
  }
  return context.object;
}

ZnObjectBase* ZnObjectScriptServices::GetStack(ZnObjectBase* object) {
  return ZnObject::From(object)->GetStackObject();
}

ZnObjectBase* ZnObjectScriptServices::FindStackByName(ZnNameRef name) {
  ZnStack* stack = ZnStack::From(ZnObject::From(Zndefaultstack.Get()));
  return stack != nullptr ? stack->FindStackByName(name) : nullptr;
}

bool ZnObjectScriptServices::ResolveChunk(ZnExecContext& context, ZnChunk& chunk, ZnObjectBase** r_object,
                                          uint32_t* r_part) {
  return ZnObjectResolveChunkStandIn(context, chunk, r_object, r_part);
}
