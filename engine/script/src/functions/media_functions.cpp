// mciSendString: a media control command handed to the Multimedia module,
// which answers the reply (or empty, with the error in the result).
#include "foundation/foundation.h"
#include "functions/function_support.h"
#include "script/exec_context_ops.h"
#include "script/parameter.h"

namespace {

constexpr uint16_t kParseErrorMciSendString = 240;
constexpr uint16_t kExecErrorMciSendString = 307;

using SendCode = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef*);

ZnMethodLookup s_send;

}  // namespace

ZnParseStatus ZnFuncMciSendString::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  // The form with "the" has no command to send.
  if (!after_the && ZnExpressionParseOneParameter(cursor, false, &parameters[0]) == kZnParseNormal)
    return kZnParseNormal;
  return ZnFunctionRefuse(cursor, kParseErrorMciSendString);
}

void ZnFuncMciSendString::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnStringRef command = nullptr;
  if (!ZnExecContextEvalExprAsString(context, parameters[0], kExecErrorMciSendString, &command)) return;
  ZnStringRef reply = nullptr;
  if (SendCode send = ZnFunctionOperation<SendCode>(context, *this, s_send, "Multimedia.MCISendString"))
    send(context, command, &reply);
  ZnValueReleaseInline(command);
  if (context.IsFailedStatus() || reply == nullptr) {
    ZnValueReleaseInline(reply);
    return;
  }
  ZnExecValueSetValue(r_value, reply);
}
