// The dispatcher on the message path: the end of every path (library
// stacks, back scripts), pending messages for the dispatcher, and the
// start-up message.
#include <cstdlib>
#include <memory>
#include <new>

#include "behaviors/behavior_table.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/extension_hooks.h"
#include "engine/message_parameters.h"
#include "engine/externals_hooks.h"
#include "engine/screen_hooks.h"
#include "foundation/foundation.h"
#include "objects/dispatch.h"
#include "objects/stack.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/parameter.h"
#include "script/statement_list.h"

int32_t ZnDispatch::HandleMessage(uint8_t kind, ZnNameRef name, ZnParameter* parameters, ZnObject*) {
  if (ZnExecRecursionLimitReached()) {
    Znexecerrors->AddAt(kZnExecErrorRecursion, 0, 0);
    Znerrorobject.Set(stacks_);
    return kZnExecStatusError;
  }
  // Each station's answer: anything but "not handled" or "passed" ends the
  // path at once; a pass is remembered.
  int32_t last = kZnExecStatusNotHandled;
  bool passed = false;
  auto goes_on = [&](int32_t answer) {
    if (!ZnMessageGoesOn(answer)) return false;
    passed = passed || answer == kZnExecStatusPass;
    last = answer;
    return true;
  };
  // The library stacks, newest first (the list's end is before its head);
  // entries a handler takes out of use meanwhile stay in the list.
  ZnListNode* libraries = Znlibrarystacks;
  if (libraries != nullptr) {
    ZnListNode* entry = libraries->Prev();
    for (;;) {
      auto* library = static_cast<ZnScriptListEntry*>(entry);
      ZnObject* stack = ZnObject::From(library->object.Get());
      if (!library->disabled && stack != nullptr) {
        int32_t answer = stack->HandleMessage(kind, name, parameters, nullptr);
        if (!goes_on(answer)) return answer;
      }
      if (entry == libraries) break;
      entry = entry->Prev();
    }
  }
  ZnListNode* head = Znbackscripts;
  for (ZnListNode* entry = head; entry != nullptr;) {
    auto* script = static_cast<ZnScriptListEntry*>(entry);
    ZnObject* object = ZnObject::From(script->object.Get());
    if (!script->disabled && object != nullptr) {
      int32_t answer = object->HandleMessage(kind, name, parameters, nullptr);
      if (!goes_on(answer)) return answer;
    }
    entry = entry->Next();
    if (entry == head) break;
  }
  // The dispatcher's own plug-ins, the same rule; a target that their
  // handler deleted counts as handled.
  if (externals_ != nullptr) {
    const bool had_target = Zntarget.Get() != nullptr;
    const uint32_t type = kind == kZnHandlerKindFunction ? 2 : 1;
    int32_t answer = ZnEngineExternalListHandle(externals_, this, type, name, parameters);
    if (had_target && Zntarget.Get() == nullptr && ZnMessageGoesOn(answer)) {
      passed = false;
      answer = kZnExecStatusNormal;
    }
    if (!goes_on(answer)) return answer;
  }
  // Last come the handlers of the extension modules that scripts loaded,
  // through the engine's extension hooks.
  int32_t status = passed ? kZnExecStatusPass : last;
  int32_t hook_status = kZnExecStatusNotHandled;
  if ((status == kZnExecStatusPass || status == kZnExecStatusNotHandled) &&
      ZnEngineCallExtensionHandlerAtEndOfPath(name, parameters, &hook_status))
    status = hook_status;
  if (Znmessagemessages && status != kZnExecStatusPass) {
    ZnObject* target = ZnObject::From(Zntarget.Get());
    if (target != nullptr) target->NotifyMessageWatcher(kind, name, status != kZnExecStatusNotHandled);
  }
  return status;
}

bool ZnDispatch::MayActOnMessage(uint8_t, ZnNameRef, ZnObject** r_next) {
  // The end of the path: libraries, back scripts, plug-ins, extensions, the
  // watcher and the recursion limit act here.
  if (Znlibrarystacks != nullptr || Znbackscripts != nullptr || externals_ != nullptr ||
      Znmessagemessages || ZnEngineHasExtensionHandlerAtEndOfPath() || ZnExecRecursionLimitReached())
    return true;
  *r_next = nullptr;
  return false;
}

bool ZnDispatch::LoadExternal(ZnStringRef path) {
  if (externals_ == nullptr) externals_ = ZnEngineExternalListCreate();
  if (externals_ == nullptr) {
    ZnExecDropPendingError();
    return false;
  }
  const bool loaded = ZnEngineExternalListLoad(externals_, path, nullptr);
  ZnExecDropPendingError();
  return loaded;
}

void ZnDispatch::DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) {
  // The installer mode does nothing with "internal".
  if (ZnNameIsEqualToCaseless(name, ZnNAME("internal"))) return;
  ZnObject::DeliverPendingMessage(name, parameters);
}

namespace {

// Whether the stack's script or its behaviors handle "relaunch": nothing has
// been sent to them yet, so each script is parsed first, as the first
// message would parse it (a failure is reported as it would be then, and
// counts as no handler).
bool HandlesRelaunch(ZnStack* stack) {
  stack->ParseScript(true, false);
  uint32_t depth = 0;
  for (ZnParentScriptUse* use = stack->GetBehaviorUse(); use != nullptr && depth < 1024;
       ++depth, use = use->GetParentUse()) {
    ZnObject* behavior = use->GetParentScript()->GetObject();
    if (behavior == nullptr) break;
    behavior->ParseScript(true, false);
  }
  return ZnObjectHasHandlerInChain(stack, ZnNAME("relaunch"));
}

}  // namespace

ZnStack* ZnDispatch::StartUp(bool check_single_instance) {
  ZnStack* stack = ZnStack::From(Zndefaultstack.Get());
  if (stack == nullptr) return nullptr;
  if (check_single_instance && HandlesRelaunch(stack) &&
      ZnEngineScreenRelaunchInstance(ZnNameGetString(stack->GetName())))
    std::exit(0);
  ZnObjectRef held;
  held.Set(stack);
  stack->ChangeStackExtraFlags(true, kZnStackExtraSendingStartUp);
  ZnObject* card = stack->GetCurrentCard();
  if (card != nullptr) card->SendMessage(ZnNAME("startUp"));
  stack = ZnStack::From(held.Get());
  if (stack != nullptr) stack->ChangeStackExtraFlags(false, kZnStackExtraSendingStartUp);
  return stack;
}

uint32_t ZnDispatch::OnRelaunch(ZnMessageParameter* words, ZnWindow* r_window) {
  *r_window = nullptr;
  ZnStack* home = GetStacks();
  if (home == nullptr) return 0;
  uint32_t count = ZnMessageParametersCount(words);
  std::unique_ptr<ZnParameter[]> chain(count > 0 ? new (std::nothrow) ZnParameter[count] : nullptr);
  if (count > 0 && chain == nullptr) return 0;
  uint32_t index = 0;
  for (ZnMessageParameter* word = words; word != nullptr; word = word->next, ++index) {
    if (!chain[index].SetValue(word->value != nullptr ? word->value : kZnEmptyString)) ZnExecDropPendingError();
    if (index > 0) chain[index - 1].next = &chain[index];
  }
  ZnResultClear();
  ZnObjectRef held;
  held.Set(home);
  // As a send, so that the handler's result is there to read.
  int32_t status = home->SendMessage(ZnNAME("relaunch"), chain.get(), true, true, false);
  uint32_t answer = 0;
  if (status == kZnExecStatusNormal) {
    answer = 1;
    ZnStringRef result = nullptr;
    ZnExecContext conversion;
    bool background = ZnExecConvertToString(conversion, ZnResultGetValue() != nullptr ? ZnResultGetValue() : kZnEmptyString, &result) &&
                      ZnStringIsEqualToCString(result, "background", kZnStringOptionCaseless);
    if (result != nullptr) ZnValueRelease(result);
    ZnExecDropPendingError();
    ZnStack* shown = ZnStack::From(Zndefaultstack.Get());
    if (!background && shown != nullptr && shown->GetWindow() != nullptr) {
      *r_window = shown->GetWindow();
      answer = 2;
    }
  } else if (status == kZnExecStatusError && Znexecerrors->Count() > 0) {
    ZnObject* alive = ZnObject::From(held.Get());
    if (Znnoui) {
      ZnEnginePrintExecutionError(alive);
    } else {
      ZnEngineReportExecutionError(alive);
    }
  }
  ZnResultClear();
  return answer;
}
