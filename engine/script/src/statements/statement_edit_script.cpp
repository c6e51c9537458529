// edit: "edit [the] script of <object> [at <position>]" asks the
// development environment to edit the object's script, at the position
// when one is given.
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/editing_statements.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/statement.h"
#include "script/statement_factory.h"
#include "statements/files/statement_words.h"

namespace {

// Parses and runs the edit statement. Parse leaves a chunk for the object and, after "at", an
// expression for the position. Exec resolves the chunk first, evaluates the position second and
// hands both to an operation looked up by name. It depends on a Parse that returned normal, since
// that is what sets the chunk. The registration at the end ties the node to statement id 35.
enum : uint16_t {
  kParseErrorEditNoOf = 93,
  kParseErrorEditNoScript = 94,
  kParseErrorEditObject = 95,
  kParseErrorEditPosition = 536,
  kExecErrorEditObject = 179,
  kExecErrorEditPosition = 799,
};

class ZnEditScriptStatement : public ZnStatement {
 public:
  ~ZnEditScriptStatement() override {
    // Both nodes belong to this statement; after a failed parse either may still be null, which
    // delete accepts.
    delete target_;
    delete position_;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    ZnStatementSkipWord(cursor, "the");
    if (!ZnStatementSkipWord(cursor, "script")) return ZnStatementFail(cursor, kParseErrorEditNoScript);
    if (!ZnStatementSkipWord(cursor, "of")) return ZnStatementFail(cursor, kParseErrorEditNoOf);
    // Stored in the member before its own parse runs, so the destructor also frees a chunk that
    // fails to parse.
    target_ = new (std::nothrow) ZnChunk(false);
    if (target_ == nullptr || target_->Parse(cursor, false) != kZnParseNormal)
      return ZnStatementFail(cursor, kParseErrorEditObject);
    // Without "at" the position stays null, and Exec then passes a null value to the operation.
    if (ZnStatementSkipWord(cursor, "at") &&
        !ZnStatementParseExpression(cursor, kParseErrorEditPosition, &position_))
      return kZnParseError;
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    if (!target_->ResolveObject(context, true, &object, &part) || object == nullptr) {
      ZnExecContextThrow(context, kExecErrorEditObject, nullptr);
      return;
    }
    ZnValueRef position = nullptr;
    if (position_ != nullptr && !ZnExecContextEvalExprAsValue(context, position_, kExecErrorEditPosition, &position))
      return;
    using Edit = void (*)(ZnExecContext&, ZnObjectBase*, ZnValueRef);
    if (auto edit = ZnStatementOperation<Edit>(context, "edit", "Ide.EditScriptOfObject"))
      edit(context, object, position);
    ZnValueReleaseInline(position);
  }

 private:
  ZnChunk* target_ = nullptr;
  ZnExpression* position_ = nullptr;
};

}  // namespace

void ZnEditScriptStatementRegister() {
  ZnStatementFactoryRegister(35, [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnEditScriptStatement(); });
}
