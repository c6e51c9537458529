// The script library's hooks and what the engine does without them.
#include "engine/script_hooks.h"

#include "engine/exec_context.h"
#include "foundation/foundation.h"

namespace {

const ZnEngineScriptHooks* g_hooks = nullptr;

// The installed entry, or null.
template <typename Entry>
Entry Hook(Entry ZnEngineScriptHooks::*entry) {
  return g_hooks == nullptr ? nullptr : g_hooks->*entry;
}

// Without scripts nothing converts; the failure is the context's.
bool NoConversion(ZnExecContext& context) {
  if (!ZnErrorIsPending()) ZnErrorThrowGeneric(ZnSTR("value can't be converted"));
  context.status = kZnExecStatusError;
  return false;
}

}  // namespace

void ZnEngineSetScriptHooks(const ZnEngineScriptHooks* hooks) { g_hooks = hooks; }

bool ZnEngineScriptInitialize() {
  auto initialize = Hook(&ZnEngineScriptHooks::initialize);
  return initialize == nullptr || initialize();
}

void ZnEngineScriptFinalize() {
  if (auto finalize = Hook(&ZnEngineScriptHooks::finalize)) finalize();
}

bool ZnEngineScriptSetGlobal(ZnNameRef name, ZnValueRef value) {
  auto set_global = Hook(&ZnEngineScriptHooks::set_global);
  return set_global == nullptr || set_global(name, value);
}

bool ZnEngineScriptGlobalsExist() {
  auto globals_exist = Hook(&ZnEngineScriptHooks::globals_exist);
  return globals_exist != nullptr && globals_exist();
}

bool ZnEngineScriptCreateEngineVariables() {
  auto create = Hook(&ZnEngineScriptHooks::create_engine_variables);
  return create == nullptr || create();
}

void ZnEngineScriptDeleteEngineVariables() {
  if (auto remove = Hook(&ZnEngineScriptHooks::delete_engine_variables)) remove();
}

void ZnEngineScriptSetResult(ZnValueRef value) {
  if (auto set_result = Hook(&ZnEngineScriptHooks::set_result)) set_result(value);
}

bool ZnEngineScriptConvertToString(ZnExecContext& context, ZnValueRef value, ZnStringRef* r_string) {
  auto convert = Hook(&ZnEngineScriptHooks::convert_to_string);
  return convert != nullptr ? convert(context, value, r_string) : NoConversion(context);
}

bool ZnEngineScriptConvertToData(ZnExecContext& context, ZnValueRef value, ZnDataRef* r_data) {
  auto convert = Hook(&ZnEngineScriptHooks::convert_to_data);
  return convert != nullptr ? convert(context, value, r_data) : NoConversion(context);
}

void ZnEngineScriptThrow(ZnExecContext& context, uint16_t error) {
  if (auto throw_error = Hook(&ZnEngineScriptHooks::throw_error)) {
    throw_error(context, error);
    return;
  }
  context.status = kZnExecStatusError;
}

bool ZnEngineScriptIsSingleToken(ZnStringRef text) {
  auto is_single_token = Hook(&ZnEngineScriptHooks::is_single_token);
  return is_single_token != nullptr && is_single_token(text);
}

void ZnEngineScriptStopDebugger() {
  if (auto stop = Hook(&ZnEngineScriptHooks::stop_debugger)) stop();
}
