// return: ends the handler with a value in the result, for the caller's
// "it" (for value), as an error (for error), or with a URL result.
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/declaration_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/handler.h"
#include "script/variable.h"

namespace {

bool ParseValue(ZnScriptCursor& cursor, ZnExpression** r_expression) {
  if (ZnScriptCursorParseExpression(cursor, false, true, r_expression) == kZnParseNormal) return true;
  Znparseerrors->AddAtScriptCursor(kZnParseErrorReturnBadExpression, cursor);
  return false;
}

// Stores the value into the engine's URL result variable.
void SetUrlResult(ZnValueRef value) {
  ZnNameRef name = nullptr;
  static const ZnNativeChar kName[] = "Znurlresult";
  ZnVariable* variable = nullptr;
  if (ZnNameCreateWithNativeChars(kName, sizeof kName - 1, &name) &&
      ZnGlobalVariableFindOrCreate(name, &variable) && variable->SetValue(value)) {
    ZnValueReleaseInline(name);
    return;
  }
  ZnValueReleaseInline(name);
  ZnExecDropPendingError();
}

}  // namespace

ZnReturnStatement::~ZnReturnStatement() {
  delete value_;
  delete url_result_;
}

ZnParseStatus ZnReturnStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (!ParseValue(cursor, &value_)) return kZnParseError;
  uint32_t type = 0;
  ZnParseStatus following = cursor.NextToken(&type);
  if (following == kZnParseError) return kZnParseError;
  if (following != kZnParseNormal) return kZnParseNormal;
  if (type == kZnTokenWord && cursor.TokenIs("for")) {
    bool word = cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord;
    if (word && cursor.TokenIs("value")) {
      mode_ = kZnReturnModeForValue;
    } else if (word && cursor.TokenIs("error")) {
      mode_ = kZnReturnModeForError;
    } else {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorReturnNoForWord, cursor);
      return kZnParseError;
    }
    // Only a caller of a command or a function can take the value.
    ZnHandler* handler = cursor.Handler();
    if (handler == nullptr ||
        (handler->Kind() != kZnHandlerKindMessage && handler->Kind() != kZnHandlerKindFunction)) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorReturnNotInHandler, cursor);
      return kZnParseError;
    }
    return kZnParseNormal;
  }
  if (type == kZnTokenWord && cursor.TokenIs("with")) {
    // "urlresult" is optional.
    ZnParseStatus next = cursor.NextToken(&type);
    if (next == kZnParseError) return kZnParseError;
    if (next == kZnParseNormal && !(type == kZnTokenWord && cursor.TokenIs("urlresult"))) cursor.StepBack();
    if (!ParseValue(cursor, &url_result_)) return kZnParseError;
    mode_ = kZnReturnModeWithUrlResult;
    return kZnParseNormal;
  }
  cursor.StepBack();
  return kZnParseNormal;
}

void ZnReturnStatement::Exec(ZnExecContext& context) {
  ZnValueRef value = nullptr;
  if (mode_ == kZnReturnModePlain || mode_ == kZnReturnModeForValue) {
    // A number goes to the result as it is.
    double number = 0;
    bool is_number = false;
    if (!ZnExecContextEvalExprAsValueOrNumber(context, value_, kZnExecErrorReturnBadValue, &value, &number,
                                              &is_number))
      return;
    if (is_number) {
      if (mode_ == kZnReturnModeForValue)
        ZnResultSetReturnNumber(number);
      else
        ZnResultSetToNumber(number);
      context.status = kZnExecStatusReturn;
      return;
    }
  } else if (!ZnExecContextEvalExprAsValue(context, value_, kZnExecErrorReturnBadValue, &value)) {
    return;
  }
  switch (mode_) {
    case kZnReturnModeForValue:
      ZnResultSetReturnValue(value);
      break;
    case kZnReturnModeForError:
      ZnResultSetReturnError(value);
      break;
    case kZnReturnModeWithUrlResult: {
      ZnValueRef url_result = nullptr;
      if (!ZnExecContextEvalExprAsValue(context, url_result_, kZnExecErrorReturnBadValue, &url_result)) {
        ZnValueReleaseInline(value);
        return;
      }
      ZnResultSetToValue(value);
      SetUrlResult(url_result);
      ZnValueReleaseInline(url_result);
      break;
    }
    default:
      ZnResultTakeValue(value);
      value = nullptr;
      break;
  }
  ZnValueReleaseInline(value);
  if (!context.IsFailedStatus()) context.status = kZnExecStatusReturn;
}
