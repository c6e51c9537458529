// The object model's side of calls of script handlers (installed into the
// script library at start-up).
#pragma once

#include "script/handler_call_path.h"

// Looks a name up in the running script first, preferring the behavior's object to the context's,
// and stores a hit in the call site's cache. RunHandler executes a handler on the calling object,
// while HandleMessage offers the call along the message path, reusing the cached handler unless it
// is private.
class ZnObjectHandlerCallPath : public ZnHandlerCallPath {
 public:
  ZnHandler* FindRunningScriptHandler(ZnExecContext& context, uint8_t kind, ZnNameRef name,
                                      ZnHandlerCallCache* cache) override;
  int32_t RunHandler(ZnExecContext& context, ZnHandler* handler, ZnParameter* parameters) override;
  int32_t SendToFrontScripts(uint8_t kind, ZnNameRef name, ZnParameter* parameters) override;
  int32_t HandleMessage(ZnExecContext& context, uint8_t kind, ZnNameRef name, ZnParameter* parameters,
                        const ZnHandlerCallCache* cache) override;
  int32_t CallOwnHandler(ZnExecContext& context, uint8_t kind, ZnNameRef name, ZnHandler* handler,
                         ZnCallArguments& arguments) override;
  void CallOwnFunction(ZnExecContext& context, ZnScriptFunctionCall& call, ZnHandler* own,
                       ZnExecValue& r_value) override;
};
