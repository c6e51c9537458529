// Block bodies: reading statement lines up to a control word, and the
// statement-by-statement run that the try statement uses.
#include "statement_block.h"

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "script/error_list.h"
#include "script/statement.h"
#include "script/statement_factory.h"
#include "script/statement_list.h"

// Builds linked statement lists and fills them from the lines of a block. ZnStatementBlockRead
// steps over line ends, lets ZnStatementParseOne make and parse one node at a time, and appends
// each to the caller's builder until a control word or an error stops it. Take then moves the
// finished list out, so that this destructor has nothing left to delete.
ZnStatementListBuilder::~ZnStatementListBuilder() { ZnStatementDeleteList(first_); }

void ZnStatementListBuilder::Append(ZnStatement* statement) {
  // The new node becomes the tail, so an old link must not survive in it.
  statement->next = nullptr;
  if (last_ == nullptr)
    first_ = statement;
  else
    last_->next = statement;
  last_ = statement;
  ++count_;
}

ZnStatement* ZnStatementListBuilder::Take() {
  ZnStatement* list = first_;
  first_ = nullptr;
  last_ = nullptr;
  count_ = 0;
  return list;
}

ZnParseStatus ZnStatementParseOne(ZnScriptCursor& cursor, uint16_t error_code, ZnStatement** r_statement,
                                  const ZnKeywordEntry** r_entry) {
  *r_statement = nullptr;
  *r_entry = nullptr;
  const ZnKeywordEntry* entry = nullptr;
  ZnStatement* statement = ZnNewStatementForWord(cursor, &entry);
  if (statement == nullptr) {
    // A row without a node marks a control word, which is left for the caller to judge and adds no
    // error.
    if (entry != nullptr) {
      *r_entry = entry;
      return kZnParseNoMatch;
    }
    Znparseerrors->AddAtScriptCursor(error_code, cursor);
    return kZnParseError;
  }
  if (statement->Parse(cursor) != kZnParseNormal) {
    ZnStatementDeleteList(statement);
    Znparseerrors->AddAtScriptCursor(error_code, cursor);
    return kZnParseError;
  }
  *r_statement = statement;
  return kZnParseNormal;
}

ZnParseStatus ZnStatementBlockRead(ZnScriptCursor& cursor, const ZnStatementBlockErrors& errors,
                                   ZnStatementListBuilder& x_list, const ZnKeywordEntry** r_entry) {
  *r_entry = nullptr;
  for (;;) {
    uint32_t type = 0;
    ZnParseStatus status = cursor.NextToken(&type);
    // Empty lines end up here too, so they are skipped without adding a node.
    if (status == kZnParseEndOfLine) {
      if (cursor.NextLine() == kZnParseEndOfScript) {
        Znparseerrors->AddAtScriptCursor(errors.ends_at_line, cursor);
        return kZnParseError;
      }
      continue;
    }
    if (status != kZnParseNormal) {
      Znparseerrors->AddAtScriptCursor(errors.ends_inside, cursor);
      return kZnParseError;
    }
    if (type != kZnTokenWord) {
      Znparseerrors->AddAtScriptCursor(errors.bad_line, cursor);
      return kZnParseError;
    }
    ZnStatement* statement = nullptr;
    const ZnKeywordEntry* entry = nullptr;
    ZnParseStatus parsed = ZnStatementParseOne(cursor, errors.statement, &statement, &entry);
    if (parsed == kZnParseNoMatch) {
      *r_entry = entry;
      return kZnParseNormal;
    }
    // Statements read before the failure stay in x_list, and the caller's builder still owns them.
    if (parsed != kZnParseNormal) return kZnParseError;
    x_list.Append(statement);
  }
}
