// Start-up and shutdown of the script library.
#include "chunks/chunk_cursor.h"
#include "script/script_startup.h"

#include <new>

#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/context_stack.h"
#include "script/declaration_statements.h"
#include "script/debugger.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/function_table.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/operators.h"
#include "script/property.h"
#include "script/script_call.h"
#include "script/statement_factory.h"
#include "script/variable.h"
#include "script/variable_ref.h"

namespace {

// The cursor asks the handler being parsed for its script constants.
bool LookupHandlerConstant(ZnHandler* handler, ZnNameRef name, ZnValueRef* r_value) {
  return handler->LookupConstantValue(name, r_value);
}

ZnExpression* NewScriptCall(ZnNameRef name) { return new (std::nothrow) ZnScriptFunctionCall(name); }

ZnExpression* NewChunk() { return new (std::nothrow) ZnChunk(false); }

ZnExpression* NewProperty() { return new (std::nothrow) ZnProperty(); }

// The set statement writes through the property node it parsed.
void StoreProperty(ZnExecContext& context, ZnExpression* property, const ZnExecValue& value) {
  // The cast is unchecked, so the expression must be a ZnProperty, which is what NewProperty hands
  // to the parser.
  static_cast<ZnProperty*>(property)->Set(context, value);
}

// A handler being parsed takes precedence and its answer is final here: the handler list is asked
// only when the cursor has no handler. With neither, the name simply does not match.
ZnParseStatus FindVariable(ZnScriptCursor& cursor, ZnNameRef name, ZnExpression** r_expression) {
  if (cursor.Handler() != nullptr) return cursor.Handler()->FindVariable(name, r_expression);
  if (cursor.HandlerList() != nullptr) return cursor.HandlerList()->FindVariable(name, false, r_expression);
  return kZnParseNoMatch;
}

// An undeclared name becomes a local of the handler being parsed, or a
// script local when the cursor has no handler.
ZnParseStatus FindOrAddVariable(ZnScriptCursor& cursor, ZnNameRef name, ZnValueRef initial_value,
                                ZnExpression** r_expression) {
  ZnParseStatus found = FindVariable(cursor, name, r_expression);
  // Everything except "no match" goes straight back, errors included, so a failed lookup never
  // declares a new variable.
  if (found != kZnParseNoMatch) return found;
  ZnVariableRef* reference = nullptr;
  ZnParseStatus added = kZnParseNoMatch;
  if (cursor.Handler() != nullptr) {
    added = cursor.Handler()->AddVariable(name, initial_value, &reference);
  } else if (cursor.HandlerList() != nullptr) {
    added = cursor.HandlerList()->AddVariable(name, initial_value, &reference, true);
  }
  // The caller's expression is set only when the variable was really added; otherwise it stays as
  // FindVariable left it.
  if (added == kZnParseNormal) *r_expression = reference;
  return added;
}

// The entries are matched to the fields by position. NewChunk and NewProperty have the same
// signature, so swapping them would still compile and build the wrong nodes.
const ZnExpressionParserServices kServices = {
    ZnNewFunction, NewChunk, NewProperty, ZnChunkCountParse, NewScriptCall, FindVariable, FindOrAddVariable,
};

}  // namespace

bool ZnScriptCreateEngineVariables() {
  // Existing error lists are kept, which lets this run again without replacing them.
  if (Znparseerrors == nullptr && !ZnErrorListsInitialize()) return false;
  ZnVariable* message = nullptr;
  ZnVariable* each = nullptr;
  if (!ZnGlobalVariableFindOrCreate(ZnNAME("msg"), &message) || !ZnGlobalVariableFindOrCreate(ZnNAME("each"), &each))
    return false;
  message->flags |= kZnVariableFlagMessage;
  return true;
}

// Drops the variables and debugger marks but leaves the factories, parser services and hooks
// registered, so ZnScriptCreateEngineVariables alone can set the variables up again.
void ZnScriptDeleteEngineVariables() {
  ZnResultReset();
  ZnDebugClearWatches();
  ZnDebugClearBreakpoints(nullptr);
  ZnGlobalVariablesFinalize();
  ZnErrorListsFinalize();
}

// Hooks and tables are registered before the variables are made. Only that last step can report
// failure, and the hooks stay installed when it does.
bool ZnScriptInitialize() {
  ZnOperatorFactoryInitialize();
  ZnStatementFactoryInitialize();
  ZnExpressionParserSetServices(&kServices);
  ZnSetStatementSetPropertyStore(StoreProperty);
  ZnScriptCursorSetConstantLookup(LookupHandlerConstant);
  return ZnScriptCreateEngineVariables();
}

// The hooks are cleared before the state goes, and the error lists are released last, so the
// earlier steps still run with the lists in place.
void ZnScriptFinalize() {
  ZnExpressionParserSetServices(nullptr);
  ZnSetStatementSetPropertyStore(nullptr);
  ZnScriptCursorSetConstantLookup(nullptr);
  ZnExecContextStackReset();
  ZnDebugReset();
  ZnResultReset();
  ZnChunkCursorsReset();
  ZnGlobalVariablesFinalize();
  ZnErrorListsFinalize();
}
