// The stack on the message path: its own script, the externals it loaded,
// then its main stack or the dispatcher; and the tool in effect for its
// objects.
#include "engine/call_extras.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/externals_hooks.h"
#include "foundation/foundation.h"
#include "objects/stack.h"
#include "objects/dispatch.h"
#include "script/handler.h"

namespace {

constexpr uint32_t kToolBrowse = 1;
constexpr uint32_t kToolHelp = 10;
// The mode of a stack open as an editable top-level window.
constexpr uint32_t kModeEditable = 1;

}  // namespace

ZnObject* ZnStack::NextOnMessagePath() {
  ZnObject* parent = GetParent();
  if (parent == nullptr) return nullptr;
  // The installer mode keeps the home stack out of the path of the other
  // main stacks: they pass to the dispatcher, a substack to its main stack.
  ZnDispatch* dispatch = ZnDispatch::Get();
  ZnStack* home = dispatch == nullptr ? nullptr : dispatch->GetStacks();
  if (home == nullptr || parent != home) return parent;
  return dispatch->IsStack(this) ? home->GetParent() : home;
}

int32_t ZnStack::HandleMessage(uint8_t kind, ZnNameRef name, ZnParameter* parameters, ZnObject* passing_from) {
  // A closed stack gets its externals before its scripts see a message
  // (their window waits for the desktop code).
  if (!IsOpen() && externals_ != nullptr && !ZnStringIsEmpty(externals_) &&
      (GetState() & kZnStackStateBeingDeleted) == 0 && !ZnNameIsEqualToCaseless(name, ZnNAME("startUp")))
    AttachExternals();

  bool passing = passing_from != nullptr;
  int32_t status;
  ZnObject* dynamic_card = ZnObject::From(Zndynamiccard.Get());
  if (Zndynamicpath && dynamic_card != nullptr && dynamic_card->GetStackObject() != this) {
    if (passing) {
      ZnSetDynamicPath(false);
      return dynamic_card->HandleMessage(kind, name, parameters, dynamic_card);
    }
    status = kZnExecStatusNotHandled;
  } else {
    status = HandleInScript(kind, name, parameters);
  }

  bool offered = status == kZnExecStatusNotHandled || (passing && status == kZnExecStatusPass);
  if (offered && loaded_externals_ != nullptr) {
    bool had_target = Zntarget.Get() != nullptr;
    uint32_t type = kind == kZnHandlerKindFunction ? 2 : 1;
    int32_t answer = ZnEngineExternalListHandle(loaded_externals_, this, type, name, parameters);
    status = ZnMessageCombine(status, answer);
    if (had_target && Zntarget.Get() == nullptr) status = kZnExecStatusNormal;
  }

  if (passing && ZnMessageGoesOn(status)) {
    ZnObject* next = NextOnMessagePath();
    if (next != nullptr) status = ZnMessageCombine(status, next->HandleMessage(kind, name, parameters, this));
  }
  if (status == kZnExecStatusError && Znerrorobject.Get() == nullptr) Znerrorobject.Set(this);
  return status;
}

bool ZnStack::MayActOnMessage(uint8_t kind, ZnNameRef name, ZnObject** r_next) {
  // Externals to attach or attached, and the dynamic path, act here.
  if (loaded_externals_ != nullptr || (externals_ != nullptr && !ZnStringIsEmpty(externals_)) ||
      (Zndynamicpath && Zndynamiccard.Get() != nullptr) || !ScriptIsQuietFor(kind, name))
    return true;
  *r_next = NextOnMessagePath();
  return false;
}

uint32_t ZnStack::GetEffectiveTool(ZnObject*) const {
  if (Zntool == kToolHelp) return kToolHelp;
  if (GetMode() != kModeEditable) return kToolBrowse;
  // Nothing restricts editing a stack yet, so the pointer stays the
  // pointer like every other tool.
  return Zntool;
}
