// edit, doMenu and resolve: each reads its own few words and calls one
// runtime operation ("Ide.EditScriptOfObject", "Legacy.DoMenu",
// "Interface.ResolveImageById" or "Interface.ResolveImageByName").
#include <new>

#include "foundation/foundation.h"
#include "messages/message_statement_support.h"
#include "script/chunk.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/object_access.h"
#include "script/statement.h"
#include "script/statement_factory.h"
#include "script/tool_statements.h"
#include "statements/files/statement_words.h"

namespace {

// Matches on the type of the word in the factor table with id 0, where the other fixed words in
// these statements are compared by their spelling.
bool SkipOf(ZnScriptCursor& cursor) { return ZnSkipFactorWord(cursor, kZnKeywordTypeOf, 0); }

// ---- edit [the] script of object [at position] -----------------------------------------

class ZnEditStatement : public ZnStatement {
 public:
  ~ZnEditStatement() override {
    delete object_;
    delete position_;
  }

  // "the" may be left out, but "script" and "of" are required and have separate errors. In "edit
  // the script of button 1 at 10", button 1 becomes object_ and 10 becomes position_.
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    ZnStatementSkipWord(cursor, "the");
    if (!ZnStatementSkipWord(cursor, "script")) return ZnStatementFail(cursor, kZnParseErrorEditScript);
    if (!SkipOf(cursor)) return ZnStatementFail(cursor, kZnParseErrorEditOf);
    object_ = ZnParseObjectChunk(cursor, kZnParseErrorEditObject);
    // The parser was handed the error code, so only the status is returned. object_ is therefore
    // set whenever Parse succeeds, and Exec uses it without a test.
    if (object_ == nullptr) return kZnParseError;
    if (ZnStatementSkipWord(cursor, "at") &&
        !ZnStatementParseExpression(cursor, kZnParseErrorEditPosition, &position_))
      return kZnParseError;
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    ZnObjectBase* object = nullptr;
    // The object comes first: when it cannot be resolved, the position expression is not
    // evaluated, and there is no value to release.
    if (!ZnResolveStatementObject(context, object_, kZnExecErrorEditObject, &object)) return;
    // Stays null without an "at" clause and is passed on that way. The value is not converted
    // here, so the operation has to deal with its type.
    ZnValueRef position = nullptr;
    if (position_ != nullptr &&
        !ZnExecContextEvalExprAsValue(context, position_, kZnExecErrorEditPosition, &position))
      return;
    using Edit = void (*)(ZnExecContext&, ZnObjectBase*, ZnValueRef);
    if (Edit code = ZnStatementOperation<Edit>(context, "edit", "Ide.EditScriptOfObject")) code(context, object, position);
    // Released outside the test for the operation, so the value is freed even when none was found.
    if (position != nullptr) ZnValueRelease(position);
  }

 private:
  ZnChunk* object_ = nullptr;
  ZnExpression* position_ = nullptr;
};

// ---- doMenu item ---------------------------------------------------------------------------

class ZnDoMenuStatement : public ZnStatement {
 public:
  ~ZnDoMenuStatement() override { delete item_; }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    // The item is required; a doMenu without one fails here, so Exec can count on item_.
    return ZnStatementParseExpression(cursor, kZnParseErrorDoMenu, &item_) ? kZnParseNormal : kZnParseError;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    ZnStringRef item = nullptr;
    // A failed evaluation leaves before the operation is looked up, so the operation always gets a
    // string.
    if (!ZnExecContextEvalExprAsString(context, item_, kZnExecErrorDoMenu, &item)) return;
    using DoMenu = void (*)(ZnExecContext&, ZnStringRef);
    if (DoMenu code = ZnStatementOperation<DoMenu>(context, "domenu", "Legacy.DoMenu")) code(context, item);
    ZnValueRelease(item);
  }

 private:
  ZnExpression* item_ = nullptr;
};

// ---- resolve image [id] value relative to object ------------------------------------------

class ZnResolveStatement : public ZnStatement {
 public:
  // Owns both expressions. A parse that stopped before "relative to" leaves object_ null, which
  // delete accepts.
  ~ZnResolveStatement() override {
    delete value_;
    delete object_;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (!ZnStatementSkipWord(cursor, "image")) return ZnStatementFail(cursor, kZnParseErrorResolveImage);
    // Decides how value_ is read later. "resolve image id 12 relative to button 1" sets the flag
    // and 12 is evaluated as an unsigned integer; without "id" the value is evaluated as a string,
    // even when it looks like a number.
    by_id_ = ZnStatementSkipWord(cursor, "id");
    if (!ZnStatementParseExpression(cursor, kZnParseErrorResolveImage, &value_)) return kZnParseError;
    // A missing "relative", a missing "to" and a bad object share one error code.
    if (!ZnStatementSkipWord(cursor, "relative") || !ZnStatementSkipWord(cursor, "to"))
      return ZnStatementFail(cursor, kZnParseErrorResolveRelativeTo);
    object_ = ZnParseObjectChunk(cursor, kZnParseErrorResolveRelativeTo);
    return object_ != nullptr ? kZnParseNormal : kZnParseError;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    uint32_t id = 0;
    ZnStringRef name = nullptr;
    // Just one of the two is evaluated. In the id form name stays null, in the name form id stays
    // 0, and the flag chooses the matching operation further down.
    if (by_id_ ? !ZnExecContextEvalExprAsUnsignedInteger(context, value_, kZnExecErrorResolveValue, &id)
               : !ZnExecContextEvalExprAsString(context, value_, kZnExecErrorResolveValue, &name))
      return;
    // An object that cannot be found fails the statement without an error
    // of its own.
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    if (!ZnScriptResolveChunkObject(context, *object_, &object, &part) || object == nullptr) {
      // The name is already held at this point and has to be freed before leaving; in the id form
      // there is none.
      if (name != nullptr) ZnValueRelease(name);
      // The resolver is the quiet one, so the status is set by hand; otherwise the script would go
      // on as if the image had been resolved.
      context.status = kZnExecStatusError;
      return;
    }
    if (by_id_) {
      using ById = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t);
      if (ById code = ZnStatementOperation<ById>(context, "resolve", "Interface.ResolveImageById"))
        code(context, object, id);
    } else {
      using ByName = void (*)(ZnExecContext&, ZnObjectBase*, ZnStringRef);
      if (ByName code = ZnStatementOperation<ByName>(context, "resolve", "Interface.ResolveImageByName"))
        code(context, object, name);
      // Only this branch holds a string, and it is released even if the operation was not found.
      ZnValueRelease(name);
    }
  }

 private:
  bool by_id_ = false;
  ZnExpression* value_ = nullptr;
  ZnChunk* object_ = nullptr;
};

}  // namespace

// These classes are local to this file, so registering their creators here is what makes them
// available to the parser.
void ZnToolStatementsRegister() {
  ZnStatementFactoryRegister(35, [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnEditStatement(); });
  ZnStatementFactoryRegister(31, [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnDoMenuStatement(); });
  ZnStatementFactoryRegister(98, [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnResolveStatement(); });
}
