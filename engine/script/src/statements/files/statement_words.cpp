// Reading the words, expressions and time clauses of the file, process,
// socket and url statements.
#include "statements/files/statement_words.h"

#include "script/error_list.h"
#include "script/file_statements.h"
#include "script/expression.h"
#include "script/expression_parser.h"

namespace {

// Supplies the small parsing steps from which the statements build their grammars. The optional
// steps copy the cursor, try a token and put the copy back on a mismatch, so callers can test
// alternatives one after another. The required ones add an error where the cursor stands and
// report failure. The ids here are the time units stored in the statement nodes.
constexpr uint32_t kUnitMilliseconds = 129;
constexpr uint32_t kUnitSeconds = 191;
constexpr uint32_t kUnitTicks = 236;

}  // namespace

// Returns the status so that a Parse method can report and leave in one return statement.
ZnParseStatus ZnStatementFail(ZnScriptCursor& cursor, uint16_t error) {
  Znparseerrors->AddAtScriptCursor(error, cursor);
  return kZnParseError;
}

bool ZnStatementSkipWord(ZnScriptCursor& cursor, const char* text) {
  ZnScriptCursor before(cursor);
  uint32_t type = 0;
  // Whole tokens are compared, so "second" does not match "seconds".
  if (cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord && cursor.TokenIs(text)) return true;
  cursor = before;
  return false;
}

const ZnKeywordEntry* ZnStatementNextKeyword(ZnScriptCursor& cursor, uint32_t table) {
  ZnScriptCursor before(cursor);
  uint32_t type = 0;
  const ZnKeywordEntry* entry = nullptr;
  if (cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord &&
      cursor.LookupKeyword(table, &entry) == kZnParseNormal)
    return entry;
  // Also undoes a word that was read but is not in the table.
  cursor = before;
  return nullptr;
}

bool ZnStatementParseExpression(ZnScriptCursor& cursor, uint16_t error, ZnExpression** r_expression,
                                bool factor_only) {
  // Frees what an earlier call stored, so the pointer must be null or an owned expression, never
  // uninitialised.
  delete *r_expression;
  *r_expression = nullptr;
  if (ZnScriptCursorParseExpressionOrNothing(cursor, factor_only, !factor_only, r_expression)) return true;
  Znparseerrors->AddAtScriptCursor(error, cursor);
  return false;
}

bool ZnStatementParseTimeClause(ZnScriptCursor& cursor, uint16_t error, ZnExpression** r_delay, uint32_t* r_unit) {
  if (!ZnStatementSkipWord(cursor, "in")) return true;
  if (!ZnStatementParseExpression(cursor, error, r_delay)) return false;
  *r_unit = kUnitSeconds;
  // Each spelling needs its own test. "in 5 ticks" stores the delay 5 with kUnitTicks; after "in
  // 5" an unknown word stays unread and seconds apply.
  if (ZnStatementSkipWord(cursor, "milliseconds") || ZnStatementSkipWord(cursor, "millisecond") ||
      ZnStatementSkipWord(cursor, "millisecs") || ZnStatementSkipWord(cursor, "millisec")) {
    *r_unit = kUnitMilliseconds;
  } else if (ZnStatementSkipWord(cursor, "ticks") || ZnStatementSkipWord(cursor, "tick")) {
    *r_unit = kUnitTicks;
  } else if (ZnStatementSkipWord(cursor, "seconds") || ZnStatementSkipWord(cursor, "second") ||
             ZnStatementSkipWord(cursor, "secs") || ZnStatementSkipWord(cursor, "sec")) {
    *r_unit = kUnitSeconds;
  }
  return true;
}

void ZnFileStatementsRegister() {
  ZnOpenCloseStatementsRegister();
  ZnReadWriteStatementsRegister();
  ZnProcessAndUrlStatementsRegister();
}
