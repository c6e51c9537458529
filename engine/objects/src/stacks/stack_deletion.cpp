// Deleting a stack: whether it may go, its substacks first, the references
// that let go of it, and a pasted stack taking its place among the loaded
// stacks.
#include "behaviors/behavior_table.h"
#include "engine/engine_globals.h"
#include "engine/event_queue.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"
#include "stacks/dispatcher_standin.h"

namespace {

template <typename Visit>
bool EachOf(ZnObject* ring, Visit visit) {
  ZnObject* node = ring;
  if (node == nullptr) return true;
  do {
    ZnObject* next = static_cast<ZnObject*>(node->Next());
    if (!visit(node)) return false;
    node = next;
  } while (node != ring);
  return true;
}

}  // namespace

bool ZnStack::CheckDeletable(ZnExecContext& context) { return CheckDeletable(context, true); }

bool ZnStack::CheckDeletable(ZnExecContext& context, bool cant_delete_test) {
  // No popup menus exist yet, so neither the dispatcher's popup menu stack
  // nor the engine's open button menu can be this stack.
  bool refused = GetParent() == nullptr || GetRunningHandlers() > 0 ||
                 (cant_delete_test && (GetFlags() & kZnStackFlagCantDelete) != 0) || ZnDispatchGetStacks() == this ||
                 edited_group_ != nullptr;
  if (refused) {
    ZnStringRef name = nullptr;
    if (!FormatName(kZnPropertyLongName, &name)) ZnExecDropPendingError();
    ZnExecContextThrow(context, kZnExecErrorNotDeletable, name);
    if (name != nullptr) ZnValueRelease(name);
    return false;
  }
  auto child_agrees = [&context](ZnObject* child) { return child->CheckDeletable(context); };
  if (!EachOf(cards_, child_agrees) || !EachOf(controls_, child_agrees)) return false;
  return EachOf(substacks_, [&context](ZnObject* substack) {
    return static_cast<ZnStack*>(substack)->CheckDeletable(context, false);
  });
}

bool ZnStack::Delete() {
  ZnExecContext context;
  if (!CheckDeletable(context)) return false;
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
  // Headless there is no window to destroy.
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
    EachOf(ring, [](ZnObject* child) {
      child->RemoveReferences();
      return true;
    });
  }
  if (ZnDispatchIsStack(this)) {
    ZnDispatchRemoveStack(this);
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
  ZnDispatchRemoveLibraryStack(this);
  ZnEventQueueFlushStack(this);
  ZnObject::RemoveReferences();
}

void ZnStack::Paste() {
  // A name already taken becomes "Copy of ...", then "Copy (2) of ..." and
  // so on; an empty name counts as "Unnamed".
  if (ZnDispatchFindStackByName(GetName()) != nullptr) {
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
      if (ZnDispatchFindStackByName(GetName()) == nullptr) break;
    }
  }
  ZnStack* home = ZnDispatchGetStacks();
  ZnDispatchAddStack(this);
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
