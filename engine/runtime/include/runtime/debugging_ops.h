// The Debugging module: the breakpoint command and the properties through
// which a script-level debugger reads and steers the engine's debugger
// (trace settings, breakpoints, watches and the list of execution
// contexts). Every operation follows the calling shape of runtime_frame.h.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

// Execution errors of the module.
enum : uint16_t {
  kZnExecErrorNoTraceStack = 454,
};

// Stops in the debugger at the position ("traceBreak").
void ZnDebuggingExecBreakpoint(ZnExecContext& context, uint32_t line, uint32_t column);

void ZnDebuggingGetTraceAbort(ZnExecContext& context, bool* r_value);
void ZnDebuggingSetTraceAbort(ZnExecContext& context, bool value);
// Milliseconds, kept for the debugger's scripts.
void ZnDebuggingGetTraceDelay(ZnExecContext& context, uint32_t* r_value);
void ZnDebuggingSetTraceDelay(ZnExecContext& context, uint32_t value);
void ZnDebuggingGetTraceReturn(ZnExecContext& context, bool* r_value);
void ZnDebuggingSetTraceReturn(ZnExecContext& context, bool value);
// The context depth at which stepping resumes; 65535 means any.
void ZnDebuggingGetTraceUntil(ZnExecContext& context, uint32_t* r_value);
void ZnDebuggingSetTraceUntil(ZnExecContext& context, uint32_t value);
void ZnDebuggingGetMessageMessages(ZnExecContext& context, bool* r_value);
void ZnDebuggingSetMessageMessages(ZnExecContext& context, bool value);
// The traced stack's name (empty when none); set by name as seen from the
// default stack (error 454 when there is none), or empty for none.
void ZnDebuggingGetTraceStack(ZnExecContext& context, ZnStringRef* r_value);
void ZnDebuggingSetTraceStack(ZnExecContext& context, ZnStringRef value);
void ZnDebuggingGetBreakpoints(ZnExecContext& context, ZnStringRef* r_value);
void ZnDebuggingSetBreakpoints(ZnExecContext& context, ZnStringRef value);
void ZnDebuggingGetWatchedVariables(ZnExecContext& context, ZnStringRef* r_value);
void ZnDebuggingSetWatchedVariables(ZnExecContext& context, ZnStringRef value);
// The selected context: its object's long id, handler name and line; set by
// number (from 1) or by an object reference and a line.
void ZnDebuggingGetDebugContext(ZnExecContext& context, ZnStringRef* r_value);
void ZnDebuggingSetDebugContext(ZnExecContext& context, ZnStringRef value);
// One line per listed context, innermost last (the getter's own context
// ends the list).
void ZnDebuggingGetExecutionContexts(ZnExecContext& context, ZnStringRef* r_value);
