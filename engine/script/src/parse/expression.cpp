// The expression node base: positions, typed evaluation and tree deletion.
#include "script/expression.h"

#include <cstdio>

#include "engine/exec_context.h"

uint16_t ZnScriptCursorNodeColumn(const ZnScriptCursor& cursor) {
  uint32_t position = cursor.Position();
  uint32_t previous = cursor.PreviousTokenStart();
  uint32_t distance = position > previous ? position - previous : 0;
  uint16_t column = cursor.Column();
  return column > distance ? static_cast<uint16_t>(column - distance) : 1;
}

ZnExpression::~ZnExpression() {
  delete left;
  delete right;
}

ZnParseStatus ZnExpression::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  return kZnParseNormal;
}

void ZnExpression::Eval(ZnExecContext& context, ZnExecValue&) {
  std::fputs("ERROR: eval method for expression not implemented properly\n", stderr);
  // No value can be produced: report it as an error rather than leave the
  // caller reading an untouched result as a success.
  context.status = kZnExecStatusError;
}

bool ZnExpression::EvalContainer(ZnExecContext&, ZnContainer*&) { return false; }

ZnVariable* ZnExpression::EvalVariable(ZnExecContext&) { return nullptr; }

bool ZnExpression::EvalAsReadyNumber(ZnExecContext&, double*) { return false; }

bool ZnExpression::ConstantNumber(double*) const { return false; }

bool ZnExpression::EvalAsReadyBool(ZnExecContext&, bool*) { return false; }

ZnVariableRef* ZnExpression::GetRootVariableRef() { return nullptr; }

void ZnExpression::SetPosition(const ZnScriptCursor& cursor) {
  line = cursor.Line();
  column = ZnScriptCursorNodeColumn(cursor);
}

void ZnExpression::EvalAsType(ZnExecContext& context, uint32_t type, ZnExecValue& r_value) {
  ZnExecValue temporary = ZnExecValueMakeNone();
  Eval(context, temporary);
  if (context.IsFailedStatus()) {
    // A failed evaluation stores nothing; drop whatever it may have left.
    ZnExecValueRelease(temporary);
    return;
  }
  // Already of the type (a comparison's bool, a variable's number): moved.
  if (temporary.type == type) {
    r_value = temporary;
    return;
  }
  ZnExecValueCopyAsType(context, temporary, type, r_value);
}
