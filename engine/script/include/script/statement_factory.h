// The statement factory: a statement id of the statement keyword table
// becomes a new, empty node of its class, whose own parse reads the rest of
// the statement. Statement classes that the engine does not have yet are
// made as nodes whose parse fails, so that a script using them is refused
// at parse time instead of seeming to run.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "script/script_cursor.h"

class ZnStatement;

// A new node for the id; null only when memory runs out.
ZnStatement* ZnNewStatement(uint32_t id);
// A new call of the command handler of that name (the name is retained).
ZnStatement* ZnNewCommandCall(ZnNameRef name);

// Makes the statement that begins with the cursor's current word token: a
// statement keyword of table 3 through ZnNewStatement, any other word as a
// command call. Null when the word is a keyword of table 3 that is not a
// statement (then *r_entry is that row) or memory runs out (*r_entry null).
ZnStatement* ZnNewStatementForWord(ZnScriptCursor& cursor, const ZnKeywordEntry** r_entry);

// Registers the statement classes (start-up); idempotent.
void ZnStatementFactoryInitialize();

// Statement ids used by the parsers.
enum : uint32_t {
  kZnStatementIdBreak = 7,
  kZnStatementIdConstant = 17,
  kZnStatementIdExit = 38,
  kZnStatementIdGlobal = 45,
  kZnStatementIdIf = 51,
  kZnStatementIdLocal = 60,
  kZnStatementIdNext = 68,
  kZnStatementIdPass = 72,
  kZnStatementIdPut = 83,
  kZnStatementIdRepeat = 92,
  kZnStatementIdHandlerWord = 104,
  kZnStatementIdSwitch = 117,
  kZnStatementIdThrow = 118,
  kZnStatementIdTry = 121,
};

// The constructor each built statement class registers for its id.
using ZnStatementConstructor = ZnStatement* (*)(uint32_t id);
void ZnStatementFactoryRegister(uint32_t id, ZnStatementConstructor constructor);
