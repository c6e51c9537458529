// What the benchmarks of objects share: the record of one timed run, the
// text of a global that the engine's scripts kept up to date, and the
// "<microseconds> <check>" line that their Tcl side prints.
#pragma once

#include <cstdlib>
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

// Reads the Tcl side's "<microseconds> <check>" line into the outcome; false
// (the outcome left as it is) when the line has no such shape.
inline bool ReadTclTimingLine(const std::string& output, BenchOutcome* outcome) {
  size_t space = output.find(' ');
  if (space == std::string::npos) return false;
  outcome->milliseconds = std::strtod(output.substr(0, space).c_str(), nullptr) / 1000.0;
  outcome->check = output.substr(space + 1, output.find('\n') - space - 1);
  outcome->ok = true;
  return true;
}
