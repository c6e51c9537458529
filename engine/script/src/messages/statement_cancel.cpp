// cancel: a pending message by its id, or the print job.
#include "foundation/foundation.h"
#include "messages/message_statement_support.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/message_statements.h"
#include "script/runtime_binding.h"

namespace {

using CancelCode = void (*)(ZnExecContext&, int32_t);
using CancelPrintingCode = void (*)(ZnExecContext&);

// "printing" in the reset table.
constexpr uint32_t kResetPrinting = 3;

}  // namespace

ZnCancelStatement::~ZnCancelStatement() { delete id_; }

// A null id_ is the only mark of the printing form, and Exec relies on it. That form therefore
// returns before any expression is parsed, and the other form must not succeed without one.
ZnParseStatus ZnCancelStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  const ZnKeywordEntry* entry = nullptr;
  // Reading a table row consumes its word, even when the row is not the printing one. The copy
  // lets such a word be read again as the start of the id expression.
  ZnScriptCursor before(cursor);
  if (ZnReadKeywordRow(cursor, kZnKeywordTableReset, &entry) == kZnParseNormal) {
    if (entry->id == kResetPrinting) return kZnParseNormal;
    cursor = before;
  }
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, true, &id_)) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorCancelId, cursor);
    return kZnParseError;
  }
  return kZnParseNormal;
}

// Each form has a static lookup of its own, because the two resolve different methods. An id that
// does not evaluate to an integer ends the statement before any operation is looked up.
void ZnCancelStatement::Exec(ZnExecContext& context) {
  if (id_ == nullptr) {
    static ZnMethodLookup lookup;
    CancelPrintingCode code =
        ZnRuntimeOperation<CancelPrintingCode>(context, lookup, "cancel", "Printing.CancelPrinting");
    if (code != nullptr) code(context);
    return;
  }
  int32_t id = 0;
  if (!ZnExecContextEvalExprAsInteger(context, id_, kZnExecErrorCancelId, &id)) return;
  static ZnMethodLookup lookup;
  CancelCode code = ZnRuntimeOperation<CancelCode>(context, lookup, "cancel", "Engine.CancelMessage");
  if (code != nullptr) code(context, id);
}
