// wait: for a time, until or while a condition holds, or for the next
// message; with messages the engine handles events meanwhile.
#include "foundation/foundation.h"
#include "script/engine_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/parameter.h"
#include "script/runtime_binding.h"

namespace {

using WaitForCode = void (*)(ZnExecContext&, double, uint32_t, bool);
using WaitForMessagesCode = void (*)(ZnExecContext&);
using WaitConditionCode = void (*)(ZnExecContext&, ZnExpression*, bool);

// "with messages" (the word of the wait table): true when read.
bool ParseWithMessages(ZnScriptCursor& cursor) {
  // Saved ahead of the first token because either word may be missing. A "with" that is followed
  // by something else is given back as well, and stays available to whoever reads next.
  ZnScriptCursor before(cursor);
  uint32_t type = 0;
  if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord || !cursor.TokenIs("with")) {
    cursor = before;
    return false;
  }
  const ZnKeywordEntry* entry = nullptr;
  if (cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord &&
      cursor.LookupKeyword(kZnKeywordTableWait, &entry) == kZnParseNormal && entry->id == 1)
    return true;
  cursor = before;
  return false;
}

}  // namespace

ZnWaitStatement::~ZnWaitStatement() {
  delete duration_;
  delete condition_;
}

ZnParseStatus ZnWaitStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (cursor.AtLineEnd()) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorWaitNothing, cursor);
    return kZnParseError;
  }
  // This return leaves both operands null, which is how Exec recognises a wait for messages with
  // no time given.
  if (ParseWithMessages(cursor)) {
    with_messages_ = true;
    return kZnParseNormal;
  }
  ZnScriptCursor before(cursor);
  uint32_t type = 0;
  // The expression goes to duration_ unless "until" or "while" redirects it, so a parse fills at
  // most one of the two operands.
  ZnExpression** operand = &duration_;
  if (cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord &&
      (cursor.TokenIs("until") || cursor.TokenIs("while"))) {
    until_ = cursor.TokenIs("until");
    operand = &condition_;
  } else if (!(type == kZnTokenWord && cursor.TokenIs("for"))) {
    // "for" is optional. In "wait 2 seconds" the token just read is the 2, which must be given
    // back so that the expression parser can read it.
    cursor = before;
  }
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, true, operand)) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorWaitExpression, cursor);
    return kZnParseError;
  }
  // A unit makes sense only after a time, so a condition skips this step.
  if (duration_ != nullptr && ZnParseTimeUnit(cursor, &unit_) == kZnParseError) return kZnParseError;
  with_messages_ = ParseWithMessages(cursor);
  return kZnParseNormal;
}

void ZnWaitStatement::Exec(ZnExecContext& context) {
  if (condition_ != nullptr) {
    // The condition is handed over unevaluated, since its value can change during the wait and the
    // operation must be able to test it again. Each operation name has a static lookup of its own.
    static ZnMethodLookup until_lookup;
    static ZnMethodLookup while_lookup;
    WaitConditionCode code =
        until_ ? ZnRuntimeOperation<WaitConditionCode>(context, until_lookup, "wait", "Engine.WaitUntil")
               : ZnRuntimeOperation<WaitConditionCode>(context, while_lookup, "wait", "Engine.WaitWhile");
    if (code != nullptr) code(context, condition_, with_messages_);
    return;
  }
  if (duration_ == nullptr) {
    static ZnMethodLookup lookup;
    WaitForMessagesCode code = ZnRuntimeOperation<WaitForMessagesCode>(context, lookup, "wait", "Engine.WaitFor");
    if (code != nullptr) code(context);
    return;
  }
  double duration = 0;
  // A duration that does not evaluate to a number ends the statement before any waiting starts.
  if (!ZnExecContextEvalExprAsReal(context, duration_, kZnExecErrorWaitValue, &duration)) return;
  static ZnMethodLookup lookup;
  WaitForCode code = ZnRuntimeOperation<WaitForCode>(context, lookup, "wait", "Engine.WaitFor");
  if (code != nullptr) code(context, duration, unit_, with_messages_);
}
