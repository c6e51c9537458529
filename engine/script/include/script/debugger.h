// The debugger's state and its hooks. The engine has no debugger window of
// its own: it reports execution to a script-level debugger by sending trace
// messages ("trace", "traceBreak", "traceError", "traceDone",
// "updateVariable") to the stack being traced (the "tracestack" property) or
// to the running object, from where they travel the message path to
// whatever script handles them, and it waits until that script lets
// execution continue ("tracereturn").
//
// All of it is dormant while nothing is traced: the statement lists test
// one flag (ZnDebugIsActive) before each statement, which is set only while
// tracing is on or a breakpoint exists.
#pragma once

#include <cstdint>

#include "engine/engine_globals.h"
#include "engine/object_handle.h"
#include "foundation/api.h"

class ZnExecContext;
class ZnParameter;
class ZnVariable;

// Tracing is on or at least one breakpoint exists.
extern bool Zndebugactive;
inline bool ZnDebugIsActive() { return Zndebugactive; }

// ---- Settings (the trace properties) ------------------------------------------

// "traceuntil" when it means any depth.
constexpr uint16_t kZnTraceUntilAnyDepth = 65535;

// The tracing flag: every statement sends "trace" while it is set.
bool ZnDebugIsTracing();
void ZnDebugSetTracing(bool tracing);
// "traceabort", "tracereturn" (true at start-up), "traceuntil" (65535) and
// "tracedelay" (500, kept for the scripts; the engine does not read it).
extern bool Zntraceabort;
extern bool Zntracereturn;
extern uint16_t Zntraceuntil;
extern uint16_t Zntracedelay;
// "tracestack": the stack being traced; its handlers run with tracing on
// and the trace messages go to it.
extern ZnObjectRef Zntracestack;
// The stack that the debugger holds while a trace message is delivered is
// the engine's Zntraceheldstack (engine/engine_globals.h): the window
// layer passes no input to its window.

// Every setting, breakpoint and watch back to its start-up value (engine
// shutdown, and between tests).
void ZnDebugReset();

// ---- Hooks of the executor ------------------------------------------------------

// Before each statement (and after each iteration of a repeat) while the
// debugger is active: "trace" while tracing, else "traceBreak" for each
// breakpoint on the line of the running script.
void ZnDebugOnStatement(ZnExecContext& context, uint16_t line, uint16_t column);
// Offers the failure of the statement at the context's position with the
// list's error code: true after "traceError" was delivered, false when the
// debugger is already showing an error.
bool ZnDebugOnError(ZnExecContext& context, uint16_t code);
// The breakpoint command: the run-loop actions run once, then "traceBreak".
void ZnDebugBreak(ZnExecContext& context, uint16_t line, uint16_t column);
// "traceDone" for the context (after the outermost traced handler ends).
void ZnDebugDone(ZnExecContext& context);
// A variable changed: the first watch that matches it sends
// "updateVariable" (when its condition, if any, holds). Callers test
// Zndebugwatching first (at least one watch is set).
extern bool Zndebugwatching;
void ZnDebugCheckWatches(ZnExecContext& context, ZnVariable& variable);

// ---- Breakpoints and watches as text ------------------------------------------------

// One line per breakpoint whose object exists: long id, line and, when it
// has one, the condition, separated by commas. Empty when there are none.
bool ZnDebugGetBreakpoints(ZnStringRef* r_text);
// Replaces every breakpoint by those of the text (lines that do not
// resolve are skipped).
void ZnDebugSetBreakpoints(ZnExecContext& context, ZnStringRef text);
// The breakpoints of the object, and those whose object has gone, keep
// their place empty; with no object all of them go.
void ZnDebugClearBreakpoints(ZnObjectBase* object);
uint32_t ZnDebugBreakpointCount();

// One line per watch: object long id (empty when none), handler name,
// variable name and condition, separated by commas.
bool ZnDebugGetWatches(ZnStringRef* r_text);
void ZnDebugSetWatches(ZnExecContext& context, ZnStringRef text);
void ZnDebugClearWatches();
uint32_t ZnDebugWatchCount();

// Execution errors of the debugger.
enum : uint16_t {
  kZnExecErrorDebugHandlerFailed = 353,
};
