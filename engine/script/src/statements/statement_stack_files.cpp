// find, save, revert and compact: each reads its words, resolves its stack
// or evaluates its text, and hands the work to one Interface operation.
#include "script/stack_file_statements.h"

#include <new>

#include "engine/exec_context.h"
#include "engine/object_handle.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/exec_context_ops.h"
#include "script/keyword_tables.h"
#include "script/statement_factory.h"
#include "statements/files/statement_words.h"

namespace {

// Has to equal the value GetType() returns for a stack; the sort and stack-mode statements keep
// the same number in constants of their own.
constexpr uint32_t kTypeStack = 41;

// The stack the chunk names; null after raising the resolve error, or the
// type error when it names another kind of object.
ZnObjectBase* ResolveStack(ZnExecContext& context, ZnChunk* chunk, uint16_t resolve_error, uint16_t type_error) {
  // Shared by save and compact. The two error codes keep "nothing found" apart from "found, but
  // not a stack". Callers simply return on null, since the error is already raised by then, and
  // part is not used because only the object matters.
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  if (!chunk->ResolveObject(context, true, &object, &part) || object == nullptr) {
    ZnExecContextThrow(context, resolve_error, nullptr);
    return nullptr;
  }
  if (object->GetType() != kTypeStack) {
    ZnExecContextThrow(context, type_error, nullptr);
    return nullptr;
  }
  return object;
}

ZnStatement* NewFind(uint32_t) { return new (std::nothrow) ZnFindStatement(); }
ZnStatement* NewSave(uint32_t) { return new (std::nothrow) ZnSaveStatement(); }
ZnStatement* NewRevert(uint32_t) { return new (std::nothrow) ZnRevertStatement(); }
ZnStatement* NewCompact(uint32_t) { return new (std::nothrow) ZnCompactStatement(); }

}  // namespace

// ---- find ---------------------------------------------------------------------------------

ZnFindStatement::~ZnFindStatement() {
  delete text;
  delete field;
}

// Reads an optional form word, the text to look for and an optional "in" with a field. Without a
// form word, mode keeps its initial value; without "in", field stays null.
ZnParseStatus ZnFindStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (cursor.AtLineEnd()) return ZnStatementFail(cursor, kZnParseErrorFindNothing);
  const ZnKeywordEntry* form = ZnStatementNextKeyword(cursor, kZnKeywordTableFind);
  // Only the low 16 bits of the id are the mode: an id of 0x20003 would give 3.
  if (form != nullptr) mode = form->id & 0xFFFF;
  // The helper is handed the error code itself, so a plain kZnParseError is returned here, while a
  // failed chunk or word goes through ZnStatementFail.
  if (!ZnStatementParseExpression(cursor, kZnParseErrorFindText, &text)) return kZnParseError;
  if (ZnStatementSkipWord(cursor, "in") && !ZnChunkParseNew(cursor, false, &field))
    return ZnStatementFail(cursor, kZnParseErrorFindField);
  return kZnParseNormal;
}

void ZnFindStatement::Exec(ZnExecContext& context) {
  context.line = line;
  context.column = column;
  ZnStringRef found = nullptr;
  if (!ZnExecContextEvalExprAsString(context, text, kZnExecErrorFindText, &found)) return;
  using Find = void (*)(ZnExecContext&, uint32_t, ZnStringRef, ZnChunk*);
  Find find = ZnStatementOperation<Find>(context, "find", "Interface.Find");
  // field is passed as the unevaluated chunk, and as null when the script named none, so the
  // operation has to accept both.
  if (find != nullptr) find(context, mode, found, field);
  ZnValueReleaseInline(found);
  // The status is reset only after a search has run. A failed text evaluation or a missing
  // operation leaves earlier, and its status is kept.
  if (find == nullptr) return;
  // What the search met on the way does not stop the script.
  context.status = kZnExecStatusNormal;
}

// ---- save ---------------------------------------------------------------------------------

ZnSaveStatement::~ZnSaveStatement() {
  delete target;
  delete file;
  delete format;
}

// Reads a target, then "as" with a file, then "with newest format" or "with format" and an
// expression. The last two exclude each other, so newest and format are never both set by one
// parse. A "with" followed by anything else is an error.
ZnParseStatus ZnSaveStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (!ZnChunkParseNew(cursor, false, &target)) return ZnStatementFail(cursor, kZnParseErrorSaveTarget);
  if (ZnStatementSkipWord(cursor, "as") && !ZnStatementParseExpression(cursor, kZnParseErrorSaveFile, &file))
    return kZnParseError;
  if (!ZnStatementSkipWord(cursor, "with")) return kZnParseNormal;
  if (ZnStatementSkipWord(cursor, "newest")) {
    if (!ZnStatementSkipWord(cursor, "format")) return ZnStatementFail(cursor, kZnParseErrorSaveWith);
    newest = true;
    return kZnParseNormal;
  }
  if (!ZnStatementSkipWord(cursor, "format")) return ZnStatementFail(cursor, kZnParseErrorSaveWith);
  return ZnStatementParseExpression(cursor, kZnParseErrorSaveWith, &format) ? kZnParseNormal : kZnParseError;
}

// Picks one of six operations from two choices: a path or none, and a given version, the newest
// version or neither. "save stack x as y with newest format" has a path and newest set, so it
// calls Interface.SaveStackAsWithNewestVersion.
void ZnSaveStatement::Exec(ZnExecContext& context) {
  context.line = line;
  context.column = column;
  ZnObjectBase* stack = ResolveStack(context, target, kZnExecErrorSaveTarget, kZnExecErrorSaveNotAStack);
  // The stack is resolved before any text is evaluated, so there is nothing to release on this
  // exit.
  if (stack == nullptr) return;
  ZnStringRef path = nullptr;
  ZnStringRef version = nullptr;
  if (file != nullptr && !ZnExecContextEvalExprAsString(context, file, kZnExecErrorSaveFile, &path)) return;
  if (format != nullptr && !ZnExecContextEvalExprAsString(context, format, kZnExecErrorSaveFormat, &version)) {
    // The path may already be held when the format fails to evaluate, so it has to be released
    // before leaving.
    ZnValueReleaseInline(path);
    return;
  }
  // Each branch declares its own function type, because the argument lists differ. A new operation
  // needs a type that matches its parameters exactly, as the cast from the name is unchecked.
  if (path != nullptr) {
    if (version != nullptr) {
      using Save = void (*)(ZnExecContext&, ZnObjectBase*, ZnStringRef, ZnStringRef);
      Save save = ZnStatementOperation<Save>(context, "save", "Interface.SaveStackAsWithVersion");
      if (save != nullptr) save(context, stack, path, version);
    } else {
      using Save = void (*)(ZnExecContext&, ZnObjectBase*, ZnStringRef);
      Save save = ZnStatementOperation<Save>(
          context, "save", newest ? "Interface.SaveStackAsWithNewestVersion" : "Interface.SaveStackAs");
      if (save != nullptr) save(context, stack, path);
    }
  } else if (version != nullptr) {
    using Save = void (*)(ZnExecContext&, ZnObjectBase*, ZnStringRef);
    Save save = ZnStatementOperation<Save>(context, "save", "Interface.SaveStackWithVersion");
    if (save != nullptr) save(context, stack, version);
  } else {
    using Save = void (*)(ZnExecContext&, ZnObjectBase*);
    Save save = ZnStatementOperation<Save>(
        context, "save", newest ? "Interface.SaveStackWithNewestVersion" : "Interface.SaveStack");
    if (save != nullptr) save(context, stack);
  }
  // All branches come through here, also when the operation was not found, so the two strings are
  // released in one place.
  ZnValueReleaseInline(path);
  ZnValueReleaseInline(version);
}

// ---- revert -------------------------------------------------------------------------------

ZnRevertStatement::~ZnRevertStatement() { delete stack; }

ZnParseStatus ZnRevertStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  // A bare "revert" is valid. The null stack is what sends Exec to the operation that takes no
  // object.
  if (cursor.AtLineEnd()) return kZnParseNormal;
  return ZnChunkParseNew(cursor, false, &stack) ? kZnParseNormal : ZnStatementFail(cursor, kZnParseErrorRevertStack);
}

void ZnRevertStatement::Exec(ZnExecContext& context) {
  context.line = line;
  context.column = column;
  if (stack == nullptr) {
    using Revert = void (*)(ZnExecContext&);
    Revert revert = ZnStatementOperation<Revert>(context, "revert", "Interface.Revert");
    if (revert != nullptr) revert(context);
    return;
  }
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  // ResolveStack is not used here: there is one error for a failed resolve and no type test, so
  // the object goes on as the chunk named it.
  if (!stack->ResolveObject(context, true, &object, &part) || object == nullptr) {
    ZnExecContextThrow(context, kZnExecErrorRevertStack, nullptr);
    return;
  }
  using Revert = void (*)(ZnExecContext&, ZnObjectBase*);
  Revert revert = ZnStatementOperation<Revert>(context, "revert", "Interface.RevertStack");
  if (revert != nullptr) revert(context, object);
}

// ---- compact ------------------------------------------------------------------------------

ZnCompactStatement::~ZnCompactStatement() { delete target; }

// The target is required, unlike in revert: an empty line fails in the chunk parser and gives
// kZnParseErrorCompactTarget.
ZnParseStatus ZnCompactStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  return ZnChunkParseNew(cursor, false, &target) ? kZnParseNormal : ZnStatementFail(cursor, kZnParseErrorCompactTarget);
}

void ZnCompactStatement::Exec(ZnExecContext& context) {
  context.line = line;
  context.column = column;
  ZnObjectBase* stack = ResolveStack(context, target, kZnExecErrorCompactTarget, kZnExecErrorCompactNotAStack);
  if (stack == nullptr) return;
  using Compact = void (*)(ZnExecContext&, ZnObjectBase*);
  // This operation is looked up in the Legacy module, while the other statements here use
  // Interface.
  Compact compact = ZnStatementOperation<Compact>(context, "compact", "Legacy.CompactStack");
  if (compact != nullptr) compact(context, stack);
}

// Each number ties a statement to its creator in the factory, so it must be the one the parser
// asks for. The creators ignore their argument and, being nothrow, return null when memory runs
// out.
void ZnStackFileStatementsRegister() {
  ZnStatementFactoryRegister(16, NewCompact);
  ZnStatementFactoryRegister(41, NewFind);
  ZnStatementFactoryRegister(100, NewRevert);
  ZnStatementFactoryRegister(103, NewSave);
}
