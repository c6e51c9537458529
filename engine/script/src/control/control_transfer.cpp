// The statements that transfer control: throw, exit, next, pass and break,
// and the registration of every control statement with the factory.
#include <new>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "script/control_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/expression_parser.h"
#include "script/handler.h"
#include "script/statement_factory.h"

namespace {

// Ids of the exit-target table.
enum : uint32_t {
  // These values are compared with the ids that LookupExitTarget takes from kZnKeywordTableExit,
  // so they must agree with that table.
  kExitTargetTop = 1,
  kExitTargetRepeat = 2,
  kExitTargetSwitch = 3,
  kExitTargetTo = 4,
};

// The current token names the handler being parsed.
bool IsHandlerName(ZnScriptCursor& cursor) {
  // The comparison ignores case. Without a current handler, or with one that has no name, the
  // answer is false and the callers report their own error.
  ZnHandler* handler = cursor.Handler();
  if (handler == nullptr || handler->Name() == nullptr) return false;
  return ZnStringIsEqualTo(cursor.GetTokenString(), ZnNameGetString(handler->Name()), kZnStringOptionCaseless);
}

// Looks up the current token and keeps the low 16 bits of the entry's id. On failure r_id is left
// untouched and no error is added here, so a caller can try another meaning of the word.
bool LookupExitTarget(ZnScriptCursor& cursor, uint32_t* r_id) {
  const ZnKeywordEntry* entry = nullptr;
  if (cursor.LookupKeyword(kZnKeywordTableExit, &entry) != kZnParseNormal) return false;
  *r_id = entry->id & 0xFFFF;
  return true;
}

// Gives the factory a creator function for each class. The argument is ignored, and the result is
// null when memory runs out.
template <typename T>
ZnStatement* Make(uint32_t) {
  return new (std::nothrow) T();
}

}  // namespace

// ---- throw ---------------------------------------------------------------

ZnThrowStatement::~ZnThrowStatement() { delete expression; }

ZnParseStatus ZnThrowStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (ZnScriptCursorParseExpression(cursor, false, false, &expression) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorThrow, cursor);
    return kZnParseError;
  }
  return kZnParseNormal;
}

void ZnThrowStatement::Exec(ZnExecContext& context) {
  ZnStringRef text = nullptr;
  // If the evaluation itself fails, that error stands and no user error is thrown.
  if (!ZnExecContextEvalExprAsString(context, expression, kZnExecErrorThrow, &text)) {
    context.status = kZnExecStatusError;
    return;
  }
  ZnExecContextThrowUserError(context, text);
  // The text is released after the throw has used it. The status is then set to error, which is
  // how an enclosing try learns of the failure.
  ZnValueReleaseInline(text);
  context.status = kZnExecStatusError;
}

// ---- exit ----------------------------------------------------------------

ZnParseStatus ZnExitStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  uint32_t type = 0;
  if (cursor.NextToken(&type) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorExit, cursor);
    return kZnParseError;
  }
  uint32_t target = 0;
  // Exit targets are tried before the handler's name, so a handler named like one of the target
  // words cannot be left by its name here. An id without a case of its own falls through to the
  // name test.
  if (LookupExitTarget(cursor, &target)) {
    switch (target) {
      case kExitTargetRepeat:
        exit_status = kZnExecStatusExitRepeat;
        return kZnParseNormal;
      case kExitTargetSwitch:
        exit_status = kZnExecStatusExitSwitch;
        return kZnParseNormal;
      case kExitTargetTop:
        exit_status = kZnExecStatusExitToTop;
        return kZnParseNormal;
      case kExitTargetTo:
        // A missing word after this target gives kZnParseErrorExitTo, while a wrong word gives
        // kZnParseErrorExit.
        if (cursor.NextToken(&type) != kZnParseNormal) {
          Znparseerrors->AddAtScriptCursor(kZnParseErrorExitTo, cursor);
          return kZnParseError;
        }
        // The first half of the condition must come first: a failed lookup leaves target at
        // kExitTargetTo from the earlier one. The accepted form ends in the same status as
        // kExitTargetTop alone.
        if (LookupExitTarget(cursor, &target) && target == kExitTargetTop) {
          exit_status = kZnExecStatusExitToTop;
          return kZnParseNormal;
        }
        Znparseerrors->AddAtScriptCursor(kZnParseErrorExit, cursor);
        return kZnParseError;
      default:
        break;
    }
  }
  if (IsHandlerName(cursor)) {
    exit_status = kZnExecStatusExitHandler;
    return kZnParseNormal;
  }
  Znparseerrors->AddAtScriptCursor(kZnParseErrorExit, cursor);
  return kZnParseError;
}

void ZnExitStatement::Exec(ZnExecContext& context) {
  if (exit_status == kZnExecStatusExitToTop) {
    // An engine-wide flag, not a status: every running list unwinds.
    Znexittotop = true;
    // The status can stay normal because ZnTryStatement::Exec checks the flag as well as the
    // status after running a list.
    context.status = kZnExecStatusNormal;
    return;
  }
  // The status was chosen at parse time, so nothing is looked up here. ZnSwitchStatement::Exec
  // absorbs the exit-switch value and hands on the others.
  context.status = exit_status;
}

// ---- next ----------------------------------------------------------------

ZnParseStatus ZnNextStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  uint32_t type = 0;
  if (cursor.NextToken(&type) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorNextNothing, cursor);
    return kZnParseError;
  }
  uint32_t target = 0;
  // Shares the exit-target table but accepts the repeat target alone; other words in the table,
  // such as the one for switch, are refused.
  if (!LookupExitTarget(cursor, &target) || target != kExitTargetRepeat) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorNextWord, cursor);
    return kZnParseError;
  }
  return kZnParseNormal;
}

void ZnNextStatement::Exec(ZnExecContext& context) { context.status = kZnExecStatusNextRepeat; }

// ---- pass ----------------------------------------------------------------

ZnParseStatus ZnPassStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  ZnHandler* handler = cursor.Handler();
  // The private test comes before the name is read, so a private handler gets this error whatever
  // follows. A missing handler passes this test but fails in IsHandlerName below.
  if (handler != nullptr && handler->IsPrivate()) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorPassInPrivate, cursor);
    return kZnParseError;
  }
  uint32_t type = 0;
  if (cursor.NextToken(&type) != kZnParseNormal || !IsHandlerName(cursor)) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorPass, cursor);
    return kZnParseError;
  }
  ZnParseStatus status = cursor.NextToken(&type);
  // The end of the line after the handler's name is the plain form of pass. A token that could not
  // be read still fails.
  if (status != kZnParseNormal) return status == kZnParseError ? kZnParseError : kZnParseNormal;
  if (!cursor.TokenIs("to")) {
    // The token does not belong to this statement, so it is put back for whoever reads the line
    // next.
    cursor.StepBack();
    return kZnParseNormal;
  }
  if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorPass, cursor);
    return kZnParseError;
  }
  to_top = true;
  return kZnParseNormal;
}

void ZnPassStatement::Exec(ZnExecContext& context) {
  // Inside a catch list, the plain kZnExecStatusPass makes ZnTryStatement::Exec rethrow the caught
  // error; kZnExecStatusPassToTop is handed on as it is.
  context.status = to_top ? kZnExecStatusPassToTop : kZnExecStatusPass;
}

// ---- break ---------------------------------------------------------------

ZnParseStatus ZnBreakStatement::Parse(ZnScriptCursor& cursor) {
  // The keyword stands alone: no further token is read, and whatever follows is left to the
  // caller.
  SetPosition(cursor);
  return kZnParseNormal;
}

// Sets the same status as an exit with the switch target, so ZnSwitchStatement::Exec turns it back
// into normal.
void ZnBreakStatement::Exec(ZnExecContext& context) { context.status = kZnExecStatusExitSwitch; }

// ---- registration --------------------------------------------------------

void ZnControlStatementsRegister() {
  // Every Make instance has the same signature, so pairing an id with the wrong class would still
  // compile. A new control statement needs its own line here.
  ZnStatementFactoryRegister(kZnStatementIdBreak, Make<ZnBreakStatement>);
  ZnStatementFactoryRegister(kZnStatementIdExit, Make<ZnExitStatement>);
  ZnStatementFactoryRegister(kZnStatementIdIf, Make<ZnIfStatement>);
  ZnStatementFactoryRegister(kZnStatementIdNext, Make<ZnNextStatement>);
  ZnStatementFactoryRegister(kZnStatementIdPass, Make<ZnPassStatement>);
  ZnStatementFactoryRegister(kZnStatementIdRepeat, Make<ZnRepeatStatement>);
  ZnStatementFactoryRegister(kZnStatementIdSwitch, Make<ZnSwitchStatement>);
  ZnStatementFactoryRegister(kZnStatementIdThrow, Make<ZnThrowStatement>);
  ZnStatementFactoryRegister(kZnStatementIdTry, Make<ZnTryStatement>);
}
