// clone, reset, select, undo, redo, define and undefine, and enable,
// disable, hilite and unhilite of objects.
#include "script/editing_statements.h"

#include <new>
#include <vector>

#include "engine/exec_context.h"
#include "engine/object_handle.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/expression_parser.h"
#include "script/keyword_tables.h"
#include "script/statement.h"
#include "script/statement_factory.h"
#include "statements/files/statement_words.h"
#include "statements/object_lists.h"

namespace {

// Parses and runs short statements that act on objects or reset settings. Parse stores chunks,
// expressions and flags in the node. Where a statement acts at run time, Exec copies the node's
// line and column into the context, resolves the operands and calls an operation looked up by a
// name such as "Interface.Clone", so the work itself happens behind that lookup. The nodes share
// no state with one another. The function at the end ties constructors to statement ids; some ids
// share a class and differ at most in its constructor arguments.
enum : uint16_t {
  kParseErrorResetNothing = 33,
  kParseErrorCloneObject = 48,
  kParseErrorCloneName = 49,
  kParseErrorDefineObject = 75,
  kParseErrorDefineWord = 76,
  kParseErrorStateObjects = 79,
  kParseErrorResetWord = 349,
  kParseErrorSelectWord = 364,
  kParseErrorSelectObjects = 366,
  kExecErrorSelectNotText = 65,
  kExecErrorCloneName = 103,
  kExecErrorCloneObject = 106,
  kExecErrorStateChunk = 145,
  kExecErrorSelectObject = 524,
};

// Object types as GetType() answers them. Select accepts text in either of the two; a state change
// on a chunk accepts the button alone.
constexpr uint32_t kTypeButton = 50;
constexpr uint32_t kTypeField = 60;
// Compared with the low 16 bits of a preposition's keyword id, so these values must agree with the
// factor keyword table.
constexpr uint32_t kPrepositionAt = 3;
constexpr uint32_t kPrepositionAfter = 1;
constexpr uint32_t kPrepositionBefore = 4;

// ---- clone ----------------------------------------------------------------------------

class ZnCloneStatement : public ZnStatement {
 public:
  ~ZnCloneStatement() override {
    // The node owns both; name_ is null when the statement had no "as", and delete accepts that.
    delete object_;
    delete name_;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    // The three words are alternatives and the first match ends the test, so "clone invisible
    // hidden ..." leaves "hidden" to the chunk parse.
    if (ZnStatementSkipWord(cursor, "invisible") || ZnStatementSkipWord(cursor, "hidden") ||
        ZnStatementSkipWord(cursor, "inv"))
      visible_ = false;
    // Held by the member before it is parsed, so a failed parse needs no cleanup here: the
    // destructor frees it.
    object_ = new (std::nothrow) ZnChunk(false);
    if (object_ == nullptr || object_->Parse(cursor, false) != kZnParseNormal)
      return ZnStatementFail(cursor, kParseErrorCloneObject);
    if (ZnStatementSkipWord(cursor, "as") &&
        !ZnStatementParseExpression(cursor, kParseErrorCloneName, &name_))
      return kZnParseError;
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    // The object is resolved before the name is evaluated, so when it does not resolve its error
    // is thrown and the name expression does not run.
    if (!object_->GetObjectAndPart(context, &object, &part, true)) {
      ZnExecContextThrow(context, kExecErrorCloneObject, nullptr);
      return;
    }
    ZnStringRef name = nullptr;
    if (!ZnExecContextEvalOptionalExprAsNullableString(context, name_, kExecErrorCloneName, &name)) return;
    using Clone = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t, ZnStringRef, bool);
    // The last argument has the opposite sense of visible_: "clone invisible button 1" passes
    // true, a plain clone passes false.
    if (auto code = ZnStatementOperation<Clone>(context, "clone", "Interface.Clone"))
      code(context, object, part, name, !visible_);
    ZnValueReleaseInline(name);
  }

 private:
  ZnChunk* object_ = nullptr;
  ZnExpression* name_ = nullptr;
  bool visible_ = true;
};

// ---- reset ----------------------------------------------------------------------------

class ZnResetStatement : public ZnStatement {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    // Tested before "the" is skipped, so a bare "reset" gets an error of its own, while "reset
    // the" goes on to the keyword lookup.
    if (cursor.AtLineEnd()) return ZnStatementFail(cursor, kParseErrorResetNothing);
    ZnStatementSkipWord(cursor, "the");
    const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTableReset);
    if (entry == nullptr) return ZnStatementFail(cursor, kParseErrorResetWord);
    // The low 16 bits alone identify the keyword: an entry id of 0x20001 would give 1 and so reach
    // the cursor reset in Exec.
    which_ = entry->id & 0xFFFF;
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    using Plain = void (*)(ZnExecContext&);
    // Ids 1 to 3 have operations that take no argument. Every other id goes to the template reset,
    // which receives the id to tell the templates apart, so a new keyword that is not a template
    // needs a case here.
    switch (which_) {
      case 1:
        if (auto code = ZnStatementOperation<Plain>(context, "reset", "Interface.ResetCursors")) code(context);
        return;
      case 2:
        if (auto code = ZnStatementOperation<Plain>(context, "reset", "Graphics.ResetPaint")) code(context);
        return;
      case 3:
        if (auto code = ZnStatementOperation<Plain>(context, "reset", "Printing.ResetPrinting")) code(context);
        return;
      default: {
        using Reset = void (*)(ZnExecContext&, uint32_t);
        if (auto code = ZnStatementOperation<Reset>(context, "reset", "Interface.ResetTemplate")) code(context, which_);
        return;
      }
    }
  }

 private:
  uint32_t which_ = 0;
};

// ---- select ---------------------------------------------------------------------------

class ZnSelectStatement : public ZnStatement {
 public:
  // objects_ stands for a list of chunks, hence the list deleter instead of a plain delete. It is
  // called with null after "select empty".
  ~ZnSelectStatement() override { ZnStatementDeleteObjectList(objects_); }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    ZnStatementSkipWord(cursor, "the");
    if (ZnStatementSkipWord(cursor, "text")) {
      text_ = true;
    } else {
      if (cursor.AtLineEnd()) return ZnStatementFail(cursor, kParseErrorSelectWord);
      // Leaves objects_ null, which is how Exec recognises "select empty".
      if (ZnStatementSkipWord(cursor, "empty")) return kZnParseNormal;
      // Looking for a preposition consumes a token, so the position is saved. In "select button 1"
      // the word "button" is no preposition and has to be put back for the object list to read.
      ZnScriptCursor before(cursor);
      const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTableFactor);
      if (entry != nullptr && entry->type == kZnKeywordTypePreposition) {
        // "select after text of field 1" gives preposition_ 1 and text_ true; "select before word
        // 2 of field 1" gives 4 and leaves text_ false.
        preposition_ = entry->id & 0xFFFF;
        if (ZnStatementSkipWord(cursor, "text")) text_ = true;
      } else {
        cursor = before;
      }
    }
    // At most one of the two words is taken, and neither is required: "select text of field 1" has
    // one, "select button 1" has none.
    if (!ZnStatementSkipWord(cursor, "of")) ZnStatementSkipWord(cursor, "on");
    if (!ZnStatementParseObjectList(cursor, false, true, &objects_))
      return ZnStatementFail(cursor, kParseErrorSelectObjects);
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    if (objects_ == nullptr) {
      using Empty = void (*)(ZnExecContext&);
      if (auto code = ZnStatementOperation<Empty>(context, "select", "Interface.SelectEmpty")) code(context);
      return;
    }
    // "select text of field 1" comes here: the whole text is meant, so no range is marked and the
    // object alone goes to the operation. With "before" or "after" the statement falls through to
    // the range code below.
    if (text_ && preposition_ == kPrepositionAt) {
      ZnObjectBase* object = nullptr;
      uint32_t part = 0;
      if (!objects_->GetObjectAndPart(context, &object, &part, true)) {
        ZnExecContextThrow(context, kExecErrorSelectObject, nullptr);
        return;
      }
      const uint32_t type = object->GetType();
      if (type != kTypeField && type != kTypeButton) {
        ZnExecContextThrow(context, kExecErrorSelectNotText, nullptr);
        return;
      }
      using All = void (*)(ZnExecContext&, ZnObjectBase*);
      const char* method =
          type == kTypeField ? "Interface.SelectAllTextOfField" : "Interface.SelectAllTextOfButton";
      if (auto code = ZnStatementOperation<All>(context, "select", method)) code(context, object);
      return;
    }
    // Whole objects are selected when the chunk denotes no text and the preposition is neither
    // "before" nor "after". "select after text of field 1" therefore skips this branch, although
    // its chunk is a whole field, and is handled as a text position.
    if (!objects_->DenotesText() && preposition_ != kPrepositionBefore && preposition_ != kPrepositionAfter) {
      std::vector<ZnObjectPart> objects;
      if (!ZnStatementResolveObjectList(context, text_ ? objects_ : objects_, kExecErrorSelectObject, objects))
        return;
      using Select = void (*)(ZnExecContext&, const ZnObjectPart*, uint32_t);
      // The operation receives a pointer into the local vector, which is good only until this
      // branch returns.
      if (auto code = ZnStatementOperation<Select>(context, "select", "Interface.SelectObjects"))
        code(context, objects.data(), static_cast<uint32_t>(objects.size()));
      return;
    }
    ZnObjectTextMark mark;
    // A mark without an object counts as a failure too; the type test below reads mark.object and
    // relies on this check.
    if (!objects_->MarkObjectText(context, false, false, mark) || mark.object == nullptr) {
      ZnExecContextThrow(context, kExecErrorSelectObject, nullptr);
      return;
    }
    const uint32_t type = mark.object->GetType();
    if (type != kTypeField && type != kTypeButton) {
      ZnExecContextThrow(context, kExecErrorSelectNotText, nullptr);
      return;
    }
    using Range = void (*)(ZnExecContext&, uint32_t, ZnObjectBase*, uint32_t, uint32_t, uint32_t);
    const char* method = type == kTypeField ? "Interface.SelectTextOfField" : "Interface.SelectTextOfButton";
    // The preposition travels with the range, so the operation can tell selecting the text from
    // start to end from placing the selection before or after it.
    if (auto code = ZnStatementOperation<Range>(context, "select", method))
      code(context, preposition_, mark.object, mark.part, mark.mark.start, mark.mark.end);
  }

 private:
  // Stays "at" unless the parse reads a preposition, so a statement without one selects the thing
  // itself.
  uint32_t preposition_ = kPrepositionAt;
  bool text_ = false;
  ZnChunk* objects_ = nullptr;
};

// ---- undo, redo, define and undefine -------------------------------------------------

class ZnUndoStatement : public ZnStatement {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    // Nothing is consumed: words after "undo" are left for the caller to deal with.
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    using Undo = void (*)(ZnExecContext&);
    if (auto code = ZnStatementOperation<Undo>(context, "undo", "Interface.Undo")) code(context);
  }
};

// Parsed with no operands; does nothing.
class ZnRedoStatement : public ZnStatement {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    return kZnParseNormal;
  }
  void Exec(ZnExecContext&) override {}
};

// "define" word ["of" or "on"] object: checked at parse time, nothing at
// run time.
class ZnDefineStatement : public ZnStatement {
 public:
  ~ZnDefineStatement() override { delete object_; }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    uint32_t type = 0;
    if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord)
      return ZnStatementFail(cursor, kParseErrorDefineWord);
    // Saved just after the defined word, because the lookup below may move the cursor and the
    // optional "of" has to be read from here.
    ZnScriptCursor word(cursor);
    const ZnKeywordEntry* entry = nullptr;
    // The sense is reversed from other lookups: finding the word is the failure, since a word that
    // is already a factor keyword cannot be defined.
    if (cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal)
      return ZnStatementFail(cursor, kParseErrorDefineWord);
    cursor = word;
    if (!ZnStatementSkipWord(cursor, "of")) ZnStatementSkipWord(cursor, "on");
    // The chunk is kept so that the destructor can free it; Exec does not read it.
    object_ = new (std::nothrow) ZnChunk(false);
    if (object_ == nullptr || object_->Parse(cursor, false) != kZnParseNormal)
      return ZnStatementFail(cursor, kParseErrorDefineObject);
    return kZnParseNormal;
  }
  void Exec(ZnExecContext&) override {}

 private:
  ZnChunk* object_ = nullptr;
};

// ---- enable, disable, hilite and unhilite ------------------------------------------

class ZnSetStateStatement : public ZnStatement {
 public:
  // Two flags make four statements: (false, true) is disable, (false, false) enable, (true, true)
  // hilite and (true, false) unhilite. Note that a true value means disable, not enable.
  ZnSetStateStatement(bool hilite, bool value) : hilite_(hilite), value_(value) {}
  ~ZnSetStateStatement() override { ZnStatementDeleteObjectList(objects_); }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (!ZnStatementParseObjectList(cursor, false, false, &objects_))
      return ZnStatementFail(cursor, kParseErrorStateObjects);
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    // Only the first chunk of the list counts.
    if (objects_->DenotesText()) {
      ZnObjectTextMark mark;
      // The tests run left to right, so GetType() is reached only when the mark holds an object.
      // Text in anything but a button ends in the same error as text that cannot be marked.
      if (!objects_->MarkObjectText(context, false, false, mark) || mark.object == nullptr ||
          mark.object->GetType() != kTypeButton) {
        ZnExecContextThrow(context, kExecErrorStateChunk, nullptr);
        return;
      }
      using Chunk = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t, uint32_t);
      // Just the start of the range is passed on; the end of the mark plays no part in the state
      // change.
      if (auto code = ZnStatementOperation<Chunk>(context, Word(), ChunkMethod()))
        code(context, mark.object, mark.part, mark.mark.start);
      return;
    }
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    // Unlike clone and select, this throws no error. The status is set back to normal so that
    // whatever a failed resolution left there does not carry on into the script.
    if (!objects_->GetObjectAndPart(context, &object, &part, true)) {
      // Nothing happens to an object that does not resolve.
      context.status = kZnExecStatusNormal;
      return;
    }
    using Whole = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t);
    if (auto code = ZnStatementOperation<Whole>(context, Word(), ObjectMethod())) code(context, object, part);
  }

 private:
  // Word(), ObjectMethod() and ChunkMethod() branch on the same two flags in the same order. They
  // have to stay in step, or a failed lookup would be reported under the wrong statement word.
  const char* Word() const {
    return hilite_ ? (value_ ? "hilite" : "unhilite") : (value_ ? "disable" : "enable");
  }
  const char* ObjectMethod() const {
    return hilite_ ? (value_ ? "Interface.HiliteObject" : "Interface.UnhiliteObject")
                   : (value_ ? "Interface.DisableObject" : "Interface.EnableObject");
  }
  const char* ChunkMethod() const {
    return hilite_ ? (value_ ? "Interface.HiliteChunkOfButton" : "Interface.UnhiliteChunkOfButton")
                   : (value_ ? "Interface.DisableChunkOfButton" : "Interface.EnableChunkOfButton");
  }

  bool hilite_;
  bool value_;
  ZnChunk* objects_ = nullptr;
};

// The factory passes the statement id, which these constructors ignore: what differs between
// statements is fixed by the class or by its arguments. Each answers null when allocation fails.
ZnStatement* NewClone(uint32_t) { return new (std::nothrow) ZnCloneStatement(); }
ZnStatement* NewReset(uint32_t) { return new (std::nothrow) ZnResetStatement(); }
ZnStatement* NewSelect(uint32_t) { return new (std::nothrow) ZnSelectStatement(); }
ZnStatement* NewUndo(uint32_t) { return new (std::nothrow) ZnUndoStatement(); }
ZnStatement* NewRedo(uint32_t) { return new (std::nothrow) ZnRedoStatement(); }
ZnStatement* NewDefine(uint32_t) { return new (std::nothrow) ZnDefineStatement(); }
ZnStatement* NewDisable(uint32_t) { return new (std::nothrow) ZnSetStateStatement(false, true); }
ZnStatement* NewEnable(uint32_t) { return new (std::nothrow) ZnSetStateStatement(false, false); }
ZnStatement* NewHilite(uint32_t) { return new (std::nothrow) ZnSetStateStatement(true, true); }
ZnStatement* NewUnhilite(uint32_t) { return new (std::nothrow) ZnSetStateStatement(true, false); }

}  // namespace

void ZnEditingStatementsRegister() {
  // The edit statement has its own registration function, which is reached through this one.
  ZnEditScriptStatementRegister();
  ZnStatementFactoryRegister(13, NewClone);
  ZnStatementFactoryRegister(97, NewReset);
  ZnStatementFactoryRegister(107, NewSelect);
  ZnStatementFactoryRegister(124, NewUndo);
  ZnStatementFactoryRegister(87, NewRedo);
  // Ids 25 and 123 share one node, which keeps no trace of the id it was made for.
  ZnStatementFactoryRegister(25, NewDefine);
  ZnStatementFactoryRegister(123, NewDefine);
  ZnStatementFactoryRegister(27, NewDisable);
  ZnStatementFactoryRegister(36, NewEnable);
  ZnStatementFactoryRegister(50, NewHilite);
  ZnStatementFactoryRegister(126, NewUnhilite);
}
