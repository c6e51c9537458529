// set: stores a value into a property through a property reference.
#include "engine/exec_context.h"
#include "script/declaration_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"

namespace {

ZnPropertyStoreOperation s_store = nullptr;

}  // namespace

void ZnSetStatementSetPropertyStore(ZnPropertyStoreOperation store) { s_store = store; }

ZnSetStatement::~ZnSetStatement() {
  delete property_;
  delete value_;
}

ZnParseStatus ZnSetStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseError) return kZnParseError;
  if (status != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorSetNothing, cursor);
    return kZnParseError;
  }
  bool after_the = type == kZnTokenWord && cursor.TokenIs("the");
  if (!after_the) cursor.StepBack();
  // The property node reads the property's own words.
  const ZnExpressionParserServices& services = ZnExpressionParserGetServices();
  property_ = services.new_property != nullptr ? services.new_property() : nullptr;
  if (property_ == nullptr || property_->Parse(cursor, after_the) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorSetBadProperty, cursor);
    return kZnParseError;
  }
  if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord || !cursor.TokenIs("to")) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorSetNoTo, cursor);
    return kZnParseError;
  }
  if (ZnScriptCursorParseExpression(cursor, false, true, &value_) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorSetBadValue, cursor);
    return kZnParseError;
  }
  return kZnParseNormal;
}

void ZnSetStatement::Exec(ZnExecContext& context) {
  ZnExecValue value = ZnExecValueMakeNone();
  if (!ZnExecContextEvalExprAsExecValue(context, value_, kZnExecErrorSetBadValue, value)) return;
  ZnResultClear();
  if (s_store != nullptr) s_store(context, property_, value);
  if (s_store == nullptr || context.IsFailedStatus()) ZnExecContextThrow(context, kZnExecErrorSetFailed, nullptr);
  ZnExecValueRelease(value);
}
