// The engine module's natives: script objects resolved from their
// references, their properties, owners and children, messages sent and
// posted to them, script text run on the default stack, the log and the
// run loop.
#include "extension/engine_module.h"

#include <string>

#include "engine/engine_globals.h"
#include "engine/event_queue.h"
#include "engine/message_parameters.h"
#include "engine/notify_queue.h"
#include "engine/object_handle.h"
#include "engine/run_loop.h"
#include "engine/screen.h"
#include "extension/value_conversion.h"
#include "foundation/foundation.h"
#include "objects/object.h"
#include "objects/object_visitor.h"
#include "objects/stack.h"
#include "script/chunk.h"
#include "script/handler.h"
#include "script/exec_context_ops.h"
#include "script/keyword_tables.h"
#include "script/parameter.h"
#include "script/script_cursor.h"

uint32_t Znscriptaccesslockdepth = 0;

namespace {

ZnTypeInfoRef s_script_object_type = nullptr;
ZnTypeInfoRef s_does_not_exist = nullptr;
ZnTypeInfoRef s_no_context = nullptr;
ZnStringRef s_log = nullptr;
bool s_log_flush_pending = false;
bool s_message_was_handled = false;

// The payload of a script object value.
struct ScriptObject {
  ZnObjectHandle* handle;
  uint32_t part;
};

ScriptObject* PayloadOf(ZnValueRef value) { return static_cast<ScriptObject*>(ZnValueGetExtraBytesPtr(value)); }

void DestroyScriptObject(ZnValueRef value) {
  ScriptObject* payload = PayloadOf(value);
  if (payload->handle != nullptr) payload->handle->Release();
  payload->handle = nullptr;
}

bool CopyScriptObject(ZnValueRef value, bool release, ZnValueRef* r_copy) {
  *r_copy = release ? value : ZnValueRetain(value);
  return true;
}

bool EqualScriptObjects(ZnValueRef left, ZnValueRef right) {
  return PayloadOf(left)->handle == PayloadOf(right)->handle && PayloadOf(left)->part == PayloadOf(right)->part;
}

uint32_t HashScriptObject(ZnValueRef value) {
  ScriptObject* payload = PayloadOf(value);
  return ZnHashUInteger(payload->part) ^
         ZnHashPointer(payload->handle != nullptr ? static_cast<const void*>(payload->handle->Get()) : nullptr);
}

const ZnValueCustomCallbacks kScriptObjectCallbacks = {
    0, DestroyScriptObject, CopyScriptObject, EqualScriptObjects, HashScriptObject, nullptr, nullptr, nullptr};

bool MakeScriptObject(ZnObjectBase* object, uint32_t part, ZnValueRef* r_value) {
  if (!ZnValueCreateCustom(s_script_object_type, sizeof(ScriptObject), r_value)) return false;
  ScriptObject* payload = PayloadOf(*r_value);
  payload->handle = object != nullptr ? object->GetHandle() : nullptr;
  if (payload->handle != nullptr) payload->handle->Retain();
  payload->part = object != nullptr ? part : 0;
  return true;
}

// The object of a value, or null when it holds none or it is gone.
ZnObject* ObjectOf(ZnValueRef value, uint32_t* r_part = nullptr) {
  if (value == nullptr || ZnValueGetTypeInfo(value) != s_script_object_type) return nullptr;
  ScriptObject* payload = PayloadOf(value);
  if (r_part != nullptr) *r_part = payload->part;
  return payload->handle != nullptr ? ZnObject::From(payload->handle->Get()) : nullptr;
}

bool Locked() {
  if (Znscriptaccesslockdepth == 0) return false;
  ZnErrorCreateAndThrow(s_no_context, nullptr);
  return true;
}

bool ThrowGone() { return ZnErrorCreateAndThrow(s_does_not_exist, nullptr); }
bool ThrowScriptError() { return ZnErrorThrowGeneric(ZnSTR("script error")); }

ZnObject* DefaultStack() { return ZnObject::From(Zndefaultstack.Get()); }

// A built-in property keyword, or 0 for a custom property: the name must
// be exactly one word of the property table.
uint32_t PropertyId(ZnStringRef name) {
  ZnScriptCursor cursor(name);
  uint32_t token = 0;
  if (cursor.NextToken(&token) != kZnParseNormal) return 0;
  const ZnKeywordEntry* entry = nullptr;
  if (cursor.LookupKeyword(kZnKeywordTableFactor, &entry) != kZnParseNormal || entry == nullptr ||
      entry->type != kZnKeywordTypeProperty)
    return 0;
  uint32_t next = 0;
  if (cursor.NextToken(&next) != kZnParseEndOfScript) return 0;
  return entry->id;
}

// The message parameters of a list of values, each converted to a script
// value; false (and nothing built) when one does not convert.
bool ScriptParameters(ZnExecContext& context, ZnValueRef list, ZnParameter** r_first) {
  *r_first = nullptr;
  if (list == nullptr || ZnValueGetTypeCode(list) != kZnValueTypeCodeProperList) return true;
  ZnParameter** link = r_first;
  for (uint32_t i = 0; i < ZnProperListGetLength(list); ++i) {
    ZnValueRef value = ZnValueRetain(ZnProperListFetchElementAtIndex(list, i));
    auto* parameter = new (std::nothrow) ZnParameter();
    bool ok = parameter != nullptr && ZnExtensionConvertToScriptValue(context, &value) &&
              parameter->SetValueAndUnbind(value);
    ZnValueRelease(value);
    if (!ok) {
      delete parameter;
      ZnParameterChainDelete(*r_first);
      *r_first = nullptr;
      return ZnErrorIsPending() || ZnErrorThrowOutOfMemory();
    }
    *link = parameter;
    link = &parameter->next;
  }
  return true;
}

// The result variable's value as a value of type any; nothing when empty.
ZnValueRef ResultAsAny(ZnExecContext& context) {
  ZnValueRef result = ZnResultGetValue();
  if (result == nullptr || ZnValueIsEmpty(result) ||
      (ZnValueGetTypeCode(result) == kZnValueTypeCodeString && ZnStringGetLength(result) == 0))
    return ZnValueRetain(kZnNull);
  ZnValueRef value = ZnValueRetain(result);
  if (!ZnExtensionConvertFromScriptValue(context, kZnAnyTypeInfo, &value)) {
    ZnValueRelease(value);
    return nullptr;
  }
  return value;
}

ZnValueRef Send(bool is_function, ZnStringRef message, ZnValueRef target, ZnValueRef arguments) {
  if (Locked()) return nullptr;
  ZnObject* object = ObjectOf(target);
  if (object == nullptr) {
    ThrowGone();
    return nullptr;
  }
  return ZnEngineSendToObject(object, is_function, message, arguments);
}

void Post(ZnStringRef message, ZnValueRef target, ZnValueRef arguments) {
  if (Locked()) return;
  ZnObject* object = ObjectOf(target);
  if (object == nullptr) {
    ThrowGone();
    return;
  }
  ZnEnginePostToObject(object, message, arguments);
}

}  // namespace

ZnValueRef ZnEngineSendToObject(ZnObject* object, bool is_function, ZnStringRef message, ZnValueRef arguments) {
  ZnExecContext context(DefaultStack(), nullptr, nullptr);
  ZnParameter* parameters = nullptr;
  if (!ScriptParameters(context, arguments, &parameters)) return nullptr;
  ZnNameRef name = nullptr;
  if (!ZnNameCreate(message, &name)) {
    ZnParameterChainDelete(parameters);
    return nullptr;
  }
  ZnResultClear();
  int32_t status = object->SendMessageAsTarget(is_function ? kZnHandlerKindFunction : kZnHandlerKindMessage, name,
                                               parameters);
  ZnParameterChainDelete(parameters);
  ZnValueRelease(name);
  if (status == kZnExecStatusError) {
    ThrowScriptError();
    return nullptr;
  }
  s_message_was_handled = status == kZnExecStatusNormal;
  return ResultAsAny(context);
}

void ZnEnginePostToObject(ZnObject* object, ZnStringRef message, ZnValueRef arguments) {
  ZnExecContext context(DefaultStack(), nullptr, nullptr);
  ZnMessageParameter* parameters = nullptr;
  if (arguments != nullptr && ZnValueGetTypeCode(arguments) == kZnValueTypeCodeProperList) {
    for (uint32_t i = 0; i < ZnProperListGetLength(arguments); ++i) {
      ZnValueRef value = ZnValueRetain(ZnProperListFetchElementAtIndex(arguments, i));
      bool ok = ZnExtensionConvertToScriptValue(context, &value) && ZnMessageParameterAppend(&parameters, value);
      ZnValueRelease(value);
      if (!ok) {
        ZnMessageParametersFree(parameters);
        return;
      }
    }
  }
  ZnNameRef name = nullptr;
  if (!ZnNameCreate(message, &name) || Znscreen == nullptr ||
      !Znscreen->AddMessageAt(object->GetHandle(), name, 0, parameters)) {
    ZnMessageParametersFree(parameters);
    if (!ZnErrorIsPending()) ZnErrorThrowGeneric(ZnSTR("cannot post the message"));
  }
  ZnValueRelease(name);
}

bool ZnEngineScriptObjectCreate(ZnObjectBase* object, uint32_t part, ZnValueRef* r_value) {
  return MakeScriptObject(object, part, r_value);
}

namespace {

// The log reaches scripts once the main loop runs the posted callback.
void FlushLog(void*, bool dispatched) {
  s_log_flush_pending = false;
  ZnStringRef text = s_log;
  s_log = nullptr;
  if (!ZnStringCreateMutable(0, &s_log)) s_log = nullptr;
  ZnObjectBase* stack = Zndefaultstack.Get();
  ZnObjectBase* card = stack != nullptr ? stack->GetCard(0) : nullptr;
  if (dispatched && card != nullptr && text != nullptr) {
    ZnStringRef copy = nullptr;
    if (ZnStringCopy(text, &copy)) {
      card->SendMessageWithValue(ZnNAME("logChanged"), copy);
      ZnValueRelease(copy);
    }
  }
  ZnValueRelease(text);
}

struct ChildCollector : ZnObjectVisitor {
  ZnProperListRef list = nullptr;
  bool failed = false;
  bool OnObject(ZnObject* object) override {
    ZnValueRef value = nullptr;
    if (!MakeScriptObject(object, 0, &value) || !ZnProperListPushElementOntoBack(list, value)) failed = true;
    ZnValueRelease(value);
    return !failed;
  }
};

void NothingToDo(void*) {}

}  // namespace

bool ZnEngineModuleInitialize() {
  Znscriptaccesslockdepth = 0;
  ZnStringRef gone = nullptr, denied = nullptr;
  bool made = ZnStringCreateWithCString("object does not exist", &gone) &&
              ZnStringCreateWithCString("script access not allowed", &denied) &&
              ZnNamedErrorTypeInfoCreate(ZnNAME("com.kestrova.engine.ScriptObjectDoesNotExistError"), ZnNAME("engine"),
                                         gone, &s_does_not_exist) &&
              ZnNamedErrorTypeInfoCreate(ZnNAME("com.kestrova.engine.ScriptObjectNoContextError"), ZnNAME("engine"),
                                         denied, &s_no_context) &&
              ZnNamedCustomTypeInfoCreate(ZnNAME("com.kestrova.engine.ScriptObject"), kZnNullTypeInfo,
                                          &kScriptObjectCallbacks, &s_script_object_type) &&
              ZnStringCreateMutable(0, &s_log);
  ZnValueRelease(gone);
  ZnValueRelease(denied);
  if (!made) ZnEngineModuleFinalize();
  return made;
}

void ZnEngineModuleFinalize() {
  for (ZnValueRef* slot : {&s_log, &s_script_object_type, &s_no_context, &s_does_not_exist}) {
    ZnValueRelease(*slot);
    *slot = nullptr;
  }
  s_log_flush_pending = false;
}

ZnTypeInfoRef ZnEngineScriptObjectTypeInfo() { return s_script_object_type; }

ZN_API ZnValueRef ZnEngineExecResolveScriptObject(ZnStringRef reference) {
  if (Locked()) return nullptr;
  ZnExecContext context(DefaultStack(), nullptr, nullptr);
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  ZnChunk* chunk = ZnChunk::ParseObjectText(context, reference, &object, &part);
  if (chunk == nullptr) object = nullptr;
  delete chunk;
  ZnExecDropPendingError();
  ZnValueRef value = nullptr;
  MakeScriptObject(object, part, &value);
  return value;
}

ZN_API void ZnEngineEvalScriptObjectExists(ZnValueRef object, bool* r_exists) { *r_exists = ObjectOf(object) != nullptr; }
ZN_API void ZnEngineEvalScriptObjectDoesNotExist(ZnValueRef object, bool* r_exists) {
  *r_exists = ObjectOf(object) == nullptr;
}

ZN_API void ZnEngineExecGetPropertyOfScriptObject(ZnStringRef property, ZnValueRef target, ZnValueRef* r_value) {
  if (Locked()) return;
  uint32_t part = 0;
  ZnObject* object = ObjectOf(target, &part);
  if (object == nullptr) {
    ThrowGone();
    return;
  }
  ZnExecContext context(DefaultStack(), nullptr, nullptr);
  ZnExecValue value = ZnExecValueMakeNone();
  uint32_t id = PropertyId(property);
  if (id != 0) {
    object->GetProperty(context, part, id, kZnEmptyName, false, value);
  } else {
    ZnNameRef name = nullptr;
    if (!ZnNameCreate(property, &name)) return;
    object->GetPropertyOrCustom(context, object->GetCurrentPropertySetName(), name, nullptr, value);
    ZnValueRelease(name);
  }
  if (context.IsFailedStatus()) {
    ZnExecValueRelease(value);
    ThrowScriptError();
    return;
  }
  ZnExecValue converted = ZnExecValueMakeNone();
  ZnExecValueCopyAsType(context, value, kZnExecTypeValueRef, converted);
  if (converted.type == kZnExecTypeNone || converted.valueref == nullptr) return;
  *r_value = converted.valueref;
}

ZN_API void ZnEngineExecSetPropertyOfScriptObject(ZnValueRef value, ZnStringRef property, ZnValueRef target) {
  if (Locked()) return;
  uint32_t part = 0;
  ZnObject* object = ObjectOf(target, &part);
  if (object == nullptr) {
    ThrowGone();
    return;
  }
  ZnExecContext context(DefaultStack(), nullptr, nullptr);
  ZnValueRef script_value = ZnValueRetain(value != nullptr ? value : kZnNull);
  if (!ZnExtensionConvertToScriptValue(context, &script_value)) {
    ZnValueRelease(script_value);
    return;
  }
  ZnExecValue typed = ZnExecValueMakeNone();
  ZnExecValueSetValue(typed, script_value);
  uint32_t id = PropertyId(property);
  if (id != 0) {
    object->SetProperty(context, part, id, kZnEmptyName, false, typed);
  } else {
    ZnNameRef name = nullptr;
    if (ZnNameCreate(property, &name))
      object->SetPropertyOrCustom(context, object->GetCurrentPropertySetName(), name, nullptr, typed);
    ZnValueRelease(name);
  }
  ZnExecValueRelease(typed);
  if (context.IsFailedStatus()) ThrowScriptError();
}

ZN_API void ZnEngineEvalOwnerOfScriptObject(ZnValueRef target, ZnValueRef* r_owner) {
  uint32_t part = 0;
  ZnObject* object = ObjectOf(target, &part);
  if (object == nullptr) {
    ThrowGone();
    return;
  }
  ZnObject* owner = object->GetParent();
  // A main stack belongs to the dispatcher: it has no owner.
  ZnStack* stack = object->GetType() == kZnObjectTypeStack ? ZnStack::From(object) : nullptr;
  if (stack != nullptr && !stack->IsSubstack()) owner = nullptr;
  MakeScriptObject(owner, part, r_owner);
}

ZN_API void ZnEngineEvalChildrenOfScriptObject(ZnValueRef target, ZnValueRef* r_children) {
  uint32_t part = 0;
  ZnObject* object = ObjectOf(target, &part);
  if (object == nullptr) {
    ThrowGone();
    return;
  }
  ChildCollector collector;
  if (!ZnProperListCreateMutable(&collector.list)) return;
  object->VisitChildren(kZnVisitForSaving, part, collector);
  ZnProperListRef immutable = nullptr;
  if (collector.failed || !ZnProperListCopyAndRelease(collector.list, &immutable)) {
    ZnValueRelease(collector.list);
    return;
  }
  *r_children = immutable;
}

ZN_API ZnValueRef ZnEngineExecSendToScriptObject(bool is_function, ZnStringRef message, ZnValueRef target) {
  return Send(is_function, message, target, nullptr);
}
ZN_API ZnValueRef ZnEngineExecSendToScriptObjectWithArguments(bool is_function, ZnStringRef message,
                                                              ZnValueRef target, ZnValueRef arguments) {
  return Send(is_function, message, target, arguments);
}
ZN_API void ZnEngineExecPostToScriptObject(ZnStringRef message, ZnValueRef target) { Post(message, target, nullptr); }
ZN_API void ZnEngineExecPostToScriptObjectWithArguments(ZnStringRef message, ZnValueRef target,
                                                        ZnValueRef arguments) {
  Post(message, target, arguments);
}
ZN_API void ZnEngineEvalMessageWasHandled(bool* r_handled) { *r_handled = s_message_was_handled; }
ZN_API void ZnEngineEvalMessageWasNotHandled(bool* r_handled) { *r_handled = !s_message_was_handled; }

ZN_API ZnValueRef ZnEngineExecExecuteScript(ZnStringRef script) {
  if (Locked()) return nullptr;
  ZnObject* stack = DefaultStack();
  ZnObject* card = stack != nullptr ? ZnObject::From(stack->GetCard(0)) : nullptr;
  if (card == nullptr) {
    ZnErrorThrowGeneric(ZnSTR("no default stack"));
    return nullptr;
  }
  ZnExecContext context(stack, nullptr, nullptr);
  ZnResultClear();
  Znlockscreen += 1;
  bool ran = card->ExecuteMessageText(script, false);
  Znlockscreen -= 1;
  if (!ran) {
    ThrowScriptError();
    return nullptr;
  }
  return ResultAsAny(context);
}

ZN_API void ZnEngineExecLog(ZnValueRef value) {
  ZnStringRef description = nullptr;
  if (!ZnValueCopyDescription(value != nullptr ? value : kZnNull, &description)) return;
  if (s_log == nullptr && !ZnStringCreateMutable(0, &s_log)) {
    ZnValueRelease(description);
    return;
  }
  bool ok = (ZnStringGetLength(s_log) == 0 || ZnStringAppendNativeChar(s_log, '\n')) &&
            ZnStringAppend(s_log, description);
  ZnValueRelease(description);
  if (ok && !s_log_flush_pending && ZnEventQueuePostCallback(FlushLog, nullptr)) s_log_flush_pending = true;
}

ZN_API void ZnEngineExecLogWithValues(ZnStringRef format, ZnValueRef values) {
  ZnStringRef text;
  if (!ZnStringCreateMutable(0, &text)) return;
  uint32_t length = ZnStringGetLength(format);
  uint32_t next = 0;
  uint32_t count = values != nullptr ? ZnProperListGetLength(values) : 0;
  bool ok = true;
  for (uint32_t i = 0; ok && i < length; ++i) {
    ZnChar unit = ZnStringGetCharAtIndex(format, i);
    if (unit == '%' && i + 1 < length && ZnStringGetCharAtIndex(format, i + 1) == '@') {
      ++i;
      if (next >= count) {
        ok = ZnStringAppendNativeChars(text, "<overflow>", 10);
        continue;
      }
      ZnStringRef description = nullptr;
      if (ZnValueCopyDescription(ZnProperListFetchElementAtIndex(values, next++), &description)) {
        ok = ZnStringAppend(text, description);
        ZnValueRelease(description);
      } else {
        ZnExecDropPendingError();
        ok = ZnStringAppendNativeChars(text, "<unknown>", 9);
      }
      continue;
    }
    ok = ZnStringAppendChar(text, unit);
  }
  if (ok) ZnEngineExecLog(text);
  ZnValueRelease(text);
}

ZN_API bool ZnEngineAddRunloopAction(void* callback, void* context, void** r_action) {
  if (Znscreen == nullptr) return false;
  ZnRunloopActionRef action = nullptr;
  if (!Znscreen->RunloopActions().Add(reinterpret_cast<ZnRunloopActionCallback>(callback), context, &action))
    return false;
  *r_action = action;
  return true;
}

ZN_API void ZnEngineRemoveRunloopAction(void* action) {
  if (Znscreen != nullptr) Znscreen->RunloopActions().Remove(static_cast<ZnRunloopActionRef>(action));
}

ZN_API bool ZnEngineRunloopWait() {
  if (Znscreen != nullptr) Znscreen->Wait(60.0, true, true);
  return true;
}

ZN_API void ZnEngineRunloopBreakWait() { ZnNotifyPush(NothingToDo, nullptr, false, true); }
