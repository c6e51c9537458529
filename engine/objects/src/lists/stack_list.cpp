// The open stacks in window order and the stacks waiting for deletion:
// ordering, the top stack, modal blocking, floating windows, the names and
// the housekeeping walks.
#include "objects/stack_list.h"

#include <new>

#include "engine/engine_globals.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "lists/name_lines.h"
#include "model/rings.h"
#include "objects/dispatch.h"
#include "objects/object_visitor.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

// Keeps stacks in a ring of nodes whose head is the front, and derives the top stack, modal
// blocking and name lists from that order. The nodes belong to the list but the stacks do not:
// removing a node leaves its stack alive, and DeletePending deletes stacks explicitly. Adding or
// moving a stack ends in RecomputeTopStack, as does removing one, and only the window-ordered list
// that is Znopenstacks writes Zntopstack there.
ZnStackList* Znopenstacks = nullptr;
ZnStackList* Zndeletedstacks = nullptr;
ZnObjectRef Zntopstack;
// A depth count rather than a flag, so it stays nonzero until the outermost DeletePending has
// finished.
uint32_t Zndeletingstacks = 0;

// ---- Rings of stack nodes --------------------------------------------------------------

ZnStackNode* ZnStackNode::Find(ZnStackNode* ring, const ZnStack* stack) {
  return ZnRingFirst(ring, [stack](ZnStackNode* node) { return node->stack_ == stack; });
}

bool ZnStackNode::Append(ZnStackNode*& ring, ZnStack* stack) {
  auto* node = new (std::nothrow) ZnStackNode(stack);
  if (node == nullptr) return ZnErrorThrowOutOfMemory();
  node->AppendTo(ring);
  return true;
}

void ZnStackNode::Remove(ZnStackNode*& ring, const ZnStack* stack) {
  ZnStackNode* node = Find(ring, stack);
  if (node == nullptr) return;
  node->RemoveFrom(ring);
  delete node;
}

void ZnStackNode::DeleteAll(ZnStackNode*& ring) {
  while (ring != nullptr) {
    ZnStackNode* node = ring;
    node->RemoveFrom(ring);
    delete node;
  }
}

// ---- Ordering ----------------------------------------------------------------------------

bool ZnStackListRanksAbove(uint32_t mode, uint32_t other_mode) {
  // Modal against sheet is settled before the numeric comparison, so modal wins whatever the two
  // values are. Equal modes give false both ways.
  if (mode == kZnWindowModeModal && other_mode == kZnWindowModeSheet) return true;
  if (mode == kZnWindowModeSheet && other_mode == kZnWindowModeModal) return false;
  return mode > other_mode;
}

ZnStackList::~ZnStackList() {
  ZnStackNode::DeleteAll(stacks_);
  ClearKeyRecords();
  // Znopenstacks still points here while ZnStackListsDestroy deletes the list, so this test holds
  // for the open stacks and not for the deleted ones.
  if (window_ordering_ && Znopenstacks == this) Zntopstack.Set(nullptr);
}

// A stack already listed is not added twice, only moved to the top. Without window ordering
// MoveToTop does nothing, so new stacks stay at the end in order of arrival.
bool ZnStackList::Add(ZnStack* stack) {
  if (!Contains(stack) && !ZnStackNode::Append(stacks_, stack)) return false;
  MoveToTop(stack);
  return true;
}

void ZnStackList::Remove(ZnStack* stack) {
  ZnStackNode::Remove(stacks_, stack);
  RecomputeTopStack();
}

ZnStack* ZnStackList::GetFront() const { return stacks_ == nullptr ? nullptr : stacks_->GetStack(); }

void ZnStackList::MoveToTop(ZnStack* stack) {
  if (!window_ordering_) return;
  ZnStackNode* own = stack == nullptr ? nullptr : ZnStackNode::Find(stacks_, stack);
  if (own != nullptr) {
    // With palettes raised, palettes and higher modes stay in front; otherwise only modal and
    // higher modes do.
    uint32_t floating_from = Znraisepalettes ? kZnWindowModePalette : kZnWindowModeModal;
    uint32_t mode = stack->GetMode();
    ZnStackNode* above = nullptr;
    // The last match is kept, so the stack lands behind all that float above it. With raised
    // palettes P1 and P2 before top-level T1 and T2, moving T2 gives P1, P2, T2, T1.
    ZnRingEach(stacks_, [&](ZnStackNode* node) {
      uint32_t other = node->GetStack()->GetMode();
      if (node != own && other >= floating_from && ZnStackListRanksAbove(other, mode)) above = node;
    });
    // Removed before above->Next() is read, so that neighbour cannot be the stack's own node. If
    // above is last, its next is the head, and inserting there without changing stacks_ makes this
    // node the tail.
    own->RemoveFrom(stacks_);
    if (above == nullptr) {
      own->PushFront(stacks_);
    } else {
      // Just behind the last stack that floats above it.
      own->InsertBefore(above->Next());
    }
  }
  RecomputeTopStack();
}

void ZnStackList::RecomputeTopStack() {
  if (!window_ordering_ || Znopenstacks != this) return;
  // Lower modes are tried first, and within a mode the stack nearest the front wins. A top-level
  // stack therefore becomes the top stack even with palettes in front of it.
  for (uint32_t mode = kZnWindowModeTopLevel; stacks_ != nullptr && mode <= kZnWindowModeLast; ++mode) {
    ZnStackNode* node = ZnRingFirst(stacks_, [mode](ZnStackNode* each) {
      ZnStack* stack = each->GetStack();
      return stack->GetMode() == mode && (stack->GetState() & kZnStackStateBeingDeleted) == 0;
    });
    if (node != nullptr) {
      Zntopstack.Set(node->GetStack());
      return;
    }
  }
  Zntopstack.Set(nullptr);
}

bool ZnStackList::IsMenuOrInternal(const ZnStack* stack) const {
  ZnDispatch* dispatch = ZnDispatch::Get();
  return dispatch != nullptr && (dispatch->IsMenuStack(stack) || dispatch->IsInternalStack(stack));
}

// Numbers start at 1, and menu and internal stacks use up a number though asking for one gives
// null. For the ring A, menu, B: 2 gives null, 3 gives B, and 4 wraps to the head and gives null.
ZnStack* ZnStackList::GetStackByNumber(uint32_t number) const {
  ZnStackNode* node = stacks_;
  if (node == nullptr || number == 0) return nullptr;
  for (uint32_t i = 1; i < number; ++i) {
    node = node->NextNode();
    if (node == stacks_) return nullptr;
  }
  return IsMenuOrInternal(node->GetStack()) ? nullptr : node->GetStack();
}

bool ZnStackList::GetNames(uint32_t form, ZnStringRef* r_names) const {
  ZnNameLines lines;
  bool added = ZnRingEach(stacks_, [&](ZnStackNode* node) {
    ZnStack* stack = node->GetStack();
    return IsMenuOrInternal(stack) || lines.Add(stack, form);
  });
  return added && lines.Finish(r_names);
}

// ---- Walks ----------------------------------------------------------------------------------

void ZnStackList::CloseAll() {
  while (stacks_ != nullptr) {
    ZnStack* front = stacks_->GetStack();
    front->Close();
    // Closing takes an open stack off the list; one that stays is taken off
    // here so that the walk ends.
    if (stacks_ != nullptr && stacks_->GetStack() == front) Remove(front);
  }
}

void ZnStackList::DeletePending() {
  Zndeletingstacks += 1;
  // The earlier state is saved and put back, so messages that were already locked stay locked
  // afterwards.
  bool locked = Znlockmessages;
  Znlockmessages = true;
  while (stacks_ != nullptr) {
    ZnStack* stack = stacks_->GetStack();
    // Taken off the list before deletion, so no node is left pointing at a deleted stack and each
    // round shortens the list.
    Remove(stack);
    // A stack that may go parks itself in its deletion pool.
    stack->Delete();
  }
  Znlockmessages = locked;
  Zndeletingstacks -= 1;
}

void ZnStackList::RecomputeFonts() {
  ZnRingEach(stacks_, [](ZnStackNode* node) { node->GetStack()->Recompute(); });
}

namespace {

// Maps each open object's font from its parent's, parents first.
class FontRemapper : public ZnObjectVisitor {
 public:
  // Returning true for a closed object skips it without ending the visit.
  bool OnObject(ZnObject* object) override {
    if (!object->IsOpen()) return true;
    ZnObject* parent = object->GetParent();
    object->MapFont(parent != nullptr ? parent->GetFont() : nullptr, true);
    return true;
  }
};

}  // namespace

void ZnStackList::RemapAllFonts() {
  ZnRingEach(stacks_, [](ZnStackNode* node) {
    ZnStack* stack = node->GetStack();
    FontRemapper remapper;
    stack->Visit(kZnVisitChildren, 0, remapper);
    // Comes after the visit, when the open objects already have their new fonts.
    stack->Recompute();
  });
}

void ZnStackList::RestartIdle() {
  if (Znscreen == nullptr) return;
  ZnPendingMessages& pending = Znscreen->PendingMessages();
  ZnRingEach(stacks_, [&](ZnStackNode* node) {
    ZnStack* stack = node->GetStack();
    // A failure is dropped so that the remaining stacks and cards still get their idle message.
    if (!pending.DelayMessage(stack, ZnNAME("idle"), Znidlerate)) ZnExecDropPendingError();
    ZnObject* card = stack->GetCurrentCard();
    if (card != nullptr && !pending.DelayMessage(card, ZnNAME("idle"), Znidlerate)) ZnExecDropPendingError();
  });
}

void ZnStackList::UpdateModalBlocking(ZnWindow window, bool ignore) {
  ZnRingEach(stacks_, [&](ZnStackNode* node) {
    ZnStack* stack = node->GetStack();
    bool blocked = false;
    // The head has nothing in front of it and is never blocked; hidden stacks and those without a
    // window are not blocked either.
    if (node != stacks_ && stack->IsVisible(false) && stack->GetWindow() != nullptr) {
      // The stacks ahead of it, nearest first. Windows have no parent windows
      // of their own here, so only modal dialogs and sheets themselves block.
      for (ZnStackNode* ahead = node->PrevNode(); !blocked; ahead = ahead->PrevNode()) {
        ZnStack* other = ahead->GetStack();
        bool counts = other->GetWindow() != nullptr && other->IsVisible(false) &&
                      !(ignore && other->GetWindow() == window);
        if (counts && other->GetMode() == kZnWindowModeModal) blocked = true;
        // The head is examined before stopping; going past it would wrap to the tail and count
        // stacks that lie behind.
        if (ahead == stacks_) break;
      }
    }
    // Written for each stack, so a block that no longer applies is cleared too.
    stack->ChangeStackExtraFlags(blocked, kZnStackExtraBlocked);
  });
}

ZnWindow ZnStackList::RaiseFloatingStacks(ZnStack* stack) {
  uint32_t mode = stack == nullptr || stack->GetMode() == 0 ? kZnWindowModeTopLevel : stack->GetMode();
  if (stacks_ == nullptr || !Znraisepalettes || mode > kZnWindowModeModeless) return nullptr;
  // From the back towards the front, each visible floating stack goes to the
  // front, so that they keep their order among themselves.
  uint32_t count = 0;
  // Counted beforehand because the moves below change the head, which then cannot serve as the end
  // mark.
  ZnStackNode* node = stacks_;
  do {
    count += 1;
    node = node->NextNode();
  } while (node != stacks_);
  ZnWindow first_moved = nullptr;
  node = stacks_->PrevNode();
  for (uint32_t i = 0; i < count; ++i) {
    // Read before the move changes the neighbours. From T, P1, P2 with two visible palettes, P2
    // moves first and then P1, giving P1, P2, T; the window returned is that of P2.
    ZnStackNode* previous = node->PrevNode();
    ZnStack* candidate = node->GetStack();
    if (candidate->IsVisible(false) && candidate->GetMode() > kZnWindowModeModeless) {
      node->MoveToFront(stacks_);
      if (first_moved == nullptr) first_moved = candidate->GetWindow();
    }
    node = previous;
  }
  // A visible palette at the front was among them.
  return first_moved;
}
