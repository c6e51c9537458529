// The message path as calls of script handlers reach it. The calls belong
// to script execution, the path to the object model above it: the object
// model installs its side at its start-up (ZnScriptSetHandlerCallPath).
// Without one, a call finds no handler and nobody handles it.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;
class ZnHandler;
class ZnParameter;

class ZnHandlerCallPath {
 public:
  virtual ~ZnHandlerCallPath() = default;

  // The handler of that kind and name in the script of the object whose
  // script runs (the behavior's object when the context runs through a
  // behavior, else the context's object), private handlers included; null
  // when there is none.
  virtual ZnHandler* FindRunningScriptHandler(ZnExecContext& context, uint8_t kind, ZnNameRef name) = 0;
  // Runs a handler found there on the context's object (through the
  // context's behavior use when it has one) and answers its status.
  virtual int32_t RunHandler(ZnExecContext& context, ZnHandler* handler, ZnParameter* parameters) = 0;
  // Offers the call to the front scripts: 8 when one passed it, 10 when none
  // handled it, else the first other status.
  virtual int32_t SendToFrontScripts(uint8_t kind, ZnNameRef name, ZnParameter* parameters) = 0;
  // Offers the call to the context's object and along the rest of the path
  // from there (its own script, its behaviors, its parents), with the
  // dynamic path set as for a message; the status.
  virtual int32_t HandleMessage(ZnExecContext& context, uint8_t kind, ZnNameRef name, ZnParameter* parameters) = 0;
};

// Installs the path (the caller keeps it alive); null removes it.
void ZnScriptSetHandlerCallPath(ZnHandlerCallPath* path);
ZnHandlerCallPath* ZnScriptGetHandlerCallPath();
