// The double of the script library.
#include "doubles/script_double.h"

#include <cctype>

#include "engine/exec_context.h"
#include "engine/script_hooks.h"
#include "engine/value_utilities.h"
#include "foundation/foundation.h"

// The hooks are plain functions without a context argument, so they reach their state through this
// pointer. It is borrowed: the object given to ScriptDoubleInstall must outlive
// ScriptDoubleRemove, and each hook that uses it does so without a null check.
ScriptDouble* g_script_double = nullptr;

namespace {

std::string Utf8(ZnStringRef string) {
  char* text = nullptr;
  if (!ZnStringConvertToUTF8String(string, &text)) return "<error>";
  std::string result(text);
  ZnMemoryDeallocate(text);
  return result;
}

// Lower-cases byte by byte, so "MSG" and "msg" share one entry. The cast to unsigned char keeps
// bytes above 127 within the range tolower accepts.
std::string Key(ZnStringRef name) {
  std::string key = Utf8(name);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// Numbers lose their fraction through the cast to long: 2.9 reads "2".
std::string Text(ZnValueRef value) {
  if (value == nullptr) return "<null>";
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeNumber) {
    return std::to_string(static_cast<long>(ZnNumberFetchAsReal(static_cast<ZnNumberRef>(value))));
  }
  if (ZnValueGetTypeCode(value) != kZnValueTypeCodeString) return "<value>";
  return Utf8(static_cast<ZnStringRef>(value));
}

// Puts a value into a slot that owns one count of what it holds. The new value is retained before
// the old one is released, so storing the value a slot already holds cannot drop its last count.
void Store(ZnValueRef& slot, ZnValueRef value) {
  ZnValueRef old = slot;
  slot = value == nullptr ? nullptr : ZnValueRetain(value);
  if (old != nullptr) ZnValueRelease(old);
}

bool SetGlobal(ZnNameRef name, ZnValueRef value) {
  Store(g_script_double->globals[Key(ZnNameGetString(name))], value);
  return true;
}

bool GlobalsExist() { return !g_script_double->globals.empty(); }

bool CreateEngineVariables() {
  g_script_double->engine_variables = true;
  Store(g_script_double->globals["msg"], nullptr);
  Store(g_script_double->globals["each"], nullptr);
  return true;
}

void DeleteGlobals() {
  // The map holds raw references and would not release them itself, so each slot is emptied before
  // the entries go.
  for (auto& entry : g_script_double->globals) Store(entry.second, nullptr);
  g_script_double->globals.clear();
}

void DeleteEngineVariables() {
  g_script_double->engine_variables = false;
  Store(g_script_double->result, nullptr);
  DeleteGlobals();
}

void SetResult(ZnValueRef value) { Store(g_script_double->result, value); }

bool ConvertToString(ZnExecContext& context, ZnValueRef value, ZnStringRef* r_string) {
  if (ZnValueConvertToString(value, r_string)) return true;
  context.status = kZnExecStatusError;
  return false;
}

// Data stays as it is; any other value gives the native bytes of its text.
bool ConvertToData(ZnExecContext& context, ZnValueRef value, ZnDataRef* r_data) {
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeData) {
    *r_data = ZnValueRetain(value);
    return true;
  }
  ZnStringRef string = nullptr;
  if (!ConvertToString(context, value, &string)) return false;
  bool ok = ZnDataConvertStringToData(string, r_data);
  // The text is a temporary with its own count, let go whether or not the conversion worked.
  ZnValueRelease(string);
  return ok;
}

void Throw(ZnExecContext& context, uint16_t error) {
  g_script_double->last_error = error;
  g_script_double->errors += 1;
  context.status = kZnExecStatusError;
}

// An identifier: a letter, "_" or a byte above 127, then letters, digits,
// "_" or such bytes.
bool IsSingleToken(ZnStringRef text) {
  uint32_t length = ZnStringGetLength(text);
  if (length == 0) return false;
  for (uint32_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(ZnStringGetNativeCharAtIndex(text, i));
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 128;
    bool digit = c >= '0' && c <= '9';
    // A digit passes from the second place on: "A1" is a token, while "1A" fails at index 0 and "A
    // B" at the space.
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

void StopDebugger() { g_script_double->debugger_stops += 1; }

const ZnEngineScriptHooks kHooks = {
    .set_global = SetGlobal,
    .globals_exist = GlobalsExist,
    .create_engine_variables = CreateEngineVariables,
    .delete_engine_variables = DeleteEngineVariables,
    .set_result = SetResult,
    .convert_to_string = ConvertToString,
    .convert_to_data = ConvertToData,
    .throw_error = Throw,
    .is_single_token = IsSingleToken,
    .stop_debugger = StopDebugger,
};

}  // namespace

void ScriptDoubleInstall(ScriptDouble* script) {
  g_script_double = script;
  ZnEngineSetScriptHooks(&kHooks);
}

void ScriptDoubleRemove() {
  // The hooks go first, so the engine can't call into a double that is being emptied. The pointer
  // is cleared last because DeleteGlobals still works through it.
  ZnEngineSetScriptHooks(nullptr);
  Store(g_script_double->result, nullptr);
  DeleteGlobals();
  g_script_double = nullptr;
}

std::string ScriptDoubleGlobal(const char* name) {
  std::string key(name);
  // Folds the name as Key does, so "$HOME" finds the entry stored as "$home".
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto found = g_script_double->globals.find(key);
  return found == g_script_double->globals.end() ? "<none>" : Text(found->second);
}

std::string ScriptDoubleResult() {
  ZnValueRef result = g_script_double->result;
  return result == nullptr ? "" : Text(result);
}
