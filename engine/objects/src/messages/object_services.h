// The object model's side of the object services (installed into the
// script library at start-up).
#pragma once

#include "script/object_services.h"

class ZnObjectScriptServices : public ZnScriptObjectServices {
 public:
  int32_t SendMessage(ZnObjectBase* object, ZnNameRef name, ZnParameter* parameters, bool change_target,
                      bool send) override;
  int32_t SendMessageAsTarget(ZnObjectBase* object, uint8_t kind, ZnNameRef name, ZnParameter* parameters) override;
  bool HasPrivateHandler(ZnObjectBase* object, uint8_t kind, ZnNameRef name) override;
  bool ExecuteMessageText(ZnObjectBase* object, ZnStringRef text, bool clear_errors) override;
  bool ParseScript(ZnObjectBase* object) override;
  bool FormatName(ZnObjectBase* object, uint32_t form, ZnStringRef* r_text) override;
  ZnObjectBase* GetScriptObject(const ZnExecContext& context) override;
  ZnObjectBase* GetStack(ZnObjectBase* object) override;
  ZnObjectBase* FindStackByName(ZnNameRef name) override;
  bool ResolveChunk(ZnExecContext& context, ZnChunk& chunk, ZnObjectBase** r_object, uint32_t* r_part) override;
};
