// Running statement lists, with the status protocol, exit to top and the
// points where the debugger and deferred engine work get their turn.
#include "script/statement_list.h"

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/main_loop.h"
#include "script/exec_context_ops.h"
#include "script/statement.h"

uint32_t Zntrydepth = 0;
bool Znmessagepassed = false;

ZnExecInterruptCheck Znexecinterruptcheck = nullptr;

void ZnExecSetInterruptCheck(ZnExecInterruptCheck check) { Znexecinterruptcheck = check; }

// True means exit to top is in force once the debugger has had its turn, because the flag is read
// after the call and not before it.
bool ZnStatementListDebugStopsBefore(ZnExecContext& context, const ZnStatement& statement) {
  ZnDebugOnStatement(context, statement.line, statement.column);
  return Znexittotop;
}

void ZnExecRunFlaggedWork() { ZnEngineRunPending(UINT32_MAX); }

// Each pass asks the debugger first, and a refusal or an exit to top hands back the last status.
// With tracing off the statement runs once more and the answer is still an error. With tracing on
// the rerun's own status counts, so a statement that succeeds on the second try returns that
// success, and one that fails again goes round while the debugger is active and error dialogs are
// not locked.
int32_t ZnStatementListOfferFailure(ZnStatement* statement, ZnExecContext& context, uint32_t debugger_code) {
  int32_t status = kZnExecStatusError;
  for (;;) {
    if (!ZnDebugOnError(context, static_cast<uint16_t>(debugger_code)) || Znexittotop) return status;
    if (!ZnDebugIsTracing()) {
      ZnStatementListRunOne(statement, context);
      return kZnExecStatusError;
    }
    status = ZnStatementListRunOne(statement, context);
    if (status != kZnExecStatusError || !ZnDebugIsActive() || Znlockerrordialogs) return status;
  }
}

int32_t ZnStatementListRun(ZnStatement* first, ZnExecContext& context, uint16_t debugger_code) {
  return ZnStatementListRunInline(first, context, debugger_code);
}

// The status is set back to normal after the throw, so the caller learns of the failure from the
// return value and not from the context.
int32_t ZnStatementListFailed(ZnExecContext& context, uint16_t error_code) {
  ZnExecContextThrow(context, error_code, nullptr);
  context.status = kZnExecStatusNormal;
  return kZnExecStatusError;
}
