// What the script library answers the engine core through its hooks.
#include "engine/script_hooks.h"

#include "engine/call_extras.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/debugger.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/script_cursor.h"
#include "script/script_startup.h"
#include "script/variable.h"

namespace {

// Start-up's "$" globals live among the script's globals, where handlers
// find them.
bool SetGlobal(ZnNameRef name, ZnValueRef value) {
  ZnVariable* variable = nullptr;
  return ZnGlobalVariableFindOrCreate(name, &variable) && variable->SetValue(value);
}

bool GlobalsExist() { return ZnGlobalVariableGetChain() != nullptr; }

void SetResult(ZnValueRef value) {
  if (value == nullptr) {
    ZnResultClear();
  } else {
    ZnResultSetToValue(value);
  }
}

void Throw(ZnExecContext& context, uint16_t error) { ZnExecContextThrow(context, error, nullptr); }

// The whole text is one token: a real one (not an error or the end), with
// its full length (a quoted string is shorter by its quotes), and nothing
// after it.
bool IsSingleToken(ZnStringRef text) {
  Znerrorsuppression += 1;
  ZnScriptCursor cursor(text);
  uint32_t type = 0;
  bool single = cursor.NextToken(&type) == kZnParseNormal &&
                ZnStringGetLength(cursor.GetTokenString()) == ZnStringGetLength(text) &&
                cursor.NextToken(&type) == kZnParseEndOfScript;
  Znerrorsuppression -= 1;
  ZnExecDropPendingError();
  return single;
}

void StopDebugger() {
  Zntraceabort = true;
  Zntracereturn = true;
  ZnCallExtrasSetObject(Zntracestack, nullptr, kZnCallExtraTraceStack);
}

const ZnEngineScriptHooks kHooks = {
    .initialize = ZnScriptInitialize,
    .finalize = ZnScriptFinalize,
    .set_global = SetGlobal,
    .globals_exist = GlobalsExist,
    .create_engine_variables = ZnScriptCreateEngineVariables,
    .delete_engine_variables = ZnScriptDeleteEngineVariables,
    .set_result = SetResult,
    .convert_to_string = ZnExecConvertToString,
    .convert_to_data = ZnExecConvertToData,
    .throw_error = Throw,
    .is_single_token = IsSingleToken,
    .stop_debugger = StopDebugger,
};

}  // namespace

void ZnScriptInstallHooks() { ZnEngineSetScriptHooks(&kHooks); }

void ZnScriptRemoveHooks() { ZnEngineSetScriptHooks(nullptr); }
