// Calling a widget's module: the current widget around every call, the
// script-access lock around isolated calls, the host as the target around
// event calls, and what becomes of failures. Properties, element
// properties, saving and loading, annotations.
#include <cstdio>
#include <string>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "extension/engine_module.h"
#include "extension/loaded_extensions.h"
#include "extension/widget.h"
#include "extension/widget_control.h"
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "vm/interpreter.h"

namespace {

ZnWidgetRef s_current = nullptr;

// The current widget for the span of a call; the previous one comes back
// whatever the call did.
class CurrentWidget {
 public:
  explicit CurrentWidget(ZnWidgetRef widget) : saved_(s_current) { s_current = widget; }
  ~CurrentWidget() { s_current = saved_; }
  CurrentWidget(const CurrentWidget&) = delete;
  CurrentWidget& operator=(const CurrentWidget&) = delete;

 private:
  ZnWidgetRef saved_;
};

// The host's running handlers raised for the span of a call, so that its
// deletion waits.
class RunningOnHost {
 public:
  explicit RunningOnHost(ZnWidget* host) : host_(host) {
    if (host_ != nullptr) host_->RaiseRunningHandlers();
  }
  ~RunningOnHost() {
    if (host_ != nullptr) host_->LowerRunningHandlers();
  }
  RunningOnHost(const RunningOnHost&) = delete;
  RunningOnHost& operator=(const RunningOnHost&) = delete;

 private:
  ZnWidget* host_;
};

class ScriptAccessLock {
 public:
  ScriptAccessLock() { Znscriptaccesslockdepth += 1; }
  ~ScriptAccessLock() { Znscriptaccesslockdepth -= 1; }
  ScriptAccessLock(const ScriptAccessLock&) = delete;
  ScriptAccessLock& operator=(const ScriptAccessLock&) = delete;
};

void DiscardPendingError() {
  ZnErrorRef error = nullptr;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

// "Get<property>OfElement" or "Set<property>OfElement".
bool ElementHandlerName(ZnNameRef property, bool for_get, ZnNameRef* r_name) {
  ZnStringRef text = nullptr;
  if (!ZnStringFormat(&text, "%s%@Of%@", for_get ? "Get" : "Set", ZnNameGetString(property), ZnSTR("Element")))
    return false;
  const bool made = ZnNameCreateAndRelease(text, r_name);
  if (!made) ZnValueRelease(text);
  return made;
}

}  // namespace

ZnWidgetRef ZnWidgetGetCurrent() { return s_current; }

void ZnWidgetReportError(ZnWidget* host) {
  ZnExecContext context(host, nullptr, nullptr);
  ZnEngineCatchExtensionError(context);
  if (Znerrorobject.Get() == nullptr) Znerrorobject.Set(host);
  ZnEngineReportExecutionError(host);
}

bool ZnWidgetBase::Call(ZnNameRef name, ZnValueRef* arguments, uint32_t count, ZnValueRef* r_result) {
  if (instance_ == nullptr) {
    if (r_result != nullptr) *r_result = ZnValueRetain(kZnNull);
    return true;
  }
  CurrentWidget current(self_);
  RunningOnHost running(GetHost());
  ZnValueRef result = nullptr;
  const bool called = ZnScriptInstanceCallHandlerIfPresent(instance_, name, arguments, count, &result);
  if (called && r_result != nullptr)
    *r_result = result != nullptr ? result : ZnValueRetain(kZnNull);
  else if (result != nullptr)
    ZnValueRelease(result);
  return called;
}

bool ZnWidgetBase::CallIsolated(ZnNameRef name, ZnValueRef* arguments, uint32_t count, ZnValueRef* r_result) {
  bool called = false;
  {
    ScriptAccessLock lock;
    called = Call(name, arguments, count, r_result);
  }
  if (called) return true;
  if (ZnWidget* host = GetHost())
    ZnWidgetReportError(host);
  else
    DiscardPendingError();
  return false;
}

bool ZnWidgetBase::CallInContext(ZnNameRef name, ZnValueRef* arguments, uint32_t count, ZnValueRef* r_result) {
  ZnWidget* host = GetHost();
  if (host == nullptr) {
    ScriptAccessLock lock;
    return Call(name, arguments, count, r_result);
  }
  ZnObjectPartRef saved_target;
  saved_target.Assign(Zntarget);
  ZnObjectRef saved_stack;
  saved_stack.Set(Zndefaultstack.Get());
  ZnObjectBase* host_stack = host->GetStackObject();
  Zntarget.Set(host, 0);
  if (host_stack != nullptr) Zndefaultstack.Set(host_stack);
  const bool called = Call(name, arguments, count, r_result);
  Zntarget.Assign(saved_target);
  // A handler that chose another default stack keeps it.
  if (host_stack != nullptr && Zndefaultstack.Get() == host_stack && saved_stack.Get() != nullptr)
    Zndefaultstack.Set(saved_stack.Get());
  if (!called) ZnWidgetReportError(host);
  return called;
}

bool ZnWidgetBase::CallInContextWithList(ZnNameRef name, ZnProperListRef arguments) {
  std::vector<ZnValueRef> values;
  const uint32_t count = arguments != nullptr ? ZnProperListGetLength(arguments) : 0;
  for (uint32_t i = 0; i < count; ++i) values.push_back(ZnValueRetain(ZnProperListFetchElementAtIndex(arguments, i)));
  const bool called = CallInContext(name, values.data(), count, nullptr);
  for (ZnValueRef value : values) ZnValueRelease(value);
  return called;
}

// ---- Properties ------------------------------------------------------------------------

bool ZnWidgetBase::QueryProperty(ZnNameRef name, ZnTypeInfoRef* r_getter, ZnTypeInfoRef* r_setter) {
  if (instance_ == nullptr) return false;
  return ZnScriptModuleQueryProperty(ZnScriptInstanceGetModule(instance_), name, r_getter, r_setter);
}

bool ZnWidgetBase::HasProperty(ZnNameRef name) {
  ZnTypeInfoRef getter = nullptr, setter = nullptr;
  return QueryProperty(name, &getter, &setter);
}

bool ZnWidgetBase::GetProperty(ZnNameRef name, ZnValueRef* r_value) {
  CurrentWidget current(self_);
  RunningOnHost running(GetHost());
  return ZnScriptInstanceGetProperty(instance_, name, r_value);
}

bool ZnWidgetBase::SetProperty(ZnNameRef name, ZnValueRef value) {
  CurrentWidget current(self_);
  RunningOnHost running(GetHost());
  return ZnScriptInstanceSetProperty(instance_, name, value);
}

bool ZnWidgetBase::QueryElementProperty(ZnNameRef property, bool for_get, ZnTypeInfoRef* r_type) {
  if (instance_ == nullptr) return false;
  ZnNameRef handler = nullptr;
  if (!ElementHandlerName(property, for_get, &handler)) {
    DiscardPendingError();
    return false;
  }
  ZnTypeInfoRef signature = nullptr;
  const bool found = ZnScriptModuleQueryHandler(ZnScriptInstanceGetModule(instance_), handler, &signature);
  ZnValueRelease(handler);
  if (!found || signature == nullptr) return false;
  const uint32_t wanted = for_get ? 1 : 2;
  if (ZnHandlerTypeInfoGetParameterCount(signature) != wanted) return false;
  *r_type = for_get ? ZnHandlerTypeInfoGetReturnType(signature) : ZnHandlerTypeInfoGetParameterType(signature, 1);
  return true;
}

bool ZnWidgetBase::GetElementProperty(ZnNameRef property, ZnValueRef key, ZnValueRef* r_value) {
  ZnNameRef handler = nullptr;
  if (!ElementHandlerName(property, true, &handler)) return false;
  ZnValueRef arguments[1] = {ZnValueRetain(key)};
  const bool called = CallIsolated(handler, arguments, 1, r_value);
  ZnValueRelease(arguments[0]);
  ZnValueRelease(handler);
  return called;
}

bool ZnWidgetBase::SetElementProperty(ZnNameRef property, ZnValueRef key, ZnValueRef value) {
  ZnNameRef handler = nullptr;
  if (!ElementHandlerName(property, false, &handler)) return false;
  ZnValueRef arguments[2] = {ZnValueRetain(key), ZnValueRetain(value)};
  const bool called = CallIsolated(handler, arguments, 2, nullptr);
  ZnValueRelease(arguments[0]);
  ZnValueRelease(arguments[1]);
  ZnValueRelease(handler);
  return called;
}

bool ZnWidgetBase::Load(ZnValueRef rep) {
  ZnValueRef arguments[1] = {ZnValueRetain(rep)};
  const bool called = CallIsolated(ZnNAME("OnLoad"), arguments, 1, nullptr);
  ZnValueRelease(arguments[0]);
  return called;
}

bool ZnWidgetBase::Save(ZnValueRef* r_rep) {
  // The handler fills its out parameter; the slot starts as null.
  ZnValueRef arguments[1] = {ZnValueRetain(kZnNull)};
  if (!CallIsolated(ZnNAME("OnSave"), arguments, 1, nullptr)) {
    ZnValueRelease(arguments[0]);
    return false;
  }
  *r_rep = arguments[0];
  return true;
}

bool ZnWidgetBase::GetAnnotation(ZnNameRef name, ZnValueRef* r_value) {
  ZnValueRef value = nullptr;
  if (annotations_ != nullptr && ZnArrayFetchValue(annotations_, true, name, &value)) {
    *r_value = ZnValueRetain(value);
    return true;
  }
  *r_value = ZnValueRetain(kZnNull);
  return true;
}

bool ZnWidgetBase::SetAnnotation(ZnNameRef name, ZnValueRef value) {
  if (annotations_ == nullptr && !ZnArrayCreateMutable(&annotations_)) return false;
  return ZnArrayStoreValue(annotations_, true, name, value);
}

bool ZnWidgetBase::CopyChildren(ZnProperListRef* r_list) {
  if (children_.empty()) {
    *r_list = static_cast<ZnProperListRef>(ZnValueRetain(kZnEmptyProperList));
    return true;
  }
  return ZnProperListCreate(children_.data(), static_cast<uint32_t>(children_.size()), r_list);
}
