// The statement factory: statement ids to new nodes, and the command-call
// node for words that are not statement keywords.
#include "script/statement_factory.h"

#include <new>

#include "script/array_statements.h"
#include "script/control_statements.h"
#include "script/core_statements.h"
#include "script/declaration_statements.h"
#include "script/delete_statement.h"
#include "script/dialog_statements.h"
#include "script/editing_statements.h"
#include "script/encrypt_statement.h"
#include "script/user_action_statements.h"
#include "script/engine_statements.h"
#include "script/file_statements.h"
#include "script/image_statements.h"
#include "script/internal_statement.h"
#include "script/media_statements.h"
#include "script/message_statements.h"
#include "script/navigation_statements.h"
#include "script/object_state_statements.h"
#include "script/print_statement.h"
#include "script/script_call.h"
#include "script/sort_statement.h"
#include "script/stack_file_statements.h"
#include "script/statement.h"
#include "script/text_statements.h"
#include "script/tool_statements.h"

namespace {

constexpr uint32_t kLastStatementId = 133;

// A statement whose class the engine does not have. Its parse fails, so the
// enclosing handler or block reports that the statement does not parse
// rather than running a statement that would silently do nothing.
class ZnUnbuiltStatement : public ZnStatement {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    return kZnParseError;
  }
};

// "command", "function", "getprop", "on", "private" and "setprop" inside a
// body: never a statement.
class ZnHandlerWordStatement : public ZnStatement {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    return kZnParseError;
  }
};

ZnStatementConstructor g_constructors[kLastStatementId + 1] = {};
bool g_initialized = false;

bool HasWord(uint32_t id) { return id >= 1 && id <= kLastStatementId && id != 34 && id != 89 && id != 101 && id != 120; }

// The running mode's statements: the installer's "_internal" (id 55); no
// other id is the mode's.
constexpr uint32_t kStatementIdInternal = 55;
ZnStatement* ZnModeNewStatement(uint32_t id) { return id == kStatementIdInternal ? ZnNewInternalStatement() : nullptr; }

}  // namespace

void ZnStatementFactoryRegister(uint32_t id, ZnStatementConstructor constructor) {
  if (id <= kLastStatementId) g_constructors[id] = constructor;
}

void ZnStatementFactoryInitialize() {
  if (g_initialized) return;
  g_initialized = true;
  ZnControlStatementsRegister();
  ZnPutStatementsRegister();
  ZnArithmeticStatementsRegister();
  ZnCoreStatementsRegister();
  ZnDeleteStatementRegister();
  ZnFileStatementsRegister();
  ZnCreateStatementRegister();
  ZnFilterStatementRegister();
  ZnReplaceStatementRegister();
  ZnEncryptStatementRegister();
  ZnArrayStatementsRegister();
  ZnMessageStatementsRegister();
  ZnEngineStatementsRegister();
  ZnSortStatementRegister();
  ZnObjectStateStatementsRegister();
  ZnGoStatementRegister();
  ZnStackModeStatementsRegister();
  ZnLockStatementsRegister();
  ZnShowHideStatementsRegister();
  ZnChooseStatementRegister();
  ZnStackFileStatementsRegister();
  ZnEditingStatementsRegister();
  ZnCopyPasteStatementsRegister();
  ZnMediaStatementsRegister();
  ZnPrintStatementRegister();
  ZnUserActionStatementsRegister();
  ZnImageStatementsRegister();
  ZnImageTransferStatementsRegister();
  ZnToolStatementsRegister();
  ZnDialogStatementsRegister();
}

ZnStatement* ZnNewStatement(uint32_t id) {
  if (id <= kLastStatementId && g_constructors[id] != nullptr) return g_constructors[id](id);
  if (id == kZnStatementIdHandlerWord) return new (std::nothrow) ZnHandlerWordStatement();
  if (HasWord(id) && id != kStatementIdInternal) return new (std::nothrow) ZnUnbuiltStatement();
  ZnStatement* mode_statement = ZnModeNewStatement(id);
  if (mode_statement != nullptr) return mode_statement;
  return new (std::nothrow) ZnStatement();
}

ZnStatement* ZnNewCommandCall(ZnNameRef name) { return new (std::nothrow) ZnScriptCommandCall(name); }

ZnStatement* ZnNewStatementForWord(ZnScriptCursor& cursor, const ZnKeywordEntry** r_entry) {
  *r_entry = nullptr;
  const ZnKeywordEntry* entry = nullptr;
  if (cursor.LookupKeyword(kZnKeywordTableStatement, &entry) == kZnParseNormal) {
    *r_entry = entry;
    if (entry->type != kZnKeywordTypeStatement) return nullptr;
    ZnStatement* statement = ZnNewStatement(entry->id & 0xFFFF);
    if (statement == nullptr) *r_entry = nullptr;
    return statement;
  }
  return ZnNewCommandCall(cursor.GetTokenName());
}
