// Reading the statement lines of a block (the bodies of if, repeat, switch
// and try) up to the control word that ends or divides it, and running a
// list statement by statement for the try statement.
#pragma once

#include <cstdint>

#include "script/keyword_tables.h"
#include "script/script_cursor.h"

class ZnExecContext;
class ZnStatement;

// A statement list being built: appending is constant time; whatever is
// still held when the builder goes is deleted.
class ZnStatementListBuilder {
 public:
  ZnStatementListBuilder() = default;
  ZnStatementListBuilder(const ZnStatementListBuilder&) = delete;
  ZnStatementListBuilder& operator=(const ZnStatementListBuilder&) = delete;
  ~ZnStatementListBuilder();

  void Append(ZnStatement* statement);
  // Hands the list over (the builder is empty afterwards).
  ZnStatement* Take();
  uint32_t Count() const { return count_; }

 private:
  ZnStatement* first_ = nullptr;
  ZnStatement* last_ = nullptr;
  uint32_t count_ = 0;
};

// The parse errors a block raises.
struct ZnStatementBlockErrors {
  // A statement does not parse.
  uint16_t statement;
  // The text ends inside the block.
  uint16_t ends_inside;
  // The text ends where the next line is needed.
  uint16_t ends_at_line;
  // A line that begins with neither a word nor a statement.
  uint16_t bad_line;
};

// The statement whose first word is the cursor's current token: 1 with the
// parsed node; 4 when the word is a control word of the statement table
// (then, else, end, case, default, catch, finally), with *r_entry its row;
// 0 after adding `error_code` (the node could not be made or does not
// parse).
ZnParseStatus ZnStatementParseOne(ZnScriptCursor& cursor, uint16_t error_code, ZnStatement** r_statement,
                                  const ZnKeywordEntry** r_entry);

// Reads statements and line ends into the builder until a line begins with a
// control word of the statement table, which is then the cursor's current
// token (*r_entry its row): 1. 0 after adding one of the block's errors.
ZnParseStatus ZnStatementBlockRead(ZnScriptCursor& cursor, const ZnStatementBlockErrors& errors,
                                   ZnStatementListBuilder& x_list, const ZnKeywordEntry** r_entry);
