// Sending messages along the message path: the refusals, the state a send
// saves and restores, the front scripts, the parameter-building family,
// the send of the externals and the sends of frequent messages.
#include "behaviors/behavior_table.h"
#include "engine/call_extras.h"
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "script/context_stack.h"
#include "script/debugger.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/parameter.h"
#include "script/statement_list.h"

namespace {

// A retained handle of the object (null for none), let go on destruction.
class HeldHandle {
 public:
  explicit HeldHandle(ZnObjectHandle* handle) : handle_(handle) {}
  static HeldHandle Of(const ZnObjectRef& reference) {
    ZnObjectHandle* handle = reference.GetHandle();
    if (handle != nullptr) handle->Retain();
    return HeldHandle(handle);
  }
  ~HeldHandle() {
    if (handle_ != nullptr) handle_->Release();
  }
  HeldHandle(HeldHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  HeldHandle(const HeldHandle&) = delete;
  HeldHandle& operator=(const HeldHandle&) = delete;
  ZnObjectHandle* Get() const { return handle_; }
  ZnObject* Object() const { return handle_ == nullptr ? nullptr : ZnObject::From(handle_->Get()); }

 private:
  ZnObjectHandle* handle_;
};

// Sets the dynamic-path flag when a live dynamic-path card exists (clears it
// otherwise) and restores the old flag on destruction.
class DynamicPathScope {
 public:
  DynamicPathScope() : saved_(Zndynamicpath) { ZnSetDynamicPath(Zndynamiccard.Get() != nullptr); }
  ~DynamicPathScope() { ZnSetDynamicPath(saved_); }
  DynamicPathScope(const DynamicPathScope&) = delete;
  DynamicPathScope& operator=(const DynamicPathScope&) = delete;

 private:
  bool saved_;
};

bool ErrorsSuppressed() { return Znerrorsuppression > 0 || Znerrorsuppressdepth > 0 || Zntrydepth > 0; }

}  // namespace

int32_t ZnEngineSendToFrontScripts(uint8_t kind, ZnNameRef name, ZnParameter* parameters) {
  ZnListNode* head = Znfrontscripts;
  if (head == nullptr) return kZnExecStatusNotHandled;
  int32_t status = kZnExecStatusNotHandled;
  ZnListNode* entry = head;
  do {
    auto* script = static_cast<ZnScriptListEntry*>(entry);
    entry = entry->Next();
    ZnObject* object = ZnObject::From(script->object.Get());
    if (script->disabled || object == nullptr) continue;
    int32_t answer;
    {
      DynamicPathScope dynamic;
      answer = object->HandleMessage(kind, name, parameters, nullptr);
    }
    if (!ZnMessageGoesOn(answer)) return answer;
    if (answer == kZnExecStatusPass) status = kZnExecStatusPass;
  } while (entry != head && Znfrontscripts != nullptr);
  return status;
}

int32_t ZnObject::SendMessage(ZnNameRef name, ZnParameter* parameters, bool change_target, bool send, bool force) {
  return SendMessageOnPath(name, parameters, change_target, send, force, PathAnswer::kAsk);
}

int32_t ZnObject::SendMessageOnPath(ZnNameRef name, ZnParameter* parameters, bool change_target, bool send,
                                    bool force, PathAnswer path) {
  if (Znlockmessages || Znexittotop || (state_ & kZnObjectStateNoMessages) != 0 || GetParent() == nullptr)
    return kZnExecStatusNotHandled;
  if (IsDisabled() && !send && !force) {
    ZnStack* stack_object = ZnStack::From(GetStackObject());
    if (stack_object != nullptr && stack_object->GetEffectiveTool(this) == 1) return kZnExecStatusNotHandled;
  }

  const bool interrupted = ZnExecAbortKeyPressed();
  if (!interrupted && (path == PathAnswer::kAsk ? MessageFindsNoHandler(kZnHandlerKindMessage, name)
                                                 : path == PathAnswer::kFindsNoHandler)) {
    // Nobody on the path would see it: the send ends as one that nobody
    // handled, without setting anything up for the handlers.
    ZnExecContextStackSetSelected(kZnExecContextStackNoSelection);
    if (!send) ZnResultClear();
    return kZnExecStatusNotHandled;
  }

  // The stack is held only by a send that reaches handlers.
  HeldHandle stack(GetStack());
  ZnDeletionPool* guarded_pool = EnterDeletionGuard();
  HeldHandle saved_default_stack = HeldHandle::Of(Zndefaultstack);
  ZnObjectPartRef saved_target;
  saved_target.Assign(Zntarget);
  if (change_target) {
    Zndefaultstack.SetHandle(stack.Get());
    Zntarget.Set(this, 0);
  }
  bool saved_dynamic_path = Zndynamicpath;
  ZnSetDynamicPath(false);
  // The object may be deleted by its own handlers: a reference notices.
  ZnObjectRef self;
  self.Set(this);

  int32_t status;
  if (interrupted) {
    Znerrorobject.Set(this);
    status = kZnExecStatusError;
  } else {
    // The alarm that lets the abort-key poll look at the keyboard belongs to
    // the desktop layer; headless there is no keyboard to look at.
    ZnExecContextStackSetSelected(kZnExecContextStackNoSelection);
    status = ZnEngineSendToFrontScripts(kZnHandlerKindMessage, name, parameters);
    // The objects of the stack that the debugger holds see nothing of what
    // the front scripts pass on.
    bool held = Zntraceheldstack.Get() != nullptr && Zntraceheldstack.Get() == stack.Object();
    if ((stack.Get() == nullptr || stack.Get()->IsValid()) && ZnMessageGoesOn(status) && !held) {
      if (self.Get() != nullptr) {
        status = ZnMessageCombine(status, HandleMessage(kZnHandlerKindMessage, name, parameters, this));
      } else {
        status = kZnExecStatusNormal;
      }
    }
  }

  ZnObject* saved_stack = saved_default_stack.Object();
  bool handler_chose = send && change_target && Zndefaultstack.Get() != stack.Object();
  if (saved_stack != nullptr && !handler_chose) Zndefaultstack.SetHandle(saved_default_stack.Get());
  Zntarget.Swap(saved_target);
  ZnSetDynamicPath(saved_dynamic_path);
  ZnObject* alive = From(self.Get());
  if (guarded_pool != nullptr && alive != nullptr) LeaveDeletionGuard(guarded_pool);
  // An object whose handler deleted it has given up its handle, but it is
  // only freed when its pool drains; until then it can still name itself.
  if (alive == nullptr && guarded_pool != nullptr) alive = this;

  if (status != kZnExecStatusError || ErrorsSuppressed()) {
    if (!send) ZnResultClear();
    return status;
  }
  if (Znnoui) {
    ZnEnginePrintExecutionError(alive);
  } else if (!send) {
    ZnEngineReportExecutionError(alive);
  }
  return kZnExecStatusError;
}

int32_t ZnObject::SendWithValues(ZnNameRef name, const ZnValueRef* values, uint32_t count, PathAnswer path) {
  // Parameters that no handler would see are not made, and the path is
  // asked once.
  if (path == PathAnswer::kAsk) {
    path = MessageFindsNoHandler(kZnHandlerKindMessage, name) ? PathAnswer::kFindsNoHandler
                                                               : PathAnswer::kFindsHandler;
  }
  if (path == PathAnswer::kFindsNoHandler)
    return SendMessageOnPath(name, nullptr, true, false, false, PathAnswer::kFindsNoHandler);
  ZnParameter parameters[4];
  for (uint32_t i = 0; i < count; ++i) {
    if (!parameters[i].SetValue(values[i] != nullptr ? values[i] : kZnEmptyString)) ZnExecDropPendingError();
    if (i + 1 < count) parameters[i].next = &parameters[i + 1];
  }
  return SendMessageOnPath(name, count > 0 ? parameters : nullptr, true, false, false, PathAnswer::kFindsHandler);
}

int32_t ZnObject::SendWithNumbers(ZnNameRef name, const int32_t* numbers, uint32_t count) {
  if (MessageFindsNoHandler(kZnHandlerKindMessage, name))
    return SendMessageOnPath(name, nullptr, true, false, false, PathAnswer::kFindsNoHandler);
  ZnParameter parameters[4];
  for (uint32_t i = 0; i < count; ++i) {
    parameters[i].SetNumber(numbers[i]);
    if (i + 1 < count) parameters[i].next = &parameters[i + 1];
  }
  return SendMessageOnPath(name, parameters, true, false, false, PathAnswer::kFindsHandler);
}

int32_t ZnObject::SendMessage(ZnNameRef name) { return SendMessage(name, nullptr, true, false, false); }

int32_t ZnObject::SendMessageWithValue(ZnNameRef name, ZnValueRef value) { return SendWithValues(name, &value, 1); }

int32_t ZnObject::SendMessageWithValues(ZnNameRef name, ZnValueRef first, ZnValueRef second) {
  const ZnValueRef values[] = {first, second};
  return SendWithValues(name, values, 2);
}

int32_t ZnObject::SendMessageWith3Values(ZnNameRef name, ZnValueRef first, ZnValueRef second, ZnValueRef third) {
  const ZnValueRef values[] = {first, second, third};
  return SendWithValues(name, values, 3);
}

int32_t ZnObject::SendMessageWith4Values(ZnNameRef name, ZnValueRef first, ZnValueRef second, ZnValueRef third,
                                         ZnValueRef fourth) {
  const ZnValueRef values[] = {first, second, third, fourth};
  return SendWithValues(name, values, 4);
}

int32_t ZnObject::SendMessageWithNumber(ZnNameRef name, int32_t number) { return SendWithNumbers(name, &number, 1); }

int32_t ZnObject::SendMessageWithNumbers(ZnNameRef name, int32_t first, int32_t second) {
  const int32_t numbers[] = {first, second};
  return SendWithNumbers(name, numbers, 2);
}

int32_t ZnObject::SendMessageWith3Numbers(ZnNameRef name, int32_t first, int32_t second, int32_t third) {
  const int32_t numbers[] = {first, second, third};
  return SendWithNumbers(name, numbers, 3);
}

int32_t ZnObject::SendMessageWith4Numbers(ZnNameRef name, int32_t first, int32_t second, int32_t third,
                                          int32_t fourth) {
  const int32_t numbers[] = {first, second, third, fourth};
  return SendWithNumbers(name, numbers, 4);
}

int32_t ZnObject::SendMessageAsTarget(uint8_t kind, ZnNameRef name, ZnParameter* parameters) {
  HeldHandle stack(GetStack());
  HeldHandle saved_default_stack = HeldHandle::Of(Zndefaultstack);
  ZnObjectPartRef saved_target;
  saved_target.Assign(Zntarget);
  Zndefaultstack.SetHandle(stack.Get());
  Zntarget.Set(this, 0);
  int32_t status = ZnEngineSendToFrontScripts(kind, name, parameters);
  {
    DynamicPathScope dynamic;
    if (ZnMessageGoesOn(status)) {
      ZnObject* target = From(Zntarget.Get());
      status = target != nullptr ? HandleMessage(kind, name, parameters, this) : kZnExecStatusNormal;
    }
  }
  if (Zndefaultstack.Get() == stack.Object() && saved_default_stack.Object() != nullptr)
    Zndefaultstack.SetHandle(saved_default_stack.Get());
  Zntarget.Swap(saved_target);
  return status;
}

int32_t ZnObject::SendMessageIfHandled(uint8_t bit, ZnNameRef name) {
  if (behavior_use_ != nullptr && !EnsureBehaviorChain()) ZnExecDropPendingError();
  ZnObject* object = this;
  ZnParentScriptUse* use = behavior_use_;
  for (uint32_t depth = 0; object != nullptr && depth < 1024; ++depth) {
    object->ParseForMessage();
    if ((object->handler_bits_ & bit) != 0) return SendMessage(name, nullptr, true, false, false);
    object = use == nullptr ? nullptr : use->GetParentScript()->GetObject();
    use = use == nullptr ? nullptr : use->GetParentUse();
  }
  return kZnExecStatusNormal;
}
