// What the function classes with forms of their own do until those forms
// are built: the shared forms of most functions, and an evaluation that
// fails with the error that names the function. And the target function's
// forms, which decide between its two operations.
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/expression_classes.h"
#include "script/expression_parser.h"
#include "script/function_table.h"
#include "script/parameter.h"
#include "script/runtime_binding.h"

namespace {
constexpr uint16_t kParseErrorNoParameters = 141;
}  // namespace

ZnParseStatus ZnFunctionParseGeneric(ZnFunction& node, ZnScriptCursor& cursor, bool after_the,
                                     ZnExpression** r_parameters, uint32_t count) {
  node.SetPosition(cursor);
  if (count == 0) {
    if (after_the || ZnExpressionParseNoParameters(cursor) == kZnParseNormal) return kZnParseNormal;
    Znparseerrors->AddAtScriptCursor(kParseErrorNoParameters, cursor);
    return kZnParseError;
  }
  if (after_the) {
    // "the f", or "the f of" (or "on") and one factor.
    ZnParseStatus status = cursor.SkipKeyword(kZnKeywordTableFactor, kZnKeywordTypeOf, 0);
    if (status == kZnParseError) return kZnParseError;
    if (status != kZnParseNormal) return kZnParseNormal;
    if (!ZnScriptCursorParseExpressionOrNothing(cursor, true, false, &r_parameters[0])) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorBadParameter, cursor);
      return kZnParseError;
    }
    return kZnParseNormal;
  }
  ZnExpression* parameters[kZnMaximumParameters] = {};
  uint16_t parsed = 0;
  if (ZnExpressionParseParameterList(cursor, parameters, &parsed) != kZnParseNormal) return kZnParseError;
  if (parsed > count) {
    ZnExpressionArrayDelete(parameters, parsed);
    return kZnParseError;
  }
  for (uint16_t i = 0; i < parsed; ++i) r_parameters[i] = parameters[i];
  return kZnParseNormal;
}

void ZnFunctionEvalNotAvailable(ZnExecContext& context, const ZnFunction& node) {
  if (node.row == nullptr) {
    ZnExecContextThrowNotAvailable(context, "function", nullptr);
    return;
  }
  ZnExecContextThrowNotAvailable(context, node.row->keyword, node.row->method);
}

ZnParseStatus ZnFuncTarget::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  if (after_the) return kZnParseNormal;
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseError) return kZnParseError;
  if (status != kZnParseNormal || type != kZnTokenOpenParenthesis) {
    // The bare word: the target's contents.
    if (status == kZnParseNormal) cursor.StepBack();
    contents = true;
    return kZnParseNormal;
  }
  status = cursor.NextToken(&type);
  if (status == kZnParseError) return kZnParseError;
  if (status != kZnParseNormal || type != kZnTokenCloseParenthesis) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorParameterListEnd, cursor);
    return kZnParseError;
  }
  return kZnParseNormal;
}
