// assert: an expression that must hold (or fail to evaluate, for "assert
// failure"); a failing assertion is reported to the scripts with
// "assertError".
#include "foundation/foundation.h"
#include "script/engine_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/runtime_binding.h"

namespace {

using AssertCode = void (*)(ZnExecContext&, uint32_t, bool, bool);

struct AssertWord {
  const char* word;
  uint32_t kind;
};
constexpr AssertWord kAssertWords[] = {
    {"true", kZnAssertKindTrue},
    {"false", kZnAssertKindFalse},
    {"success", kZnAssertKindSuccess},
    {"failure", kZnAssertKindFailure},
};

}  // namespace

ZnAssertStatement::~ZnAssertStatement() { delete expression_; }

ZnParseStatus ZnAssertStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  ZnScriptCursor before(cursor);
  uint32_t type = 0;
  bool worded = false;
  if (cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord) {
    for (const AssertWord& word : kAssertWords) {
      if (cursor.TokenIs(word.word)) {
        kind_ = word.kind;
        worded = true;
        break;
      }
    }
  }
  if (!worded) cursor = before;
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, true, &expression_)) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorAssertExpression, cursor);
    return kZnParseError;
  }
  return kZnParseNormal;
}

void ZnAssertStatement::Exec(ZnExecContext& context) {
  // A failure to evaluate is what "assert failure" asks about: it is not
  // an error of its own.
  bool value = false;
  Znerrorsuppression += 1;
  bool evaluated = ZnExecContextEvalExprAsBool(context, expression_, kZnParseErrorAssertExpression, &value);
  Znerrorsuppression -= 1;
  context.status = kZnExecStatusNormal;
  static ZnMethodLookup lookup;
  AssertCode code = ZnRuntimeOperation<AssertCode>(context, lookup, "assert", "Engine.Assert");
  if (code != nullptr) code(context, kind_, evaluated, value);
}
