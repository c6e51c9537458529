// The statement node base and list deletion.
#include "script/statement.h"

#include <cstdio>

#include "script/error_list.h"
#include "script/expression.h"

// Gives statement nodes their default behaviour, limits how deeply they nest while parsing and
// frees chains of them. Derived statements override Parse and Exec, and call SetPosition to record
// where they stand in the script.
ZnStatement::~ZnStatement() = default;

ZnParseStatus ZnStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  return kZnParseNormal;
}

void ZnStatement::Exec(ZnExecContext&) {
  std::fputs("ERROR: exec method for statement not implemented properly\n", stderr);
}

void ZnStatement::SetPosition(const ZnScriptCursor& cursor) {
  line = cursor.Line();
  column = ZnScriptCursorNodeColumn(cursor);
}

namespace {
uint32_t g_nesting = 0;
}  // namespace

// Counts even when the limit is exceeded, so the destructor can always subtract one. At the limit
// itself nesting is still allowed.
ZnStatementNestingGuard::ZnStatementNestingGuard() : allowed_(++g_nesting <= kZnStatementMaximumNesting) {}

ZnStatementNestingGuard::~ZnStatementNestingGuard() { --g_nesting; }

bool ZnStatementNestingGuard::Admit(ZnScriptCursor& cursor, uint16_t error_code) const {
  if (!allowed_) Znparseerrors->AddAtScriptCursor(error_code, cursor);
  return allowed_;
}

// Loops instead of recursing, so a long list does not use up the stack.
void ZnStatementDeleteList(ZnStatement* first) {
  while (first != nullptr) {
    ZnStatement* following = first->next;
    // Unlinked first, so that no destructor can follow the chain.
    first->next = nullptr;
    delete first;
    first = following;
  }
}
