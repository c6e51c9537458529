// Running a list of statements (a handler's body, the branches of if, the
// body of repeat, the blocks of switch and try, text run by "do"), and the
// engine-wide state the lists consult.
#pragma once

#include <cstdint>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "script/debugger.h"
#include "script/statement.h"

class ZnExecContext;

// Try statements being executed: errors inside are never offered to the
// debugger.
extern uint32_t Zntrydepth;
// Set when a handler ends by passing its message.
extern bool Znmessagepassed;

// Runs the statements in order and returns the final status (1 for an empty
// list). A failing statement adds the list's error code at the context's
// position and ends the list with 0; a status of 2 or more ends it at once;
// "exit to top" (Znexittotop) ends it with 1.
inline int32_t ZnStatementListExecute(ZnStatement* first, ZnExecContext& context, uint16_t error_code);

// The same loop without a list error code: a failing statement ends the list
// with 0 and only its own errors. With `debugger_code` non-zero a failure is
// first offered to the debugger with that code, when the debugger is active.
int32_t ZnStatementListRun(ZnStatement* first, ZnExecContext& context, uint16_t debugger_code);

// The failure of a list run by ZnStatementListExecute: the list's error
// code at the context's position; 0.
int32_t ZnStatementListFailed(ZnExecContext& context, uint16_t error_code);

// The debugger hears of the statement before it runs: true when that ended
// everything (exit to top). Out of line, so that the loops read a
// statement's position only to run it.
[[gnu::noinline]] bool ZnStatementListDebugStopsBefore(ZnExecContext& context, const ZnStatement& statement);

// ZnStatementListRun inline, for the lists that run most (the branches of
// if): the same loop.
[[gnu::always_inline]] inline int32_t ZnStatementListRunInline(ZnStatement* first, ZnExecContext& context,
                                                               uint32_t debugger_code);
// ZnStatementListExecute with the loop inline.
[[gnu::always_inline]] inline int32_t ZnStatementListExecuteInline(ZnStatement* first, ZnExecContext& context,
                                                                   uint16_t error_code);

inline int32_t ZnStatementListExecute(ZnStatement* first, ZnExecContext& context, uint16_t error_code) {
  // Inside a try statement errors are never offered to the debugger.
  int32_t status = ZnStatementListRun(first, context, Zntrydepth == 0 ? error_code : 0);
  if (status != kZnExecStatusError) [[likely]] return status;
  return ZnStatementListFailed(context, error_code);
}

// Whether the user pressed the interrupt key; asked at every handler call,
// every repeat iteration and every "do". Headless there is no keyboard: the
// answer is that of the interrupt check a harness installed (null for none),
// such as the fuzz target's budget of steps and memory.
using ZnExecInterruptCheck = bool (*)();
void ZnExecSetInterruptCheck(ZnExecInterruptCheck check);
// The check installed (null for none).
extern ZnExecInterruptCheck Znexecinterruptcheck;
// (Inline: every handler call and repeat iteration asks.)
inline bool ZnExecAbortKeyPressed() { return Znexecinterruptcheck != nullptr && Znexecinterruptcheck(); }
// The native stack used since the engine's entry (Znstackbottom) is beyond
// the recursion limit; never while no entry has been recorded.
// (Inline: every handler run asks it.)
inline bool ZnExecRecursionLimitReached() {
  if (Znstackbottom == 0) return false;
  char marker = 0;
  const uintptr_t here = reinterpret_cast<uintptr_t>(&marker);
  // The distance either way is beyond the limit exactly when here lies
  // outside [bottom - limit, bottom + limit]: one unsigned comparison, as
  // a place below bottom - limit wraps around to a large number.
  const uintptr_t limit = Znrecursionlimit;
  return here - (Znstackbottom - limit) > 2 * limit;
}
// Runs the engine's deferred work (flagged in Zndeferredwork).
void ZnExecRunFlaggedWork();
// Runs the engine's deferred work when any is flagged.
// (Inline: every statement asks, and mostly nothing is flagged.)
inline void ZnExecRunPendingWork() {
  if (Zndeferredwork != 0) [[unlikely]] ZnExecRunFlaggedWork();
}

// One statement of a list run: its status, the context's left normal.
[[gnu::always_inline]] inline int32_t ZnStatementListRunOne(ZnStatement* statement, ZnExecContext& context) {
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
[[gnu::noinline]] int32_t ZnStatementListOfferFailure(ZnStatement* statement, ZnExecContext& context,
                                                   uint32_t debugger_code);

inline int32_t ZnStatementListRunInline(ZnStatement* first, ZnExecContext& context, uint32_t debugger_code) {
  int32_t status = kZnExecStatusNormal;
  for (ZnStatement* statement = first; statement != nullptr; statement = statement->next) {
    if (ZnDebugIsActive()) [[unlikely]] {
      if (ZnStatementListDebugStopsBefore(context, *statement)) return status;
    }
    status = ZnStatementListRunOne(statement, context);
    if (status == kZnExecStatusNormal) [[likely]] {
      if (Znexittotop) return kZnExecStatusNormal;
      continue;
    }
    if (status == kZnExecStatusError && debugger_code != 0 && ZnDebugIsActive() && !Znlockerrordialogs) {
      status = ZnStatementListOfferFailure(statement, context, debugger_code);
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

inline int32_t ZnStatementListExecuteInline(ZnStatement* first, ZnExecContext& context, uint16_t error_code) {
  int32_t status = ZnStatementListRunInline(first, context, Zntrydepth == 0 ? error_code : 0);
  if (status != kZnExecStatusError) [[likely]] return status;
  return ZnStatementListFailed(context, error_code);
}
