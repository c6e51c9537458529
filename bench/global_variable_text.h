// What the benchmarks of objects read back from the engine after a run: the
// text of a global variable that the scripts under test kept up to date.
#pragma once

#include <string>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/variable.h"

// One timed run: whether it worked, how long it took and what it left to
// compare with the peer.
struct BenchOutcome {
  bool ok = false;
  double milliseconds = 0;
  std::string check;
};

// The global's value as text, or "none" when there is no such global or it
// does not convert.
inline std::string GlobalVariableText(const char* name) {
  ZnVariable* variable = ZnGlobalVariableFindByCString(name);
  if (variable == nullptr) return "none";
  ZnExecContext context;
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, variable->GetValue(), &text)) return "none";
  std::string result = ZnStringGetCString(text);
  ZnValueRelease(text);
  return result;
}
