// "do" and "value": parsing and running script text at run time.
#include "script/run_script_text.h"

#include "engine/engine_globals.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/script_cursor.h"
#include "script/statement.h"
#include "script/statement_factory.h"
#include "script/statement_list.h"

namespace {

void AddError(uint16_t code, uint16_t line, uint16_t column, ZnStringRef hint) {
  if (Znexecerrors != nullptr) Znexecerrors->Add(code, line, column, hint);
}

// Keeps "explicitvariables" off for its lifetime and restores it after.
class ExplicitVariablesOff {
 public:
  ExplicitVariablesOff() : saved_(Znexplicitvariables) { Znexplicitvariables = false; }
  ~ExplicitVariablesOff() { Znexplicitvariables = saved_; }
  ExplicitVariablesOff(const ExplicitVariablesOff&) = delete;
  ExplicitVariablesOff& operator=(const ExplicitVariablesOff&) = delete;

 private:
  bool saved_;
};

// Cuts the text into statements, appending each to the list at *x_tail as
// soon as it is made so that a failure leaves every statement made so far in
// the list. False after the first error (added here or by the lexer).
bool ParseStatements(ZnScriptCursor& cursor, ZnStringRef text, uint16_t line, uint16_t column,
                     ZnStatement** x_first) {
  ZnStatement** tail = x_first;
  for (;;) {
    uint32_t type = 0;
    ZnParseStatus status = cursor.NextToken(&type);
    if (status == kZnParseEndOfScript) return true;
    if (status == kZnParseError) return false;
    if (status == kZnParseEndOfLine) {
      if (cursor.NextLine() == kZnParseEndOfScript) {
        AddError(kZnExecErrorDoEndsInLineEnd, line, column, text);
        return false;
      }
      continue;
    }
    if (type != kZnTokenWord) {
      AddError(kZnExecErrorDoNotAWord, line, column, cursor.GetTokenString());
      return false;
    }
    const ZnKeywordEntry* entry = nullptr;
    ZnStatement* statement = ZnNewStatementForWord(cursor, &entry);
    if (statement == nullptr) {
      // A structure word ("end", "else", ...) cannot begin a statement; with
      // no row, memory ran out.
      if (entry != nullptr)
        AddError(kZnExecErrorDoNotACommand, line, column, cursor.GetTokenString());
      else
        AddError(kZnExecErrorDoParse, line, column, text);
      return false;
    }
    *tail = statement;
    tail = &statement->next;
    if (statement->Parse(cursor) != kZnParseNormal) {
      AddError(kZnExecErrorDoParse, line, column, text);
      return false;
    }
  }
}

// Runs the statements on a copy of the context and deletes each once it has
// run (and the rest as soon as the run stops).
void RunStatements(ZnExecContext& context, ZnStatement* first, ZnStringRef text, uint16_t line, uint16_t column) {
  ZnExecContext copy;
  copy.CopyFrom(context);
  copy.status = kZnExecStatusNormal;
  ZnStatement* statement = first;
  while (statement != nullptr) {
    ZnStatement* following = statement->next;
    statement->next = nullptr;
    // Top-level statements report at the calling statement's position.
    copy.line = line;
    copy.column = column;
    statement->Exec(copy);
    delete statement;
    statement = following;
    if (copy.status == kZnExecStatusError) {
      ZnStatementDeleteList(statement);
      AddError(kZnExecErrorDoStatement, line, column, text);
      context.status = kZnExecStatusError;
      return;
    }
    if (Znexittotop || copy.status != kZnExecStatusNormal) {
      ZnStatementDeleteList(statement);
      return;
    }
  }
  if (ZnExecAbortKeyPressed()) {
    AddError(kZnExecErrorDoInterrupted, line, column, nullptr);
    context.status = kZnExecStatusError;
  }
}

// Parses exactly one expression; on failure *r_root holds what was built.
bool ParseOneExpression(ZnScriptCursor& cursor, ZnExpression** r_root) {
  *r_root = nullptr;
  if (ZnScriptCursorParseExpression(cursor, false, true, r_root) != kZnParseNormal) return false;
  uint32_t type = 0;
  return cursor.NextToken(&type) == kZnParseEndOfScript;
}

}  // namespace

void ZnExecContextDoScript(ZnExecContext& context, ZnStringRef text, uint16_t line, uint16_t column) {
  if (ZnExecRecursionLimitReached()) {
    AddError(kZnExecErrorDoRecursionLimit, line, column, nullptr);
    context.status = kZnExecStatusError;
    return;
  }
  ZnScriptCursor cursor(context, text != nullptr ? text : kZnEmptyString);
  // Positions found while parsing follow on from the calling statement.
  cursor.SetPosition(line > 0 ? static_cast<uint16_t>(line - 1) : 0, 0);
  ZnStatement* first = nullptr;
  bool parsed;
  {
    ExplicitVariablesOff explicit_off;
    parsed = ParseStatements(cursor, text, line, column, &first);
  }
  if (!parsed) {
    // Nothing of a text that does not parse is run.
    ZnStatementDeleteList(first);
    context.status = kZnExecStatusError;
    return;
  }
  RunStatements(context, first, text, line, column);
}

namespace {

// The text as exactly one expression; false (status 0, the parser's errors
// in the parse error list) when it is not.
bool ParseText(ZnExecContext& context, ZnStringRef text, ZnExpression** r_root) {
  ZnScriptCursor cursor(context, text != nullptr ? text : kZnEmptyString);
  if (ParseOneExpression(cursor, r_root)) return true;
  delete *r_root;
  *r_root = nullptr;
  context.status = kZnExecStatusError;
  return false;
}

}  // namespace

bool ZnExecContextEvalStringAsExpression(ZnExecContext& context, ZnStringRef text, ZnValueRef* r_value) {
  *r_value = nullptr;
  ZnExpression* root = nullptr;
  if (!ParseText(context, text, &root)) return false;
  bool evaluated = ZnExecContextEvalExprAsValue(context, root, kZnExecErrorValue, r_value);
  delete root;
  if (!evaluated) *r_value = nullptr;
  return evaluated;
}

bool ZnExecContextEvalStringAsExecValue(ZnExecContext& context, ZnStringRef text, ZnExecValue& r_value) {
  r_value = ZnExecValueMakeNone();
  ZnExpression* root = nullptr;
  if (!ParseText(context, text, &root)) return false;
  bool evaluated = ZnExecContextEvalExprAsExecValue(context, root, kZnExecErrorValue, r_value);
  delete root;
  return evaluated;
}
