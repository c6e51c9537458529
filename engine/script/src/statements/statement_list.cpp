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

void ZnExecRunFlaggedWork() { ZnEngineRunPending(UINT32_MAX); }

namespace {

int32_t RunOne(ZnStatement* statement, ZnExecContext& context) {
  context.line = statement->line;
  context.column = statement->column;
  statement->Exec(context);
  int32_t status = context.status;
  context.status = kZnExecStatusNormal;
  ZnExecRunPendingWork();
  return status;
}

// A statement that failed while the debugger is active: the debugger has
// shown the error and the statement runs again. While tracing, its new
// status decides (another failure is shown again); with only breakpoints it
// runs once more and the error stands.
[[gnu::noinline]] int32_t OfferFailure(ZnStatement* statement, ZnExecContext& context, uint16_t debugger_code) {
  int32_t status = kZnExecStatusError;
  for (;;) {
    if (!ZnDebugOnError(context, debugger_code) || Znexittotop) return status;
    if (!ZnDebugIsTracing()) {
      RunOne(statement, context);
      return kZnExecStatusError;
    }
    status = RunOne(statement, context);
    if (status != kZnExecStatusError || !ZnDebugIsActive() || Znlockerrordialogs) return status;
  }
}

}  // namespace

int32_t ZnStatementListRun(ZnStatement* first, ZnExecContext& context, uint16_t debugger_code) {
  int32_t status = kZnExecStatusNormal;
  for (ZnStatement* statement = first; statement != nullptr; statement = statement->next) {
    if (ZnDebugIsActive()) [[unlikely]] {
      ZnDebugOnStatement(context, statement->line, statement->column);
      if (Znexittotop) return status;
    }
    status = RunOne(statement, context);
    if (status == kZnExecStatusNormal) [[likely]] {
      if (Znexittotop) return kZnExecStatusNormal;
      continue;
    }
    if (status == kZnExecStatusError && debugger_code != 0 && ZnDebugIsActive() && !Znlockerrordialogs) {
      status = OfferFailure(statement, context, debugger_code);
      if (status == kZnExecStatusNormal) {
        if (Znexittotop) return kZnExecStatusNormal;
        continue;
      }
    }
    if (status == kZnExecStatusError && Znexittotop) return kZnExecStatusNormal;
    return status;
  }
  return status;
}

int32_t ZnStatementListFailed(ZnExecContext& context, uint16_t error_code) {
  ZnExecContextThrow(context, error_code, nullptr);
  context.status = kZnExecStatusNormal;
  return kZnExecStatusError;
}
