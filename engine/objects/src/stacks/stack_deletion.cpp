// Deleting a stack: whether it may go, its substacks first, the references
// that let go of it, and a pasted stack taking its place among the loaded
// stacks.
#include "behaviors/behavior_table.h"
#include "engine/engine_globals.h"
#include "engine/event_queue.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "model/rings.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"
#include "objects/dispatch.h"

namespace {

}  // namespace

bool ZnStack::CheckDeletable(ZnExecContext& context, bool cant_delete_test) {
  // No popup menus exist yet, so neither the dispatcher's popup menu stack
  // nor the engine's open button menu can be this stack.
  ZnDispatch* dispatch = ZnDispatch::Get();
  bool refused = GetParent() == nullptr || GetRunningHandlers() > 0 ||
                 (cant_delete_test && (GetFlags() & kZnStackFlagCantDelete) != 0) ||
                 (dispatch != nullptr && (dispatch->GetStacks() == this || dispatch->GetMenuStack() == this)) ||
                 edited_group_ != nullptr;
  if (refused) return RefuseDeletion(context);
  auto child_agrees = [&context](ZnObject* child) { return child->CheckDeletable(context, false); };
  if (!ZnRingEach(cards_, child_agrees) || !ZnRingEach(controls_, child_agrees)) return false;
  return ZnRingEach(substacks_, [&context](ZnObject* substack) {
    return static_cast<ZnStack*>(substack)->CheckDeletable(context, false);
  });
}

bool ZnStack::Delete() {
  ZnExecContext context;
  if (!CheckDeletable(context, true)) return false;
  while (substacks_ != nullptr) {
    ZnStack* substack = substacks_;
    if (!substack->Delete()) return false;
    // A substack that went is out of the ring; one still in it stops the
    // deletion too.
    if (substacks_ == substack) return false;
  }
  // No pointer grab or popup menu exists to release yet.
  SetStateBits(true, kZnStackStateBeingDeleted);
  if (IsOpen()) {
    SetFlagBits(true, kZnStackFlagDestroyWindow);
    while (IsOpen()) Close();
  }
  ZnObject* card = current_card_ != nullptr ? current_card_ : cards_;
  if (card != nullptr) card->SendMessage(ZnNAME("deleteStack"));
  DestroyWindow();
  RemoveReferences();
  DeferDelete(false);
  return true;
}

void ZnStack::RemoveReferences() {
  // The behaviors that resolved to objects of the stack are looked up again
  // when next used. This comes first: once the children let go of their
  // handles, the objects inside groups no longer find their stack.
  if (HoldsBehaviors()) ZnParentScriptUnresolveStack(this);
  for (ZnObject* ring : {controls_, audio_clips_, video_clips_, cards_}) {
    ZnRingEach(ring, [](ZnObject* child) { child->RemoveReferences(); });
  }
  ZnDispatch* dispatch = ZnDispatch::Get();
  if (dispatch != nullptr && dispatch->IsStack(this)) {
    dispatch->RemoveStack(this);
  } else if (dispatch != nullptr && dispatch->IsInternalStack(this)) {
    dispatch->RemoveInternalStack(this);
  } else {
    ZnStack* main_stack = From(GetParent());
    if (main_stack != nullptr && main_stack != this) {
      main_stack->RemoveSubstack(this);
      if (main_stack->substacks_ == nullptr) main_stack->ReleaseSubstackHold(true);
    }
  }
  ForgetEngineReferences();
  ChangeStackExtraFlags(false, kZnStackExtraBehaviorHolder);
  // No button shows a stack as its menu yet, so there are no menu users to
  // tell.
  if (dispatch != nullptr) dispatch->RemoveLibraryStack(this);
  ZnEventQueueFlushStack(this);
  ZnObject::RemoveReferences();
}

void ZnStack::Paste() {
  // A name already taken becomes "Copy of ...", then "Copy (2) of ..." and
  // so on; an empty name counts as "Unnamed".
  ZnDispatch* dispatch = ZnDispatch::Get();
  if (dispatch == nullptr) return;
  if (dispatch->FindStackByName(GetName()) != nullptr) {
    ZnStringRef base = ZnNameIsEmpty(GetName()) ? ZnSTR("Unnamed") : ZnNameGetString(GetName());
    for (uint32_t copy = 1;; ++copy) {
      ZnStringRef text = nullptr;
      bool made =
          copy == 1 ? ZnStringFormat(&text, "Copy of %@", base) : ZnStringFormat(&text, "Copy (%u) of %@", copy, base);
      ZnNameRef name = nullptr;
      if (!made || !ZnNameCreateAndRelease(text, &name)) {
        ZnExecDropPendingError();
        break;
      }
      SetName(name);
      ZnValueRelease(name);
      if (dispatch->FindStackByName(GetName()) == nullptr) break;
    }
  }
  ZnStack* home = dispatch->GetStacks();
  dispatch->AddStack(this);
  SetParent(home != nullptr ? home : GetParent());
  // Centred on the default stack.
  ZnStack* default_stack = From(Zndefaultstack.Get());
  if (default_stack != nullptr) {
    ZnRectangle rect = GetRect();
    const ZnRectangle& over = default_stack->GetRect();
    rect.x = static_cast<int16_t>(over.x + (over.width - rect.width) / 2);
    rect.y = static_cast<int16_t>(over.y + (over.height - rect.height) / 2);
    SetRect(rect);
  }
  Open();
}
