// Waits for script execution to serve start-up, the main loop and shutdown.
#include "script_standin.h"

#include <new>
#include <unordered_map>

#include "engine/exec_context.h"
#include "foundation/foundation.h"

namespace {

ZnVariableStandIn* g_globals = nullptr;
// The globals by the caseless search key of their names, so that start-up
// with many arguments ("$0", "$1", ...) finds each in constant time. Names
// of one key may still differ in form, which the caseless comparison keeps
// apart.
std::unordered_multimap<uintptr_t, ZnVariableStandIn*>* g_globals_by_key = nullptr;

uintptr_t SearchKey(ZnNameRef name) { return reinterpret_cast<uintptr_t>(ZnNameGetCaselessSearchKey(name)); }

bool SameGlobalName(ZnNameRef left, ZnNameRef right) {
  return ZnStringIsEqualTo(ZnNameGetString(left), ZnNameGetString(right), kZnStringOptionCaseless);
}
bool g_error_lists = false;
uint16_t g_last_error = 0;

}  // namespace

bool ZnVariableStandInCreate(ZnNameRef name, ZnVariableStandIn** r_variable) {
  void* block;
  if (!ZnMemoryNew(sizeof(ZnVariableStandIn), &block)) return false;
  auto* variable = static_cast<ZnVariableStandIn*>(block);
  variable->name = name == nullptr ? nullptr : static_cast<ZnNameRef>(ZnValueRetain(name));
  variable->flags = 0;
  variable->value = nullptr;
  variable->next = nullptr;
  *r_variable = variable;
  return true;
}

void ZnVariableStandInDestroy(ZnVariableStandIn* variable) {
  if (variable == nullptr) return;
  if (variable->name != nullptr) ZnValueRelease(variable->name);
  if (variable->value != nullptr) ZnValueRelease(variable->value);
  ZnMemoryDelete(variable);
}

void ZnVariableStandInSetValue(ZnVariableStandIn* variable, ZnValueRef value) {
  ZnValueRef old = variable->value;
  variable->value = value == nullptr ? nullptr : ZnValueRetain(value);
  if (old != nullptr) ZnValueRelease(old);
}

bool ZnVariableStandInSetNumber(ZnVariableStandIn* variable, double number) {
  ZnNumberRef value;
  if (!ZnNumberCreateWithReal(number, &value)) return false;
  ZnVariableStandInSetValue(variable, value);
  ZnValueRelease(value);
  return true;
}

void ZnVariableStandInClear(ZnVariableStandIn* variable) { ZnVariableStandInSetValue(variable, nullptr); }

bool ZnGlobalVariableFindOrCreateStandIn(ZnNameRef name, ZnVariableStandIn** r_variable) {
  try {
    if (g_globals_by_key == nullptr) g_globals_by_key = new std::unordered_multimap<uintptr_t, ZnVariableStandIn*>();
    auto found = g_globals_by_key->equal_range(SearchKey(name));
    for (auto each = found.first; each != found.second; ++each) {
      if (SameGlobalName(each->second->name, name)) {
        *r_variable = each->second;
        return true;
      }
    }
    ZnVariableStandIn* variable;
    if (!ZnVariableStandInCreate(name, &variable)) return false;
    try {
      g_globals_by_key->emplace(SearchKey(name), variable);
    } catch (const std::bad_alloc&) {
      ZnVariableStandInDestroy(variable);
      throw;
    }
    variable->next = g_globals;
    g_globals = variable;
    *r_variable = variable;
    return true;
  } catch (const std::bad_alloc&) {
    return ZnErrorThrowOutOfMemory();
  }
}

ZnVariableStandIn* ZnGlobalVariableFindStandIn(const char* name) {
  for (ZnVariableStandIn* variable = g_globals; variable != nullptr; variable = variable->next) {
    if (ZnStringIsEqualToCString(ZnNameGetString(variable->name), name, kZnStringOptionCaseless)) {
      return variable;
    }
  }
  return nullptr;
}

bool ZnGlobalVariablesStandInExist() { return g_globals != nullptr; }

void ZnGlobalVariablesStandInDeleteAll() {
  delete g_globals_by_key;
  g_globals_by_key = nullptr;
  while (g_globals != nullptr) {
    ZnVariableStandIn* variable = g_globals;
    g_globals = variable->next;
    ZnVariableStandInDestroy(variable);
  }
}

bool ZnErrorListsStandInCreate() {
  g_error_lists = true;
  return true;
}

void ZnErrorListsStandInDestroy() { g_error_lists = false; }

bool ZnErrorListsStandInExist() { return g_error_lists; }

void ZnExecContextThrowStandIn(ZnExecContext& context, uint16_t error) {
  g_last_error = error;
  context.status = kZnExecStatusError;
}

uint16_t ZnExecErrorStandInLast() { return g_last_error; }

bool ZnScriptLexerStandInIsOneToken(ZnStringRef text) {
  uint32_t length = ZnStringGetLength(text);
  if (length == 0) return false;
  for (uint32_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(ZnStringGetNativeCharAtIndex(text, i));
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 128;
    bool digit = c >= '0' && c <= '9';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}
