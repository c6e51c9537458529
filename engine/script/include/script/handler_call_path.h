// The message path as calls of script handlers reach it. The calls belong
// to script execution, the path to the object model above it: the object
// model installs its side at its start-up (ZnScriptSetHandlerCallPath).
// Without one, a call finds no handler and nobody handles it.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnCallArguments;
class ZnExecContext;
class ZnHandler;
class ZnParameter;
class ZnScriptFunctionCall;
struct ZnExecValue;

// Moves on whenever any script's handlers change: a handler list parsed,
// added to, cleared or deleted. What a call site found stands while it holds.
extern uint64_t Znhandlerlistgeneration;

inline void ZnHandlerListsChanged() { ++Znhandlerlistgeneration; }

// What a call site found on its last call: the handler of its name in the
// running script of `holder`, valid while the generation is the one it
// was found at. Only a handler found is kept (a script without it may be
// parsed later without its list changing).
struct ZnHandlerCallCache {
  uint64_t generation = 0;
  const void* holder = nullptr;
  ZnHandler* own = nullptr;

  bool Holds(const void* key) const { return generation == Znhandlerlistgeneration && holder == key; }
};

class ZnHandlerCallPath {
 public:
  virtual ~ZnHandlerCallPath() = default;

  // The handler of that kind and name in the script of the object whose
  // script runs (the behavior's object when the context runs through a
  // behavior, else the context's object), private handlers included; null
  // when there is none. The call site's cache, when given, answers while it
  // holds and keeps what was found.
  virtual ZnHandler* FindRunningScriptHandler(ZnExecContext& context, uint8_t kind, ZnNameRef name,
                                              ZnHandlerCallCache* cache) = 0;
  // Runs a handler found there on the context's object (through the
  // context's behavior use when it has one) and answers its status.
  virtual int32_t RunHandler(ZnExecContext& context, ZnHandler* handler, ZnParameter* parameters) = 0;
  // Offers the call to the front scripts: 8 when one passed it, 10 when none
  // handled it, else the first other status.
  virtual int32_t SendToFrontScripts(uint8_t kind, ZnNameRef name, ZnParameter* parameters) = 0;
  // Offers the call to the context's object and along the rest of the path
  // from there (its own script, its behaviors, its parents), with the
  // dynamic path set as for a message; the status. The call site's cache,
  // when it holds for the context's object, spares the object looking for
  // the handler again.
  virtual int32_t HandleMessage(ZnExecContext& context, uint8_t kind, ZnNameRef name, ZnParameter* parameters,
                                const ZnHandlerCallCache* cache) = 0;
  // HandleMessage for a call whose site's cache holds `handler` (public,
  // TakesCallArguments) for the context's object, with no front script to
  // ask first and its parameters evaluated into `arguments` (the call's
  // chain bound from them wherever the message takes the chain). This one
  // binds the chain and takes HandleMessage.
  virtual int32_t CallOwnHandler(ZnExecContext& context, uint8_t kind, ZnNameRef name, ZnHandler* handler,
                                 ZnCallArguments& arguments);
  // The whole of a function call that may go straight to `own` (as
  // CallOwnHandler's handler): its parameters evaluated, the handler run,
  // the call's status left in the context and its value in r_value. This
  // one takes CallOwnHandler.
  virtual void CallOwnFunction(ZnExecContext& context, ZnScriptFunctionCall& call, ZnHandler* own,
                               ZnExecValue& r_value);
};

// Installs the path (the caller keeps it alive); null removes it.
void ZnScriptSetHandlerCallPath(ZnHandlerCallPath* path);
ZnHandlerCallPath* ZnScriptGetHandlerCallPath();
