// The running handler: its parameters, "me", the target, and the value of
// a text evaluated as an expression.
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/engine_queries.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/object_access.h"
#include "script/run_script_text.h"

namespace {

// Object types whose text stands for them.
constexpr uint32_t kTypeButton = 50;
constexpr uint32_t kTypeField = 60;
constexpr uint32_t kObjectNameName = 216;
constexpr uint32_t kPropertyText = 568;

// The object's name (empty for none); or its text (property 568 through
// the property road) when it is of a type whose text stands for it.
void NameOrText(ZnExecContext& context, ZnObjectBase* object, uint32_t part, bool button_text, ZnStringRef* r_text) {
  if (object == nullptr) {
    *r_text = ZnValueRetain(kZnEmptyString);
    return;
  }
  const uint32_t type = object->GetType();
  if (type != kTypeField && !(button_text && type == kTypeButton)) {
    if (!ZnScriptFormatObjectName(object, kObjectNameName, r_text)) *r_text = ZnValueRetain(kZnEmptyString);
    return;
  }
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  ZnExecValue value = ZnExecValueMakeNone();
  ZnValueRef text = nullptr;
  if (access == nullptr || !access->GetProperty(context, object, part, kPropertyText, nullptr, false, value) ||
      context.IsFailedStatus()) {
    ZnExecValueRelease(value);
    if (!context.IsFailedStatus()) ZnRuntimeFail(context);
    return;
  }
  const bool converted = ZnExecValueToValueRef(context, value, &text) && ZnExecConvertToString(context, text, r_text);
  ZnExecValueRelease(value);
  ZnValueRelease(text);
  if (!converted) ZnRuntimeFail(context);
}

void Evaluate(ZnExecContext& context, ZnExecContext& evaluation, ZnStringRef text, ZnValueRef* r_value) {
  if (text == nullptr || ZnStringIsEmpty(text)) {
    *r_value = ZnValueRetain(kZnEmptyString);
    return;
  }
  ZnValueRef value = nullptr;
  if (ZnExecContextEvalStringAsExpression(evaluation, text, &value)) {
    *r_value = value;
    return;
  }
  ZnExecDropPendingError();
  ZnExecContextThrow(context, kZnExecErrorValueText, text);
}

}  // namespace

void ZnEngineEvalParam(ZnExecContext& context, int32_t index, ZnValueRef* r_value) {
  ZnValueRef value = kZnEmptyString;
  if (context.handler != nullptr && index >= 0 && index <= UINT16_MAX)
    value = context.handler->GetParameter(static_cast<uint16_t>(index));
  if (!ZnValueCopy(value, r_value)) ZnRuntimeFail(context);
}

void ZnEngineEvalParamCount(ZnExecContext& context, int32_t* r_count) {
  *r_count = context.handler != nullptr ? context.handler->GetActualParameterCount() : 0;
}

void ZnEngineEvalParams(ZnExecContext& context, ZnStringRef* r_params) {
  ZnHandler* handler = context.handler;
  if (handler == nullptr) {
    *r_params = ZnValueRetain(kZnEmptyString);
    return;
  }
  const bool function = handler->Kind() == kZnHandlerKindFunction;
  ZnStringRef params = nullptr;
  bool ok = ZnStringCreateMutable(0, &params) && ZnStringAppend(params, ZnNameGetString(handler->Name())) &&
            ZnStringAppendChar(params, function ? u'(' : u' ');
  const uint16_t count = handler->GetActualParameterCount();
  for (uint16_t n = 1; ok && n <= count; ++n) {
    ZnStringRef text = nullptr;
    ok = ZnExecConvertToString(context, handler->GetParameter(n), &text) &&
         ZnStringAppendFormat(params, n > 1 ? ",\"%@\"" : "\"%@\"", text);
    ZnValueRelease(text);
  }
  if (ok && function) ok = ZnStringAppendChar(params, u')');
  if (!ok || !ZnStringCopyAndRelease(params, r_params)) {
    ZnValueRelease(params);
    ZnRuntimeFail(context);
  }
}

void ZnEngineEvalMe(ZnExecContext& context, ZnStringRef* r_me) {
  NameOrText(context, context.object, context.part, true, r_me);
}

void ZnEngineEvalTarget(ZnExecContext&, ZnStringRef* r_target) {
  ZnObjectBase* target = Zntarget.Get();
  if (target == nullptr || !ZnScriptFormatObjectName(target, kObjectNameName, r_target))
    *r_target = ZnValueRetain(kZnEmptyString);
}

void ZnEngineEvalTargetContents(ZnExecContext& context, ZnStringRef* r_contents) {
  NameOrText(context, Zntarget.Get(), Zntarget.GetPart(), false, r_contents);
}

void ZnEngineEvalValue(ZnExecContext& context, ZnStringRef text, ZnValueRef* r_value) {
  Evaluate(context, context, text, r_value);
}

void ZnEngineEvalValueWithObject(ZnExecContext& context, ZnStringRef text, ZnObjectBase* object, uint32_t part,
                                 ZnValueRef* r_value) {
  ZnExecContext in_object;
  in_object.CopyFrom(context);
  in_object.object = object;
  in_object.part = part;
  in_object.status = kZnExecStatusNormal;
  Evaluate(context, in_object, text, r_value);
}
