// Script text built at run time: "do" parses a text as statements and runs
// them in the running handler, "value" evaluates a text as one expression.
// The statements see the handler's variables, "it" and the result; settings
// that the text changes (delimiters, number format, string options) last
// only while the text runs.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"
#include "script/exec_value.h"

// Execution errors of run-time script text.
enum : uint16_t {
  // Texts that run "do" again nest on the native stack: past the engine's
  // recursion limit the text is refused.
  kZnExecErrorDoRecursionLimit = 2,
  kZnExecErrorDoInterrupted = 160,
  kZnExecErrorDoParse = 161,
  kZnExecErrorDoStatement = 162,
  kZnExecErrorDoEndsInLineEnd = 165,
  kZnExecErrorDoNotAWord = 166,
  kZnExecErrorDoNotACommand = 167,
  kZnExecErrorValue = 831,
};

// Parses the text as statements and, when every line parses, runs them in
// order on a copy of the context. Line and column are those of the calling
// statement: every error added here carries them, and so do the errors of
// the text's top-level statements. The context's status is left as it was
// when all went well and becomes 0 on error. "explicitvariables" is off
// while the text is parsed. Exit, return and pass end the text only.
void ZnExecContextDoScript(ZnExecContext& context, ZnStringRef text, uint16_t line, uint16_t column);

// Parses the text as exactly one expression (commas join items into one
// list) and evaluates it as a value (a new reference for the caller). A text
// that is not exactly one expression sets status 0 and adds no execution
// error (the parser has added its parse errors); a failed evaluation adds
// error 831. False on failure, with *r_value null.
bool ZnExecContextEvalStringAsExpression(ZnExecContext& context, ZnStringRef text, ZnValueRef* r_value);
// The same, delivering the expression's typed value unconverted (the caller
// releases it).
bool ZnExecContextEvalStringAsExecValue(ZnExecContext& context, ZnStringRef text, ZnExecValue& r_value);
