// What the file, process, socket and url statements share: reading the
// words of their own grammars, their expressions and time clauses, and
// reaching the runtime operation they call by its method name.
#pragma once

#include <cstdint>

#include "script/keyword_tables.h"
#include "script/runtime_binding.h"
#include "script/script_cursor.h"

class ZnExpression;

// The registrations that ZnFileStatementsRegister makes.
void ZnOpenCloseStatementsRegister();
void ZnReadWriteStatementsRegister();
void ZnProcessAndUrlStatementsRegister();

// Adds the parse error at the cursor and answers the parse error status.
ZnParseStatus ZnStatementFail(ZnScriptCursor& cursor, uint16_t error);
// True (the word consumed) when the next token is a word spelling the text
// (without regard to case); else the cursor stays where it was.
bool ZnStatementSkipWord(ZnScriptCursor& cursor, const char* text);
// The row of the table that the next word spells (consumed), or null with
// the cursor where it was.
const ZnKeywordEntry* ZnStatementNextKeyword(ZnScriptCursor& cursor, uint32_t table);
// Reads an expression (commas join, or one factor); false after adding the
// error at the cursor.
bool ZnStatementParseExpression(ZnScriptCursor& cursor, uint16_t error, ZnExpression** r_expression,
                                bool factor_only = false);
// The time clause: "in" delay and its unit ("milliseconds", "seconds" or
// "second", "ticks"; seconds when none is named). Without "in" nothing is
// read. False after adding the error.
bool ZnStatementParseTimeClause(ZnScriptCursor& cursor, uint16_t error, ZnExpression** r_delay, uint32_t* r_unit);

// The runtime operation under the method name, or null after raising the
// "not available" error that names the statement's word and the method.
// The row last found for operations of this shape is kept while the same
// name is asked for again and the binding stands, so that a statement run
// in a loop does not search the modules each time.
template <typename Function>
Function ZnStatementOperation(ZnExecContext& context, const char* word, const char* method) {
  static const char* s_name = nullptr;
  static ZnMethodLookup s_lookup;
  if (s_name != method) {
    s_name = method;
    s_lookup = ZnMethodLookup();
  }
  Function code = s_lookup.Code<Function>(method);
  if (code == nullptr) ZnExecContextThrowNotAvailable(context, word, method);
  return code;
}
