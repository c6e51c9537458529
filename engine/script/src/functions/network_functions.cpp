// The network functions with forms of their own: hostnametoaddress (a
// host name, and an optional message that brings the addresses later) and
// httpproxyforurl (a URL, its host, and an optional proxy script to run
// first).
#include "foundation/foundation.h"
#include "functions/function_support.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/expression.h"
#include "script/parameter.h"

namespace {

using LookupCode = void (*)(ZnExecContext&, ZnStringRef, ZnNameRef, ZnStringRef*);
using ProxyCode = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef*);
using ProxyWithScriptCode = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef, ZnStringRef*);

constexpr uint16_t kParseErrorHostNameToAddress = 183;
// The two operands of hostnametoaddress report different errors: 250 for the host, 367 for the
// message.
constexpr uint16_t kExecErrorHostName = 250;
constexpr uint16_t kExecErrorHostMessage = 367;
constexpr uint16_t kParseErrorHttpProxyForUrl = 9;
// An operand of httpproxyforurl that cannot be evaluated is the general
// error 1, with the function's name as its hint.
constexpr uint16_t kExecErrorHttpProxyForUrl = 1;
constexpr const char* kHintHttpProxyForUrl = "httpProxyForURL";

// The proxy function has two lookups because the operation with a script takes one more string and
// so has another signature.
ZnMethodLookup s_host_name_to_address, s_proxy_for_url, s_proxy_for_url_with_script;

// Takes over the reference in text: it either moves into r_value or is released here, so callers
// must not release it afterwards.
void StoreString(ZnExecContext& context, ZnStringRef text, ZnExecValue& r_value) {
  if (context.IsFailedStatus() || text == nullptr) {
    ZnValueReleaseInline(text);
    return;
  }
  ZnExecValueSetValue(r_value, text);
}

// The operand as a string; on failure error 1 with the function's name.
bool EvalProxyOperand(ZnExecContext& context, ZnExpression* expression, ZnStringRef* r_text) {
  ZnExecValue value = ZnExecValueMakeNone();
  expression->Eval(context, value);
  // Only a value of another type is converted; a string is passed on as it is.
  if (!context.IsFailedStatus() && value.type != kZnExecTypeStringRef) {
    ZnExecValue converted = ZnExecValueMakeNone();
    ZnExecValueCopyAsType(context, value, kZnExecTypeStringRef, converted);
    value = converted;
  }
  // Catches a failure of the evaluation and of the conversion alike; both end as the same error.
  if (context.IsFailedStatus()) {
    ZnExecValueRelease(value);
    ZnStringRef hint = nullptr;
    // The hint only adds detail. When it cannot be created, that memory error is dropped and error
    // 1 is thrown without a hint.
    if (!ZnStringCreateWithCString(kHintHttpProxyForUrl, &hint)) ZnExecDropPendingError();
    ZnExecContextThrow(context, kExecErrorHttpProxyForUrl, hint);
    ZnValueReleaseInline(hint);
    return false;
  }
  *r_text = static_cast<ZnStringRef>(value.valueref);
  // The string now belongs to the caller, which has to release it.
  return true;
}

}  // namespace

ZnParseStatus ZnFuncHostNameToAddress::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  if (ZnExpressionParseOneOrTwoParameters(cursor, after_the, &parameters[0], &parameters[1]) == kZnParseNormal)
    return kZnParseNormal;
  return ZnFunctionRefuse(cursor, kParseErrorHostNameToAddress);
}

void ZnFuncHostNameToAddress::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  LookupCode code =
      ZnFunctionOperation<LookupCode>(context, *this, s_host_name_to_address, "Network.HostNameToAddress");
  // Checked before the operands are evaluated, so an unbound operation returns with nothing to
  // release.
  if (code == nullptr) return;
  ZnStringRef host = nullptr;
  ZnNameRef message = nullptr;
  if (!ZnExecContextEvalExprAsString(context, parameters[0], kExecErrorHostName, &host)) return;
  // Without a second parameter the message is kZnEmptyName, so the operation gets a name in both
  // forms. The host is already held and has to be released if this fails.
  if (!ZnExecContextEvalOptionalExprAsName(context, parameters[1], kZnEmptyName, kExecErrorHostMessage, &message)) {
    ZnValueReleaseInline(host);
    return;
  }
  ZnStringRef list = nullptr;
  code(context, host, message, &list);
  ZnValueReleaseInline(host);
  ZnValueReleaseInline(message);
  StoreString(context, list, r_value);
}

ZnParseStatus ZnFuncHttpProxyForUrl::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  if (ZnExpressionParseTwoOrThreeParameters(cursor, &parameters[0], &parameters[1], &parameters[2]) == kZnParseNormal)
    return kZnParseNormal;
  return ZnFunctionRefuse(cursor, kParseErrorHttpProxyForUrl);
}

void ZnFuncHttpProxyForUrl::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  // All three slots start null, so the release loops can run over the whole array however many
  // operands were evaluated.
  ZnStringRef texts[3] = {};
  // Two or three operands are certain after Parse: (url, host) gives 2 and leaves texts[2] null,
  // and a third parameter gives 3 and selects the operation with the script.
  uint32_t count = parameters[2] != nullptr ? 3 : 2;
  for (uint32_t i = 0; i < count; ++i) {
    if (!EvalProxyOperand(context, parameters[i], &texts[i])) {
      // Operands evaluated before the failing one are released here; if the host fails, texts[0]
      // already holds the URL.
      for (ZnStringRef text : texts) ZnValueReleaseInline(text);
      return;
    }
  }
  ZnStringRef proxy = nullptr;
  if (count == 3) {
    ProxyWithScriptCode code = ZnFunctionOperation<ProxyWithScriptCode>(context, *this, s_proxy_for_url_with_script,
                                                                        "Network.HTTPProxyForURLWithPAC");
    // With the operation missing, the call is skipped but control still reaches the releases
    // below. The proxy stays null and StoreString stores nothing.
    if (code != nullptr) code(context, texts[0], texts[1], texts[2], &proxy);
  } else {
    ProxyCode code = ZnFunctionOperation<ProxyCode>(context, *this, s_proxy_for_url, "Network.HTTPProxyForURL");
    if (code != nullptr) code(context, texts[0], texts[1], &proxy);
  }
  for (ZnStringRef text : texts) ZnValueReleaseInline(text);
  StoreString(context, proxy, r_value);
}
