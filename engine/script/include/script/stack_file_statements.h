// "find" across the cards of a stack, and the statements that act on
// stacks as wholes: "save", "revert" and "compact".
#pragma once

#include <cstdint>

#include "script/statement.h"

class ZnChunk;
class ZnExpression;

enum : uint16_t {
  kZnParseErrorFindField = 130,
  kZnParseErrorFindText = 131,
  kZnParseErrorFindNothing = 132,
  kZnExecErrorFindText = 209,
  kZnParseErrorCompactTarget = 53,
  kZnExecErrorCompactTarget = 110,
  kZnExecErrorCompactNotAStack = 111,
  kZnParseErrorSaveTarget = 355,
  kZnParseErrorSaveFile = 356,
  kZnParseErrorSaveWith = 569,
  kZnExecErrorSaveFile = 517,
  kZnExecErrorSaveTarget = 519,
  kZnExecErrorSaveNotAStack = 520,
  kZnExecErrorSaveFormat = 883,
  kZnParseErrorRevertStack = 571,
  kZnExecErrorRevertStack = 519,
};

// "find" [normal | whole | word(s) | char(s)/characters | string] text
// ["in" field]: the default stack goes to the next card whose fields hold
// the text. The status is normal afterwards whatever was found.
class ZnFindStatement : public ZnStatement {
 public:
  ~ZnFindStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  // The find table's ids: 1 normal, 2 whole, 3 words, 4 characters, 5
  // string.
  uint32_t mode = 1;
  ZnExpression* text = nullptr;
  ZnChunk* field = nullptr;
};

// "save" stack ["as" file] ["with" ("newest" "format" | "format" version)].
class ZnSaveStatement : public ZnStatement {
 public:
  ~ZnSaveStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  ZnChunk* target = nullptr;
  ZnExpression* file = nullptr;
  ZnExpression* format = nullptr;
  bool newest = false;
};

// "revert" [stack]: without a stack, the top stack.
class ZnRevertStatement : public ZnStatement {
 public:
  ~ZnRevertStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  ZnChunk* stack = nullptr;
};

// "compact" stack.
class ZnCompactStatement : public ZnStatement {
 public:
  ~ZnCompactStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  ZnChunk* target = nullptr;
};

// Registers find (41), compact (16), revert (100) and save (103).
void ZnStackFileStatementsRegister();
