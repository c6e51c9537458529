// The object model's side of save and revert: the stack's main stack is
// written by the dispatcher once "saveStackRequest" let it, and a stack is
// reverted by deleting its main stack and reading it again from its file.
#include "interface/navigation.h"

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "objects/dispatch.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint16_t kErrorRevertHome = 512;
constexpr uint16_t kErrorRevertNotAStack = 888;
constexpr uint32_t kModeOwn = 16;

bool Handled(int32_t status) {
  return status != kZnExecStatusPass && status != kZnExecStatusPassToTop && status != kZnExecStatusNotHandled &&
         status != kZnExecStatusNotHandledOther;
}

}  // namespace

void ZnObjectsNavigation::SaveStack(ZnExecContext&, ZnObjectBase* target, ZnStringRef path, int32_t version) {
  ZnStack* stack = ZnStack::From(target);
  ZnDispatch* dispatch = ZnDispatch::Get();
  if (stack == nullptr || dispatch == nullptr) return;
  ZnObjectRef held;
  held.Set(stack);
  ZnObject* card = stack->GetCurrentCard();
  if (card != nullptr && Handled(card->SendMessage(ZnNAME("saveStackRequest")))) return;
  if (held.Get() == nullptr) return;
  dispatch->SaveStack(stack->GetMainStack(), path, version);
}

void ZnObjectsNavigation::RevertStack(ZnExecContext& context, ZnObjectBase* target) {
  ZnStack* stack = ZnStack::From(target);
  ZnDispatch* dispatch = ZnDispatch::Get();
  if (stack == nullptr) {
    ZnExecContextThrow(context, kErrorRevertNotAStack, nullptr);
    return;
  }
  if (dispatch == nullptr) return;
  const uint32_t mode = stack->GetMode();
  const ZnRectangle rect = stack->GetRect();
  ZnStack* main_stack = stack->GetMainStack();
  if (main_stack == dispatch->GetStacks()) {
    ZnExecContextThrow(context, kErrorRevertHome, nullptr);
    return;
  }
  ZnStringRef file = static_cast<ZnStringRef>(ZnValueRetain(main_stack->GetFileName() != nullptr
                                                                 ? main_stack->GetFileName()
                                                                 : kZnEmptyString));
  if (!main_stack->Delete()) {
    ZnValueRelease(file);
    context.status = kZnExecStatusError;
    return;
  }
  ZnStack* loaded = nullptr;
  if (dispatch->LoadStackFromPath(file, &loaded) == 0 && loaded != nullptr)
    loaded->OpenInRect(rect, mode != 0 ? mode : kModeOwn, nullptr, 0, 0);
  ZnValueRelease(file);
}
