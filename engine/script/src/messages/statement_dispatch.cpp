// dispatch: a command or function to an object, front scripts first, with
// parameters passed by reference where they name containers; "it" tells
// whether it was handled, passed or not handled.
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "messages/message_statement_support.h"
#include "script/debugger.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/message_statements.h"
#include "script/parameter.h"
#include "script/runtime_binding.h"

namespace {

using DispatchCode = void (*)(ZnExecContext&, uint32_t, ZnNameRef, ZnObjectBase*, ZnParameter*);

// These two values are the second argument of Engine.Dispatch and tell it which kind of handler is
// wanted.
constexpr uint32_t kKindCommand = 1;
constexpr uint32_t kKindFunction = 2;

}  // namespace

// The parameters are linked through their next fields, so the whole chain is freed by its own
// function and not by a plain delete.
ZnDispatchStatement::~ZnDispatchStatement() {
  delete message_;
  delete target_;
  ZnParameterChainDelete(parameters_);
}

ZnParseStatus ZnDispatchStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  // At most one of the three words is taken. Without "function" the flag stays unset, so
  // "command", "on" and no word at all mean the same.
  if (ZnSkipWord(cursor, "function")) {
    is_function_ = true;
  } else if (!ZnSkipWord(cursor, "command")) {
    ZnSkipWord(cursor, "on");
  }
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, true, &message_)) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorDispatchMessage, cursor);
    return kZnParseError;
  }
  // The target is optional. With target_ left null, ZnResolveStatementObject succeeds with a null
  // object, and that null is passed on to Engine.Dispatch.
  if (ZnSkipFactorWord(cursor, kZnKeywordTypeTo, 0)) {
    target_ = ZnParseObjectChunk(cursor, kZnParseErrorDispatchTarget);
    if (target_ == nullptr) return kZnParseError;
  }
  // Once "with" is read, at least one parameter must follow: a line end, a failed parse and an
  // empty chain all give the same error.
  if (ZnSkipWord(cursor, "with")) {
    if (cursor.AtLineEnd() || ZnParseCommandParameters(cursor, &parameters_) != kZnParseNormal ||
        parameters_ == nullptr) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorDispatchParameters, cursor);
      return kZnParseError;
    }
  }
  return kZnParseNormal;
}

void ZnDispatchStatement::Exec(ZnExecContext& context) {
  ZnNameRef message = nullptr;
  if (!ZnExecContextEvalExprAsName(context, message_, kZnExecErrorDispatchMessage, &message)) return;
  ZnObjectBase* target = nullptr;
  bool ok = ZnResolveStatementObject(context, target_, kZnExecErrorDispatchTarget, &target);
  // Parameters are bound in the order written, and the first one that cannot be bound ends the
  // loop through ok.
  for (ZnParameter* parameter = parameters_; ok && parameter != nullptr; parameter = parameter->next) {
    // Repeats for one parameter until it binds or the error is thrown. Only the debugger's consent
    // leads to another round.
    for (;;) {
      if (ZnParameterBind(context, *parameter, kZnExecErrorDispatchParameter)) break;
      // The debugger may have the parameter evaluated again.
      context.line = line;
      context.column = column;
      // The status goes back to normal first, so a repeated binding does not start with the status
      // of the failed one.
      context.status = kZnExecStatusNormal;
      // The debugger is asked only while it is active and errors are not suppressed. Znexittotop
      // is tested after it returns, since it may be set meanwhile, and then the parameter is not
      // tried again.
      if (ZnDebugIsActive() && Znerrorsuppression == 0 && ZnDebugOnError(context, kZnExecErrorDispatchParameter) &&
          !Znexittotop)
        continue;
      ZnExecContextThrow(context, kZnExecErrorDispatchParameter, nullptr);
      ok = false;
      break;
    }
  }
  static ZnMethodLookup lookup;
  DispatchCode code = nullptr;
  if (ok && (code = ZnRuntimeOperation<DispatchCode>(context, lookup, "dispatch", "Engine.Dispatch")) != nullptr) {
    context.line = line;
    context.column = column;
    code(context, is_function_ ? kKindFunction : kKindCommand, message, target, parameters_);
  }
  // This runs after failures too, and covers parameters the loop never reached. The chain belongs
  // to the statement and is used again on its next run, so nothing bound in this run may stay in
  // it.
  for (ZnParameter* parameter = parameters_; parameter != nullptr; parameter = parameter->next) parameter->Clear();
  ZnValueReleaseInline(message);
}
