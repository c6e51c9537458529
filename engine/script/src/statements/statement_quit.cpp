// quit: ends the run with an exit code.
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/declaration_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/runtime_binding.h"

namespace {

using QuitCode = void (*)(ZnExecContext&, int32_t);

}  // namespace

ZnQuitStatement::~ZnQuitStatement() { delete exit_code_; }

ZnParseStatus ZnQuitStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  // The exit code is optional: a failed trial leaves no error and no words
  // consumed.
  ZnScriptCursor saved(cursor);
  ++Znerrorsuppression;
  ZnParseStatus status = ZnScriptCursorParseExpression(cursor, false, true, &exit_code_);
  --Znerrorsuppression;
  if (status != kZnParseNormal) {
    delete exit_code_;
    exit_code_ = nullptr;
    cursor = saved;
  }
  return kZnParseNormal;
}

void ZnQuitStatement::Exec(ZnExecContext& context) {
  int32_t exit_code = 0;
  if (exit_code_ != nullptr) {
    // No error number belongs to a bad exit code: the statement fails and
    // its list reports it.
    ZnExecValue value = ZnExecValueMakeNone();
    exit_code_->Eval(context, value);
    if (context.IsFailedStatus()) {
      ZnExecValueRelease(value);
      context.status = kZnExecStatusError;
      return;
    }
    ZnValueRef as_value = nullptr;
    bool converted = ZnExecValueToValueRef(context, value, &as_value) &&
                     ZnExecConvertToInteger(context, as_value, &exit_code);
    ZnValueReleaseInline(as_value);
    ZnExecValueRelease(value);
    if (!converted) {
      ZnExecDropPendingError();
      context.status = kZnExecStatusError;
      return;
    }
  }
  // The default stack's card is asked first; the runtime ends the run.
  static ZnMethodLookup lookup;
  QuitCode code = ZnRuntimeOperation<QuitCode>(context, lookup, "quit", "Engine.Quit");
  if (code != nullptr) code(context, exit_code);
}
