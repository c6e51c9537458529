// A double of the script library as the engine core reaches it: globals by
// name (caseless), the engine's variables and error lists (only whether
// they exist), the result, the last error raised, conversions of plain
// values, a lexer that knows identifiers only, and a count of the times the
// debugger was told to let go.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "foundation/api.h"

struct ScriptDouble {
  // The globals, by their name in lower case (retained values).
  std::map<std::string, ZnValueRef> globals;
  bool engine_variables = false;
  // The result (retained; null is empty).
  ZnValueRef result = nullptr;
  uint16_t last_error = 0;
  uint32_t errors = 0;
  uint32_t debugger_stops = 0;
};

extern ScriptDouble* g_script_double;

void ScriptDoubleInstall(ScriptDouble* script);
// Takes the hooks out and lets go of what the double holds.
void ScriptDoubleRemove();

// A global's text ("<none>" when there is no such global, "<null>" when it
// is empty; numbers as integers).
std::string ScriptDoubleGlobal(const char* name);
// The result's text ("" when empty).
std::string ScriptDoubleResult();
