// Run-loop actions and signal delivery: what native code asks the screen's
// wait to run on every turn.
#include "engine/run_loop.h"

#include "engine/engine_globals.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/value.h"

// Keeps a linked list of callbacks that Run calls in turn, and turns counted signals into messages
// to a card. Add and Remove balance a use count per callback and context pair, and the last Remove
// frees the action. The destructor frees what is left, whatever its use count.
ZnRunloopActions::~ZnRunloopActions() {
  while (head_ != nullptr) {
    ZnRunloopAction* next = head_->next;
    ZnMemoryDelete(head_);
    head_ = next;
  }
}

bool ZnRunloopActions::Add(ZnRunloopActionCallback callback, void* context, ZnRunloopActionRef* r_action) {
  // The same pair shares one action, so it runs once per turn however often it was added.
  for (ZnRunloopAction* action = head_; action != nullptr; action = action->next) {
    if (action->callback == callback && action->context == context) {
      action->use_count += 1;
      *r_action = action;
      return true;
    }
  }
  void* block;
  if (!ZnMemoryNew(sizeof(ZnRunloopAction), &block)) return false;
  auto* action = static_cast<ZnRunloopAction*>(block);
  *action = ZnRunloopAction{callback, context, 1, head_};
  // New actions go to the front: one added by a running callback is first reached on the next Run.
  head_ = action;
  *r_action = action;
  return true;
}

void ZnRunloopActions::Remove(ZnRunloopActionRef action) {
  if (action == nullptr) return;
  // The count is read before the list is searched, so the action must still be allocated.
  if (action->use_count > 1) {
    action->use_count -= 1;
    return;
  }
  for (ZnRunloopAction** link = &head_; *link != nullptr; link = &(*link)->next) {
    if (*link == action) {
      *link = action->next;
      ZnMemoryDelete(action);
      return;
    }
  }
}

void ZnRunloopActions::Run() {
  ZnRunloopAction* action = head_;
  while (action != nullptr) {
    // Read before the call, since the callback may remove its own action and so free it.
    ZnRunloopAction* next = action->next;
    action->callback(action->context);
    action = next;
  }
}

void ZnScreenDeliverSignals() {
  static constexpr const char* kNumbers[2] = {"1", "2"};
  for (uint32_t counter = 0; counter < 2; counter += 1) {
    while (Znsignalcounts[counter] != 0) {
      // Counted down before sending, so a signal is used up even when there is no stack or card to
      // receive it.
      Znsignalcounts[counter] -= 1;
      ZnObjectBase* stack = Zndefaultstack.Get();
      ZnObjectBase* card = stack == nullptr ? nullptr : stack->GetCard(0);
      if (card != nullptr) card->SendMessageWithValue(ZnNAME("signal"), ZnSTR(kNumbers[counter]));
    }
  }
}
