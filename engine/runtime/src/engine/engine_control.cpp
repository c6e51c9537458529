// The Engine module's control of the run: the waits of the "wait" command,
// quitting, and assertions.
#include "engine/call_extras.h"
#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/engine_messages.h"
#include "script/debugger.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/object_access.h"
#include "script/parameter.h"

namespace {

// How often a conditional wait looks at its condition again (seconds).
constexpr double kConditionPoll = 0.25;

// One wait of the screen; true when it was interrupted (the engine is
// quitting or the user pressed the abort key).
bool ScreenWait(double seconds, bool dispatch, bool anyevent) {
  if (Znscreen == nullptr) return false;
  return Znscreen->Wait(seconds, dispatch, anyevent);
}

void WaitOnCondition(ZnExecContext& context, ZnExpression* condition, bool until, bool with_messages) {
  for (;;) {
    ZnBooleanRef value = nullptr;
    if (!ZnExecContextEvalExprAsBoolean(context, condition, kZnExecErrorWaitCondition, &value)) return;
    bool holds = value == kZnTrue;
    ZnValueRelease(value);
    if (holds == until) return;
    if (ScreenWait(kConditionPoll, with_messages, true)) {
      ZnRuntimeThrow(context, kZnExecErrorWaitInterrupted);
      return;
    }
  }
}

}  // namespace

void ZnEngineExecWaitFor(ZnExecContext& context, double duration, uint32_t unit, bool with_messages) {
  double seconds = duration;
  if (unit == kZnTimeUnitMilliseconds) {
    seconds = duration / 1000.0;
  } else if (unit != kZnTimeUnitSeconds) {
    seconds = duration / 60.0;
  }
  if (ScreenWait(seconds, with_messages, false)) ZnRuntimeThrow(context, kZnExecErrorWaitInterrupted);
}

void ZnEngineExecWaitForMessages(ZnExecContext& context) {
  if (ScreenWait(Znwaitdeadline, true, true)) ZnRuntimeThrow(context, kZnExecErrorWaitInterrupted);
}

void ZnEngineExecWaitUntil(ZnExecContext& context, ZnExpression* condition, bool with_messages) {
  WaitOnCondition(context, condition, true, with_messages);
}

void ZnEngineExecWaitWhile(ZnExecContext& context, ZnExpression* condition, bool with_messages) {
  WaitOnCondition(context, condition, false, with_messages);
}

void ZnEngineExecQuit(ZnExecContext&, int32_t exit_code) {
  // A stack that is going (its handle cleared) is asked nothing.
  ZnObjectBase* stack = Zndefaultstack.Get();
  ZnObjectBase* card = stack != nullptr ? stack->GetCard(0) : nullptr;
  if (card != nullptr) {
    int32_t answer = card->SendMessage(ZnNAME("shutDownRequest"));
    // A handler that takes the request (or fails or stops) keeps the engine
    // running.
    if (answer != kZnExecStatusPass && answer != kZnExecStatusNotHandled && answer != kZnExecStatusNotHandledOther)
      return;
    card = stack->GetCard(0);
    if (card != nullptr) card->SendMessage(ZnNAME("shutDown"));
  }
  Znexitcode = exit_code;
  Znquit = 1;
  Znexittotop = true;
  // A debugger that holds a script lets go of it.
  Zntraceabort = true;
  Zntracereturn = true;
  ZnCallExtrasSetObject(Zntracestack, nullptr, kZnCallExtraTraceStack);
}

void ZnEngineExecAssert(ZnExecContext& context, uint32_t kind, bool evaluated, bool value) {
  bool holds;
  switch (kind) {
    case kZnAssertFalse:
      holds = evaluated && !value;
      break;
    case kZnAssertSuccess:
      holds = evaluated;
      break;
    case kZnAssertFailure:
      holds = !evaluated;
      break;
    default:
      holds = evaluated && value;
      break;
  }
  // A plain, true or false assertion that cannot be evaluated is a failure
  // of the statement, not of the assertion.
  if ((kind == kZnAssertPlain || kind == kZnAssertTrue || kind == kZnAssertFalse) && !evaluated) {
    context.status = kZnExecStatusError;
    return;
  }
  if (holds) return;
  if (Znexecerrors != nullptr) Znexecerrors->Clear();
  ZnParameter parameters[4];
  ZnStringRef long_id = nullptr;
  if (!ZnScriptFormatObjectName(context.object, kZnObjectNameLongId, &long_id)) long_id = nullptr;
  bool made = parameters[0].SetValue(context.handler != nullptr ? ZnNameGetString(context.handler->Name())
                                                                 : kZnEmptyString) &&
              parameters[3].SetValue(long_id != nullptr ? long_id : kZnEmptyString);
  ZnValueRelease(long_id);
  if (!made) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
    return;
  }
  parameters[1].SetNumber(context.line);
  parameters[2].SetNumber(context.column);
  for (uint32_t i = 0; i < 3; ++i) parameters[i].next = &parameters[i + 1];
  ZnScriptSendMessage(context.object, ZnNAME("assertError"), parameters, true, false);
}
