// choose: makes a tool current, named by its words ("choose pointer tool",
// "choose the regular polygon tool") or by an expression ("choose "poi"
// tool", matched by its first three characters).
#include <new>

#include "foundation/foundation.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/keyword_tables.h"
#include "script/statement.h"
#include "script/navigation_statements.h"
#include "script/statement_factory.h"
#include "statements/files/statement_words.h"

namespace {

enum : uint16_t {
  kParseErrorChooseExpression = 32,
  kParseErrorChooseNothing = 33,
  kExecErrorChooseName = 60,
};

// The rows of the tool words, and of the word "tool" itself.
constexpr uint32_t kToolWordType = 16;
constexpr uint32_t kToolType = 10;

class ZnChooseStatement : public ZnStatement {
 public:
  ~ZnChooseStatement() override { delete name_; }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (cursor.AtLineEnd()) return ZnStatementFail(cursor, kParseErrorChooseNothing);
    ZnStatementSkipWord(cursor, "the");
    // The words of a tool ("regular polygon", "round rect"): the first
    // names it, the rest go with it.
    while (const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTableTool)) {
      if (entry->type == kToolType) return kZnParseNormal;
      if (entry->type != kToolWordType) continue;
      if (tool_ == 0) tool_ = entry->id;
    }
    if (tool_ != 0) return kZnParseNormal;
    if (!ZnStatementParseExpression(cursor, kParseErrorChooseExpression, &name_)) return kZnParseError;
    ZnStatementSkipWord(cursor, "tool");
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    using Choose = void (*)(ZnExecContext&, ZnStringRef, uint32_t);
    Choose code = ZnStatementOperation<Choose>(context, "choose", "Interface.ChooseTool");
    if (code == nullptr) return;
    if (name_ == nullptr) {
      code(context, kZnEmptyString, tool_);
      return;
    }
    ZnStringRef name = nullptr;
    if (!ZnExecContextEvalExprAsString(context, name_, kExecErrorChooseName, &name)) return;
    code(context, name, 0);
    ZnValueRelease(name);
  }

 private:
  uint32_t tool_ = 0;
  ZnExpression* name_ = nullptr;
};

}  // namespace

void ZnChooseStatementRegister() {
  ZnStatementFactoryRegister(11, [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnChooseStatement(); });
}
