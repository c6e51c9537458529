// Execution-context operations: errors, the result and "it", the secure-mode
// guards, formatting and the conversions beyond those of exec_value.cpp.
#include "script/exec_context_ops.h"

#include "engine/number_format.h"
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/secure_mode.h"
#include "script/variable.h"
#include "script/variable_ref.h"

uint8_t Znresultmode = kZnResultModePlain;

namespace {

// The result variable; "it" belongs to each running handler. While the
// debugger delivers its messages another variable stands in its place.
ZnVariable s_result_variable;
ZnVariable& Result() { return *Znresultvariable; }

// Takes over the reference (null is empty). A string or a name, what the
// result and "it" take most, is typed here as ZnExecValueSetValue types it.
void StoreTaken(ZnVariable& variable, ZnValueRef value) {
  ZnExecValueReleaseInline(variable.value);
  const uint32_t code = value != nullptr ? ZnValueTypeCodeInline(value) : kZnValueTypeCodeNull;
  if (code == kZnValueTypeCodeString || code == kZnValueTypeCodeName) {
    variable.value.valueref = value;
    variable.value.type = code == kZnValueTypeCodeString ? kZnExecTypeStringRef : kZnExecTypeNameRef;
    return;
  }
  ZnExecValueSetValue(variable.value, value);
}

// Stores a copy of the value; false (error pending) when none can be made.
bool StoreCopy(ZnVariable& variable, ZnValueRef value) {
  if (value == nullptr) {
    StoreTaken(variable, nullptr);
    return true;
  }
  if (ZnValueIsItsOwnCopy(value)) {
    StoreTaken(variable, ZnValueRetainInline(value));
    return true;
  }
  ZnValueRef copy;
  if (!ZnValueCopy(value, &copy)) return false;
  StoreTaken(variable, copy);
  return true;
}

// The variable behind the running handler's "it".
ZnVariable* ItVariable(ZnExecContext& context) {
  ZnVariableRef* it = ZnExecContextGetItRef(context);
  return it != nullptr ? it->ResolveVariable(context) : nullptr;
}

bool Refuse(ZnExecContext& context, bool allowed) {
  if (allowed) return true;
  context.status = kZnExecStatusError;
  return false;
}

}  // namespace

ZnVariable* Znresultvariable = &s_result_variable;

// ---- Raising errors --------------------------------------------------------

void ZnExecDropPendingError() {
  ZnErrorRef error = nullptr;
  if (ZnErrorCatch(&error)) ZnValueReleaseInline(error);
}

void ZnExecContextThrow(ZnExecContext& context, uint16_t code, ZnValueRef hint) {
  if (Znexecerrors != nullptr) {
    ZnStringRef text = nullptr;
    if (hint != nullptr && !ZnExecConvertToString(context, hint, &text)) {
      ZnExecDropPendingError();
      text = nullptr;
    }
    Znexecerrors->Add(code, context.line, context.column, text);
    ZnValueReleaseInline(text);
  }
  context.status = kZnExecStatusError;
}

void ZnExecContextThrowWithNumber(ZnExecContext& context, uint16_t code, uint32_t number) {
  if (Znexecerrors != nullptr) Znexecerrors->AddWithNumber(code, context.line, context.column, number);
  context.status = kZnExecStatusError;
}

void ZnExecContextThrowUserError(ZnExecContext& context, ZnStringRef text) {
  if (Znexecerrors != nullptr) Znexecerrors->SetText(text != nullptr ? text : kZnEmptyString, true);
  context.status = kZnExecStatusError;
}

// ---- Resetting -----------------------------------------------------------------

void ZnResultReset() {
  StoreTaken(Result(), nullptr);
  Znresultmode = kZnResultModePlain;
}

// ---- The result ------------------------------------------------------------

ZnVariable* ZnResultGetVariable() { return Znresultvariable; }

ZnVariable* ZnResultExchangeVariable(ZnVariable* replacement) {
  ZnVariable* previous = Znresultvariable;
  Znresultvariable = replacement != nullptr ? replacement : &s_result_variable;
  return previous;
}

ZnValueRef ZnResultGetValue() { return Result().GetValue(); }

void ZnResultSetToValue(ZnValueRef value) {
  if (!StoreCopy(Result(), value)) {
    ZnExecDropPendingError();
    StoreTaken(Result(), nullptr);
  }
  Znresultmode = kZnResultModePlain;
}

void ZnResultTakeValue(ZnValueRef value) {
  if (value != nullptr && ZnValueIsItsOwnCopy(value)) {
    StoreTaken(Result(), value);
    Znresultmode = kZnResultModePlain;
    return;
  }
  ZnResultSetToValue(value);
  ZnValueReleaseInline(value);
}

void ZnResultSetToCString(const char* text) {
  if (!ZnResultSetToCStringChecked(text)) {
    ZnExecDropPendingError();
    StoreTaken(Result(), nullptr);
  }
}

bool ZnResultSetToCStringChecked(const char* text) {
  Znresultmode = kZnResultModePlain;
  ZnStringRef string;
  if (!ZnStringCreateWithCString(text != nullptr ? text : "", &string)) return false;
  StoreTaken(Result(), string);
  return true;
}

void ZnResultSetReturnValue(ZnValueRef value) {
  ZnResultSetToValue(value);
  Znresultmode = kZnResultModeReturnedValue;
}

void ZnResultSetReturnError(ZnValueRef value) {
  ZnResultSetToValue(value);
  Znresultmode = kZnResultModeReturnedError;
}

void ZnExecContextTakeReturnedResult(ZnExecContext& context) {
  switch (Znresultmode) {
    case kZnResultModeReturnedValue:
      ZnExecContextSetItToValue(context, ZnResultGetValue());
      ZnResultClear();
      break;
    case kZnResultModeReturnedError:
      ZnExecContextSetItToEmpty(context);
      Znresultmode = kZnResultModePlain;
      break;
    default:
      break;
  }
}

void ZnExecTakeFunctionResult(ZnValueRef* r_value) {
  switch (Znresultmode) {
    case kZnResultModeReturnedValue:
      *r_value = ZnValueRetainInline(ZnResultGetValue());
      ZnResultClear();
      break;
    case kZnResultModeReturnedError:
      *r_value = ZnValueRetainInline(kZnEmptyString);
      Znresultmode = kZnResultModePlain;
      break;
    default:
      *r_value = ZnValueRetainInline(ZnResultGetValue());
      break;
  }
}

// ---- "it" and lookup ---------------------------------------------------------

ZnVariableRef* ZnExecContextGetItRef(const ZnExecContext& context) {
  return context.handler != nullptr ? context.handler->GetItRef() : nullptr;
}

bool ZnExecContextSetItToValue(ZnExecContext& context, ZnValueRef value) {
  ZnVariable* it = ItVariable(context);
  if (it == nullptr) return false;
  return StoreCopy(*it, value);
}

bool ZnExecContextSetItToTypedTaking(ZnExecContext& context, ZnExecValue& x_value) {
  ZnVariable* it = ItVariable(context);
  if (it == nullptr) {
    ZnExecValueRelease(x_value);
    return false;
  }
  return it->SetTypedTaking(x_value);
}

bool ZnExecContextSetItToEmpty(ZnExecContext& context) {
  ZnVariable* it = ItVariable(context);
  if (it == nullptr) return false;
  StoreTaken(*it, ZnValueRetainInline(kZnEmptyString));
  return true;
}

bool ZnExecContextLookupVariable(ZnExecContext& context, ZnNameRef name, ZnVariable** r_variable) {
  ZnExpression* reference = nullptr;
  ZnParseStatus found = kZnParseNoMatch;
  if (context.handler != nullptr) {
    found = context.handler->FindVariable(name, &reference);
  } else if (context.handler_list != nullptr) {
    found = context.handler_list->FindVariable(name, false, &reference);
  }
  if (found != kZnParseNormal || reference == nullptr) {
    delete reference;
    return false;
  }
  ZnVariable* variable = reference->EvalVariable(context);
  delete reference;
  if (variable == nullptr) return false;
  *r_variable = variable;
  return true;
}

// ---- Secure-mode guards ------------------------------------------------------

// The checks report at line 0, column 0: the statement list that ran the
// refused statement adds its own error at the statement's position.
bool ZnExecContextEnsureDiskAccessIsAllowed(ZnExecContext& context) {
  return Refuse(context, ZnSecureCheckDisk(0, 0));
}
bool ZnExecContextEnsureNetworkAccessIsAllowed(ZnExecContext& context) {
  return Refuse(context, ZnSecureCheckNetwork(0, 0));
}
bool ZnExecContextEnsureProcessIsAllowed(ZnExecContext& context) {
  return Refuse(context, ZnSecureCheckProcess(0, 0));
}
bool ZnExecContextEnsurePrintingIsAllowed(ZnExecContext& context) {
  return Refuse(context, ZnSecureCheckPrinting(0, 0));
}
bool ZnExecContextEnsurePrivacyIsAllowed(ZnExecContext& context) {
  return Refuse(context, ZnSecureCheckPrivacy(0, 0));
}

// ---- Formatting --------------------------------------------------------------

bool ZnExecContextFormatReal(const ZnExecContext& context, double real, ZnStringRef* r_string) {
  return ZnUtilFormatReal(real, context.number_format_width, context.number_format_trailing,
                          context.number_format_forced, r_string);
}

bool ZnExecContextFormatInteger(const ZnExecContext& context, int32_t integer, ZnStringRef* r_string) {
  (void)context;
  return ZnStringFormat(r_string, "%d", integer);
}

bool ZnExecContextFormatUnsigned(const ZnExecContext& context, uint32_t integer, ZnStringRef* r_string) {
  (void)context;
  return ZnStringFormat(r_string, "%u", integer);
}

bool ZnExecContextFormatColor(const ZnExecContext& context, const ZnColor& color, ZnStringRef* r_string) {
  (void)context;
  return ZnColorFormat(color, r_string);
}

// ---- Further conversions -------------------------------------------------------

bool ZnExecConvertToMutableString(ZnExecContext& context, ZnValueRef value, ZnStringRef* r_string) {
  ZnStringRef text;
  if (!ZnExecConvertToString(context, value, &text)) return false;
  bool ok = ZnStringMutableCopy(text, r_string);
  ZnValueReleaseInline(text);
  return ok;
}

// The optional forms never fail: a value without the form is "not found",
// and the failed conversion's pending error (out of memory) is dropped.
bool ZnExecConvertToOptionalUnsignedInteger(ZnExecContext& context, ZnValueRef value, bool* r_found,
                                            uint32_t* r_value) {
  *r_found = ZnExecConvertToUnsignedInteger(context, value, r_value);
  if (!*r_found) ZnExecDropPendingError();
  return true;
}

bool ZnExecConvertToOptionalReal(ZnExecContext& context, ZnValueRef value, bool* r_found, double* r_value) {
  *r_found = ZnExecConvertToReal(context, value, r_value);
  if (!*r_found) ZnExecDropPendingError();
  return true;
}

bool ZnExecConvertToOptionalColor(ZnExecContext& context, ZnValueRef value, bool* r_found, ZnColor* r_value) {
  *r_found = ZnExecConvertToColor(context, value, r_value);
  if (!*r_found) ZnExecDropPendingError();
  return true;
}

bool ZnExecConvertToOptionalPoint(ZnExecContext& context, ZnValueRef value, bool* r_found, ZnPoint* r_value) {
  *r_found = ZnExecConvertToPoint(context, value, r_value);
  if (!*r_found) ZnExecDropPendingError();
  return true;
}

bool ZnExecConvertToOptionalRectangle(ZnExecContext& context, ZnValueRef value, bool* r_found,
                                      ZnRectangle* r_value) {
  *r_found = ZnExecConvertToRectangle(context, value, r_value);
  if (!*r_found) ZnExecDropPendingError();
  return true;
}

bool ZnExecCopyElementAsString(ZnExecContext& context, ZnArrayRef array, bool case_sensitive, ZnNameRef key,
                               ZnStringRef* r_string) {
  ZnValueRef element;
  if (!ZnArrayFetchValue(array, case_sensitive, key, &element)) return false;
  return ZnExecConvertToString(context, element, r_string);
}

bool ZnExecCopyElementAsBoolean(ZnExecContext& context, ZnArrayRef array, bool case_sensitive, ZnNameRef key,
                                bool* r_bool) {
  ZnValueRef element;
  if (!ZnArrayFetchValue(array, case_sensitive, key, &element)) return false;
  return ZnExecConvertToBool(context, element, r_bool);
}

bool ZnExecCopyElementAsInteger(ZnExecContext& context, ZnArrayRef array, bool case_sensitive, ZnNameRef key,
                                int32_t* r_integer) {
  ZnValueRef element;
  if (!ZnArrayFetchValue(array, case_sensitive, key, &element)) return false;
  return ZnExecConvertToInteger(context, element, r_integer);
}

bool ZnExecCopyElementAsUnsignedInteger(ZnExecContext& context, ZnArrayRef array, bool case_sensitive,
                                        ZnNameRef key, uint32_t* r_integer) {
  ZnValueRef element;
  if (!ZnArrayFetchValue(array, case_sensitive, key, &element)) return false;
  return ZnExecConvertToUnsignedInteger(context, element, r_integer);
}
