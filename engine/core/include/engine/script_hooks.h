// What the engine core asks of the script library: to start and stop with
// the process, to keep the globals that start-up makes, to make and delete
// the engine's own variables and error lists, to set the result, to convert
// values as scripts do, to raise execution errors, to say whether a text is
// one token, and to make a running debugger let go when the engine quits.
//
// The script library installs its table at its start
// (ZnEngineSetScriptHooks). Without one, or for an entry left null, there
// are no scripts: starting succeeds with nothing to start, no global is
// kept (and none exists), there are no engine variables to make or delete,
// the result is nowhere, nothing converts, an error only sets the context's
// status to 0, no text reads as one token and there is no debugger.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

struct ZnEngineScriptHooks {
  // After the foundation and the extension language; false ends the
  // process. Stopped again before them.
  bool (*initialize)() = nullptr;
  void (*finalize)() = nullptr;
  // The globals of start-up ("$0" to "$n", "$#" and the environment's
  // "$NAME"): stores the value in the global of that name, made when
  // missing. False fails start-up.
  bool (*set_global)(ZnNameRef name, ZnValueRef value) = nullptr;
  // Whether any global exists yet.
  bool (*globals_exist)() = nullptr;
  // Engine start-up: the parse and execution error lists, the result
  // variables and the globals "msg" (the message box) and "each". False
  // fails start-up.
  bool (*create_engine_variables)() = nullptr;
  // Engine shutdown: the result variables, the watches and breakpoints,
  // every global variable and the error lists.
  void (*delete_engine_variables)() = nullptr;
  // The result ("Znresult") becomes the value; null empties it.
  void (*set_result)(ZnValueRef value) = nullptr;
  // Any value as a string or as data, as scripts convert it; false (with the
  // failure on the context) when it does not convert.
  bool (*convert_to_string)(ZnExecContext& context, ZnValueRef value, ZnStringRef* r_string) = nullptr;
  bool (*convert_to_data)(ZnExecContext& context, ZnValueRef value, ZnDataRef* r_data) = nullptr;
  // Adds the execution error at the context's position and sets its status
  // to 0.
  void (*throw_error)(ZnExecContext& context, uint16_t error) = nullptr;
  // Whether the lexer reads the whole text as one token, recording no parse
  // error while it reads.
  bool (*is_single_token)(ZnStringRef text) = nullptr;
  // Quitting: the debugger releases the stack it traces and stops tracing
  // ("traceabort" and "tracereturn" true).
  void (*stop_debugger)() = nullptr;
};

// Installs the table (the caller's, which must outlive its use); null
// removes it.
void ZnEngineSetScriptHooks(const ZnEngineScriptHooks* hooks);

// What the engine calls, each answering as without scripts when its entry
// is missing.
bool ZnEngineScriptInitialize();
void ZnEngineScriptFinalize();
bool ZnEngineScriptSetGlobal(ZnNameRef name, ZnValueRef value);
bool ZnEngineScriptGlobalsExist();
bool ZnEngineScriptCreateEngineVariables();
void ZnEngineScriptDeleteEngineVariables();
void ZnEngineScriptSetResult(ZnValueRef value);
bool ZnEngineScriptConvertToString(ZnExecContext& context, ZnValueRef value, ZnStringRef* r_string);
bool ZnEngineScriptConvertToData(ZnExecContext& context, ZnValueRef value, ZnDataRef* r_data);
void ZnEngineScriptThrow(ZnExecContext& context, uint16_t error);
bool ZnEngineScriptIsSingleToken(ZnStringRef text);
void ZnEngineScriptStopDebugger();
