// The base of every statement node. Statements form singly linked lists (a
// handler's body, the branches of block statements); the list owns them and
// is deleted with ZnStatementDeleteList.
#pragma once

#include <cstdint>

#include "script/script_cursor.h"

class ZnExecContext;

class ZnStatement {
 public:
  ZnStatement() = default;
  ZnStatement(const ZnStatement&) = delete;
  ZnStatement& operator=(const ZnStatement&) = delete;
  // Frees the node only: subclasses release their own fields and children;
  // the rest of the list is the list's to delete.
  virtual ~ZnStatement();

  // Records the position and succeeds.
  virtual ZnParseStatus Parse(ZnScriptCursor& cursor);
  // The outcome goes to the context's status. The base reports on standard
  // error that it has no execution and leaves the status as it was.
  virtual void Exec(ZnExecContext& context);

  // Line of the cursor; column of the previous token's start, or 1 when that
  // start lies on an earlier line (so a statement that begins a line is 1).
  void SetPosition(const ZnScriptCursor& cursor);

  uint16_t line = 0;
  uint16_t column = 0;
  ZnStatement* next = nullptr;
};

// Nested blocks (if, repeat, switch, try) parse their bodies recursively,
// and run them recursively too. The guard counts the open blocks of the
// parse in progress; past the limit it refuses, and the block raises its
// own parse error instead of letting generated text exhaust the stack.
constexpr uint32_t kZnStatementMaximumNesting = 256;
class ZnStatementNestingGuard {
 public:
  ZnStatementNestingGuard();
  ~ZnStatementNestingGuard();
  ZnStatementNestingGuard(const ZnStatementNestingGuard&) = delete;
  ZnStatementNestingGuard& operator=(const ZnStatementNestingGuard&) = delete;
  // False when this block lies deeper than the limit.
  bool IsAllowed() const { return allowed_; }
  // The same; when refused, the block's own parse error is added at the
  // cursor.
  bool Admit(ZnScriptCursor& cursor, uint16_t error_code) const;

 private:
  bool allowed_;
};

// Deletes every statement of the list, one after another (never recursing
// along the next links, so a list of any length is safe).
void ZnStatementDeleteList(ZnStatement* first);
