// The debugger's hooks and the delivery of trace messages: the per-statement
// hook, the error hook, the breakpoint command, "traceDone" and the watch
// check, each ending in one delivery that sends the message to the trace
// stack (or the running object) and waits until the debugger's scripts let
// execution go on.
#include "script/debugger.h"

#include "debugger/debugger_tables.h"
#include "engine/call_extras.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/main_loop.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "script/context_stack.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/object_access.h"
#include "script/parameter.h"
#include "script/run_script_text.h"
#include "script/variable.h"

bool Zndebugactive = false;
bool Zntraceabort = false;
bool Zntracereturn = true;
uint16_t Zntraceuntil = kZnTraceUntilAnyDepth;
uint16_t Zntracedelay = 500;
ZnObjectRef Zntracestack;

namespace {

bool g_tracing = false;
// Set while "traceError" is being delivered.
bool g_in_error = false;
// Trace messages being delivered: the debugger's own variables are not
// watched, so that a watch of a global cannot call itself.
uint32_t g_deliveries = 0;

// The longest the delivery waits for an event before it looks at
// "tracereturn" again.
constexpr double kTraceReturnPoll = 10.0;

void UpdateActive() { Zndebugactive = g_tracing || ZnDebugBreakpointCount() > 0; }

// The chain of the message's parameters on the caller's frame.
struct TraceParameters {
  ZnParameter items[4];
  uint32_t count = 0;
  void Add(ZnValueRef value) {
    if (!items[count].SetValue(value != nullptr ? value : kZnEmptyString)) ZnExecDropPendingError();
    if (count > 0) items[count - 1].next = &items[count];
    count += 1;
  }
  void AddNumber(double number) {
    items[count].SetNumber(number);
    if (count > 0) items[count - 1].next = &items[count];
    count += 1;
  }
  ZnParameter* First() { return count > 0 ? &items[0] : nullptr; }
};

bool IsHandled(int32_t status) { return status == kZnExecStatusNormal || status == kZnExecStatusExitHandler; }

ZnNameRef RunningHandlerName(const ZnExecContext& context) {
  return context.handler != nullptr ? context.handler->Name() : kZnEmptyName;
}

// Sends the message to the trace stack (or the context's object) and waits,
// while it was handled, for the debugger's scripts to set "tracereturn".
void Enter(ZnExecContext& context, ZnNameRef message, ZnParameter* parameters) {
  bool saved_abort = Znexittotop;
  ZnEngineLockState locks;
  ZnEngineSaveLocks(&locks);
  ZnEngineResetLocks(true);

  ZnObjectBase* target = Zntracestack.Get();
  if (target == nullptr) target = context.object;
  g_tracing = false;
  UpdateActive();
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  Zntraceheldstack.Set(access != nullptr && target != nullptr ? access->StackOfObject(target) : nullptr);

  // The debugger's own results leave the traced script's result alone.
  ZnVariable* debug_result = nullptr;
  if (!ZnVariable::CreateWithName(ZnNAME("Zndebugresult"), &debug_result)) {
    ZnExecDropPendingError();
    debug_result = nullptr;
  }
  ZnVariable* saved_result = ZnResultExchangeVariable(debug_result);
  uint8_t saved_result_mode = Znresultmode;

  Zntracereturn = false;
  Zntraceabort = false;
  bool abort = false;
  g_deliveries += 1;
  int32_t status = ZnScriptSendMessage(target, message, parameters, true, false);
  if (IsHandled(status)) {
    while (!Zntracereturn && Znscreen != nullptr && Znquit == 0) {
      ZnEngineResetLocks(false);
      Znscreen->Wait(kTraceReturnPoll, true, true);
    }
    if (Zntracetarget.Get() == nullptr) Zntracetarget.Set(context.object);
    if (Zntraceabort) {
      Zntraceabort = false;
      abort = true;
    } else if (Zntracestack.Get() != nullptr) {
      g_tracing = true;
    }
  }
  g_deliveries -= 1;
  UpdateActive();

  Zntraceheldstack.Set(nullptr);
  ZnResultExchangeVariable(saved_result);
  Znresultmode = saved_result_mode;
  delete debug_result;
  ZnEngineRestoreLocks(&locks);
  Znexittotop = saved_abort || abort;
}

// Sends a trace message about the position: the running handler's name, the
// line and the column, and a fourth parameter: with an error code the error
// list's text (the code and where the failing handler is added first),
// otherwise the text when there is one.
void SendTrace(ZnExecContext& context, const char* message, uint16_t line, uint16_t column, uint16_t code,
               ZnStringRef text) {
  context.line = line;
  context.column = column;
  ZnExecContextStackEntry entry(context);
  TraceParameters parameters;
  parameters.Add(ZnNameGetString(RunningHandlerName(context)));
  parameters.AddNumber(line);
  parameters.AddNumber(column);
  ZnStringRef errors = nullptr;
  if (code != 0 && Znexecerrors != nullptr) {
    Znexecerrors->AddAt(code, line, column);
    ZnStringRef long_id = nullptr;
    ZnScriptFormatObjectName(context.object, kZnObjectNameLongId, &long_id);
    Znexecerrors->Add(kZnExecErrorDebugHandlerFailed, line, column, long_id);
    ZnValueReleaseInline(long_id);
    if (!Znexecerrors->CopyText(&errors)) ZnExecDropPendingError();
    parameters.Add(errors);
  } else if (text != nullptr && ZnStringGetLength(text) > 0) {
    parameters.Add(text);
  }
  Enter(context, ZnNAME(message), parameters.First());
  ZnValueReleaseInline(errors);
  if (code != 0 && Znexecerrors != nullptr) Znexecerrors->Clear();
}

// The object whose script the context runs: the behavior's object when a
// behavior's handler runs.
ZnObjectBase* ScriptObject(ZnExecContext& context) {
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  return access != nullptr ? access->GetScriptObject(context) : context.object;
}

void RunLoopActionsOnce() {
  if (Znscreen != nullptr) Znscreen->RunloopActions().Run();
}

}  // namespace

bool ZnDebugIsTracing() { return g_tracing; }

void ZnDebugSetTracing(bool tracing) {
  g_tracing = tracing;
  UpdateActive();
}

void ZnDebugReset() {
  g_tracing = false;
  g_in_error = false;
  Zntraceabort = false;
  Zntracereturn = true;
  Zntraceuntil = kZnTraceUntilAnyDepth;
  Zntracedelay = 500;
  ZnCallExtrasSetObject(Zntracestack, nullptr, kZnCallExtraTraceStack);
  Zntraceheldstack.Set(nullptr);
  ZnDebugClearBreakpoints(nullptr);
  ZnDebugClearWatches();
  UpdateActive();
}

void ZnDebugRefreshActive() { UpdateActive(); }

void ZnDebugOnStatement(ZnExecContext& context, uint16_t line, uint16_t column) {
  if (ZnNameIsEqualToCaseless(RunningHandlerName(context), ZnNAME("message"))) return;
  if (g_tracing && (Zntraceuntil == kZnTraceUntilAnyDepth || Zntraceuntil == ZnExecContextStackCount())) {
    Zntraceuntil = kZnTraceUntilAnyDepth;
    SendTrace(context, "trace", line, column, 0, nullptr);
    return;
  }
  uint32_t count = ZnDebugBreakpointCount();
  if (count == 0) return;
  ZnObjectBase* holder = ScriptObject(context);
  for (uint32_t i = 0; i < count; ++i) {
    const ZnDebugBreakpoint* breakpoint = ZnDebugBreakpointAt(i);
    // A handler of the debugger may change the table: it is read again for
    // every breakpoint.
    if (breakpoint == nullptr || breakpoint->line != line || breakpoint->object.Get() != holder ||
        holder == nullptr)
      continue;
    ZnStringRef condition = breakpoint->condition != nullptr ? ZnStringRef(ZnValueRetainInline(breakpoint->condition))
                                                             : nullptr;
    SendTrace(context, "traceBreak", line, column, 0, condition);
    ZnValueReleaseInline(condition);
    count = ZnDebugBreakpointCount();
  }
}

bool ZnDebugOnError(ZnExecContext& context, uint16_t code) {
  RunLoopActionsOnce();
  if (g_in_error) return false;
  g_in_error = true;
  SendTrace(context, "traceError", context.line, context.column, code, nullptr);
  // The errors of the handlers that unwind now are not recorded until the
  // end of this event's handling.
  Znerrorsuppressdepth += 1;
  g_in_error = false;
  return true;
}

void ZnDebugBreak(ZnExecContext& context, uint16_t line, uint16_t column) {
  RunLoopActionsOnce();
  SendTrace(context, "traceBreak", line, column, 0, nullptr);
}

void ZnDebugDone(ZnExecContext& context) { Enter(context, ZnNAME("traceDone"), nullptr); }

void ZnDebugCheckWatches(ZnExecContext& context, ZnVariable& variable) {
  uint32_t count = ZnDebugWatchCount();
  if (count == 0 || g_deliveries > 0) return;
  ZnNameRef handler = RunningHandlerName(context);
  bool global = (variable.flags & kZnVariableFlagGlobal) != 0;
  for (uint32_t i = 0; i < count; ++i) {
    const ZnDebugWatch* watch = ZnDebugWatchAt(i);
    ZnObjectBase* object = watch->object.Get();
    if (object != nullptr && object != context.object) continue;
    bool has_handler = watch->handler != nullptr && !ZnNameIsEmpty(watch->handler);
    if (has_handler && !ZnNameIsEqualToCaseless(watch->handler, handler)) continue;
    if (variable.name == nullptr || !ZnNameIsEqualToCaseless(watch->variable, variable.name)) continue;
    if (watch->object.GetHandle() == nullptr && !has_handler && !global) continue;
    // The first watch that matches decides.
    if (watch->condition != nullptr && ZnStringGetLength(watch->condition) > 0) {
      ZnStringRef condition = static_cast<ZnStringRef>(ZnValueRetainInline(watch->condition));
      ZnValueRef value = nullptr;
      int32_t saved_status = context.status;
      bool holds = false;
      if (!ZnExecContextEvalStringAsExpression(context, condition, &value) ||
          !ZnExecConvertToBool(context, value, &holds)) {
        ZnExecDropPendingError();
        holds = false;
      }
      ZnValueReleaseInline(value);
      ZnValueReleaseInline(condition);
      context.status = saved_status;
      if (!holds) return;
    }
    TraceParameters parameters;
    parameters.AddNumber(context.line);
    parameters.Add(ZnNameGetString(variable.name));
    parameters.Add(variable.GetValue());
    Enter(context, ZnNAME("updateVariable"), parameters.First());
    return;
  }
}
