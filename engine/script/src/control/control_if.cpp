// The if statement: a condition, a then-branch and an optional else-branch,
// each either one statement on the line or a block of lines closed by
// "end if".
#include <new>

#include "engine/exec_context.h"
#include "script/control_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/expression_parser.h"
#include "script/operators.h"
#include "script/statement_list.h"
#include "statements/statement_block.h"

namespace {

const ZnStatementBlockErrors kIfBlockErrors = {
    kZnParseErrorIfStatement,
    kZnParseErrorIfEndsEarly,
    kZnParseErrorIfEndsEarly,
    kZnParseErrorIfBadLine,
};

// One statement that stands on the current line, its first token read.
ZnParseStatus ParseSingle(ZnScriptCursor& cursor, uint32_t type, ZnStatement** r_statement) {
  *r_statement = nullptr;
  if (type != kZnTokenWord) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorIfBadLine, cursor);
    return kZnParseError;
  }
  const ZnKeywordEntry* entry = nullptr;
  ZnParseStatus parsed = ZnStatementParseOne(cursor, kZnParseErrorIfStatement, r_statement, &entry);
  if (parsed == kZnParseNoMatch) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorIfNeedsThenOrElse, cursor);
    return kZnParseError;
  }
  return parsed;
}

bool IsControlWord(ZnScriptCursor& cursor, uint32_t keyword_type) {
  const ZnKeywordEntry* entry = nullptr;
  return cursor.LookupKeyword(kZnKeywordTableStatement, &entry) == kZnParseNormal && entry->type == keyword_type;
}

// After "end" of a block: the next word must be "if".
ZnParseStatus ParseEndIf(ZnScriptCursor& cursor) {
  uint32_t type = 0;
  if (cursor.NextToken(&type) != kZnParseNormal || !cursor.TokenIs("if")) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorIfEnd, cursor);
    return kZnParseError;
  }
  return kZnParseNormal;
}

// A block of lines up to "else" or "end if" (else allowed) or up to
// "end if" only. *r_else says which ended it.
ZnParseStatus ParseBlock(ZnScriptCursor& cursor, bool else_allowed, ZnStatement** r_list, bool* r_else) {
  *r_else = false;
  ZnStatementListBuilder list;
  const ZnKeywordEntry* entry = nullptr;
  if (ZnStatementBlockRead(cursor, kIfBlockErrors, list, &entry) != kZnParseNormal) return kZnParseError;
  if (entry->type == kZnKeywordTypeEnd) {
    if (ParseEndIf(cursor) != kZnParseNormal) return kZnParseError;
  } else if (entry->type == kZnKeywordTypeElse && else_allowed) {
    *r_else = true;
  } else {
    uint16_t code = entry->type == kZnKeywordTypeElse || entry->type == kZnKeywordTypeThen
                        ? kZnParseErrorIfNeedsThenOrElse
                        : kZnParseErrorIfToken;
    Znparseerrors->AddAtScriptCursor(code, cursor);
    return kZnParseError;
  }
  *r_list = list.Take();
  return kZnParseNormal;
}

}  // namespace

ZnIfStatement::~ZnIfStatement() {
  delete condition;
  ZnStatementDeleteList(then_list);
  ZnStatementDeleteList(else_list);
}

// The else part, "else" being the current token: one statement behind it on
// the same line (which ends the if), or a block up to "end if".
static ZnParseStatus ParseElse(ZnScriptCursor& cursor, ZnStatement** r_list) {
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseNormal) return ParseSingle(cursor, type, r_list);
  if (status != kZnParseEndOfLine || cursor.NextLine() == kZnParseEndOfScript) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorIfEndsEarly, cursor);
    return kZnParseError;
  }
  bool more = false;
  return ParseBlock(cursor, false, r_list, &more);
}

ZnParseStatus ZnIfStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  ZnStatementNestingGuard guard;
  if (!guard.Admit(cursor, kZnParseErrorIfStatement)) return kZnParseError;
  if (ZnScriptCursorParseExpression(cursor, false, false, &condition) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorIfCondition, cursor);
    return kZnParseError;
  }
  comparison_ = dynamic_cast<ZnOpComparison*>(condition);

  // "then", on this line or at the start of the next.
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseEndOfLine) {
    if (cursor.NextLine() == kZnParseEndOfScript) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorIfEndsEarly, cursor);
      return kZnParseError;
    }
    status = cursor.NextToken(&type);
  }
  if (status != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(status == kZnParseError ? kZnParseErrorIfToken : kZnParseErrorIfEndsEarly,
                                     cursor);
    return kZnParseError;
  }
  if (type != kZnTokenWord) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorIfToken, cursor);
    return kZnParseError;
  }
  if (!IsControlWord(cursor, kZnKeywordTypeThen)) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorIfNeedsThenOrElse, cursor);
    return kZnParseError;
  }

  status = cursor.NextToken(&type);
  if (status == kZnParseNormal) {
    // "then" followed by one statement on its line.
    if (ParseSingle(cursor, type, &then_list) != kZnParseNormal) return kZnParseError;
    status = cursor.NextToken(&type);
    if (status == kZnParseNormal) {
      if (type == kZnTokenWord && IsControlWord(cursor, kZnKeywordTypeElse)) {
        // "else" on the same line: one statement behind it, on this line
        // or the next.
        status = cursor.NextToken(&type);
        if (status == kZnParseEndOfLine) {
          if (cursor.NextLine() == kZnParseEndOfScript) {
            Znparseerrors->AddAtScriptCursor(kZnParseErrorIfEndsEarly, cursor);
            return kZnParseError;
          }
          status = cursor.NextToken(&type);
        }
        if (status != kZnParseNormal) {
          Znparseerrors->AddAtScriptCursor(kZnParseErrorIfEndsEarly, cursor);
          return kZnParseError;
        }
        return ParseSingle(cursor, type, &else_list);
      }
      // Something else on the line belongs to the enclosing list.
      cursor.StepBack();
      return kZnParseNormal;
    }
    if (status != kZnParseEndOfLine) return status == kZnParseError ? kZnParseError : kZnParseNormal;
    // Is the next line an else?
    if (cursor.NextLine() == kZnParseEndOfScript) return kZnParseNormal;
    status = cursor.NextToken(&type);
    if (status != kZnParseNormal) {
      // Blank line or the end: the if is complete; the line end stays.
      return status == kZnParseError ? kZnParseError : kZnParseNormal;
    }
    if (type == kZnTokenWord && IsControlWord(cursor, kZnKeywordTypeElse)) return ParseElse(cursor, &else_list);
    cursor.StepBack();
    return kZnParseNormal;
  }
  if (status != kZnParseEndOfLine || cursor.NextLine() == kZnParseEndOfScript) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorIfEndsEarly, cursor);
    return kZnParseError;
  }

  // "then" ends its line: a block up to "else" or "end if".
  bool has_else = false;
  if (ParseBlock(cursor, true, &then_list, &has_else) != kZnParseNormal) return kZnParseError;
  if (has_else) return ParseElse(cursor, &else_list);
  return kZnParseNormal;
}

ZnReadyAnswer ZnIfStatement::EvalCondition(ZnExecContext& context, bool asked_ready) {
  bool value = false;
  if (!asked_ready && condition != nullptr && condition->EvalAsReadyBool(context, &value))
    return ZnReadyAnswerOf(value);
  if (!ZnExecContextEvalExprAsBool(context, condition, kZnExecErrorIfCondition, &value)) return kZnReadyNone;
  return ZnReadyAnswerOf(value);
}

void ZnIfStatement::Exec(ZnExecContext& context) {
  // A condition whose answer is at hand (n < 2) needs no value.
  ZnReadyAnswer answer = comparison_ != nullptr ? comparison_->ReadyAnswer(context) : kZnReadyNone;
  if (answer == kZnReadyNone) [[unlikely]] {
    answer = EvalCondition(context, comparison_ != nullptr);
    if (answer == kZnReadyNone) {
      context.status = kZnExecStatusError;
      return;
    }
  }
  bool value = answer == kZnReadyTrue;
  // Two calls rather than a choice of list, so that the processor follows
  // its guess of the branch instead of waiting for the condition. A missing
  // else runs nothing (what running an empty list gives).
  if (value)
    context.status = ZnStatementListExecuteInline(then_list, context, kZnExecErrorIfList);
  else if (else_list != nullptr)
    context.status = ZnStatementListExecuteInline(else_list, context, kZnExecErrorIfList);
  else
    context.status = kZnExecStatusNormal;
}
