// include and require: the server statements. This engine serves no pages,
// so both fail once their path has been evaluated.
#include "foundation/foundation.h"
#include "script/engine_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"

ZnIncludeStatement::~ZnIncludeStatement() { delete path_; }

ZnParseStatus ZnIncludeStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, true, &path_)) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorIncludeExpression, cursor);
    return kZnParseError;
  }
  return kZnParseNormal;
}

void ZnIncludeStatement::Exec(ZnExecContext& context) {
  ZnStringRef path = nullptr;
  if (!ZnExecContextEvalExprAsString(context, path_, kZnExecErrorIncludeText, &path)) return;
  ZnValueReleaseInline(path);
  ZnExecContextThrow(context, require_ ? kZnExecErrorRequire : kZnExecErrorInclude, nullptr);
}
