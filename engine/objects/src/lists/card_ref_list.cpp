// The recent and the pushed cards.
#include "objects/card_ref_list.h"

#include <new>

#include "engine/engine_globals.h"
#include "engine/object_generation.h"
#include "foundation/foundation.h"
#include "objects/dispatch.h"
#include "objects/stack.h"
#include "lists/name_lines.h"

namespace {

// Opening a stack in the mode it has.
constexpr uint32_t kModeOwnStack = 16;

}  // namespace

// Keeps cards in a ring whose head, entries_, is the current position, with origin_ marking the
// entry that going to the first card returns to. Visiting pushes a new head; going back or forward
// only moves the head and then shows its card. Cards can disappear while listed, so readers allow
// for a null card and Trim sweeps such entries out when the object generation has changed.
ZnCardRefList* Znrecentcards = nullptr;
ZnCardRefList* Znpushedcards = nullptr;

// Reuses the spare entry that Erase kept, if there is one, before allocating. The first entry of
// an empty list becomes the origin.
bool ZnCardRefList::Insert(ZnObject* card) {
  Entry* entry = spare_;
  spare_ = nullptr;
  if (entry == nullptr) entry = new (std::nothrow) Entry;
  if (entry == nullptr) return ZnErrorThrowOutOfMemory();
  entry->card.Set(card);
  entry->PushFront(entries_);
  if (origin_ == nullptr) origin_ = entry;
  count_ += 1;
  return true;
}

void ZnCardRefList::Erase(Entry* entry, bool move_origin_to_head) {
  // Read before the removal, because the origin may have to move on to this neighbour.
  Entry* after = entry->NextEntry();
  entry->RemoveFrom(entries_);
  count_ -= 1;
  if (origin_ == entry) origin_ = entries_ == nullptr ? nullptr : move_origin_to_head ? entries_ : after;
  if (spare_ == nullptr) {
    // The spare must not go on referring to the card.
    entry->card.Set(nullptr);
    spare_ = entry;
  } else {
    delete entry;
  }
}

template <typename Match>
void ZnCardRefList::EraseWhere(Match match) {
  Entry* entry = entries_;
  // The count taken at the start ends the walk, since the ring has no null end; next is read first
  // because Erase may delete the entry.
  for (uint32_t left = count_; left > 0 && entry != nullptr; --left) {
    Entry* next = entry->NextEntry();
    if (match(entry)) Erase(entry, false);
    entry = next;
  }
}

// Returns true also when nothing is recorded: recording locked, no card, or the card already at
// the front. Trimming comes before inserting, so the list can stand one above kZnRecentCardsKept
// until the next Trim.
bool ZnCardRefList::Push(ZnObject* card) {
  Trim();
  if (Znlockrecent || card == nullptr) return true;
  if (entries_ != nullptr && entries_->card.Get() == card) return true;
  return Insert(card);
}

bool ZnCardRefList::PushFront(ZnObject* card) { return card == nullptr || Insert(card); }

// An empty list answers with the current card of the dispatcher's first stack. Otherwise the front
// entry is used up even if its card is gone, and then the result is null.
ZnObject* ZnCardRefList::Pop() {
  if (entries_ == nullptr) {
    ZnDispatch* dispatch = ZnDispatch::Get();
    ZnStack* home = dispatch == nullptr ? nullptr : dispatch->GetStacks();
    return home == nullptr ? nullptr : home->GetCurrentCard();
  }
  ZnObject* card = ZnObject::From(entries_->card.Get());
  Erase(entries_, false);
  return card;
}

// Positive n steps through PrevEntry and wraps. After visiting A, B and C the head is C: -1 gives
// B, and 1 gives A.
ZnCardRefList::Entry* ZnCardRefList::Walk(int32_t n) const {
  Entry* entry = entries_;
  if (entry == nullptr) return nullptr;
  for (int32_t i = 0; i < n; ++i) entry = entry->PrevEntry();
  for (int32_t i = 0; i > n; --i) entry = entry->NextEntry();
  return entry;
}

ZnObject* ZnCardRefList::GetRelative(int32_t n) const {
  Entry* entry = Walk(n);
  return entry == nullptr ? nullptr : ZnObject::From(entry->card.Get());
}

ZnObject* ZnCardRefList::GetFront() const { return GetRelative(0); }

ZnObject* ZnCardRefList::GetOrigin() const { return origin_ == nullptr ? nullptr : ZnObject::From(origin_->card.Get()); }

void ZnCardRefList::GoRelative(int32_t n) {
  Entry* entry = Walk(n);
  if (entry == nullptr) return;
  entries_ = entry;
  GoToFront();
}

void ZnCardRefList::GoEnd(bool first) {
  if (origin_ == nullptr) return;
  entries_ = first ? origin_ : origin_->NextEntry();
  GoToFront();
}

// Needs a non-empty list, which both callers ensure. If the card or its stack is gone, the head
// stays where the caller moved it.
void ZnCardRefList::GoToFront() {
  ZnObject* card = ZnObject::From(entries_->card.Get());
  ZnStack* stack = card == nullptr ? nullptr : ZnStack::From(card->GetStackObject());
  if (stack == nullptr) return;
  ZnStack* default_stack = ZnStack::From(Zndefaultstack.Get());
  Zndefaultstack.Set(stack);
  if (default_stack != nullptr && default_stack != stack && default_stack->IsHcStack()) default_stack->Close();
  if (stack->SetCard(card, false, false) != 0) stack->OpenInRect(stack->GetRect(), kModeOwnStack, nullptr, 0, 0);
}

bool ZnCardRefList::ListCardNames(uint32_t form, ZnStack* stack, ZnStringRef* r_names) {
  Trim();
  ZnNameLines lines;
  Entry* entry = entries_;
  for (uint32_t left = count_; left > 0; --left) {
    ZnObject* card = ZnObject::From(entry->card.Get());
    entry = entry->NextEntry();
    if (card == nullptr || (stack != nullptr && card->GetStackObject() != stack)) continue;
    if (!lines.Add(card, form == kZnPropertyShortName ? kZnPropertyShortName : kZnPropertyLongId)) return false;
  }
  return lines.Finish(r_names);
}

void ZnCardRefList::RemoveCard(ZnObject* card) {
  EraseWhere([card](Entry* entry) {
    ZnObjectBase* held = entry->card.Get();
    return held == nullptr || held == card;
  });
}

void ZnCardRefList::RemoveStack(ZnStack* stack) {
  EraseWhere([stack](Entry* entry) {
    ZnObject* card = ZnObject::From(entry->card.Get());
    return card != nullptr && card->GetStackObject() == stack;
  });
}

void ZnCardRefList::Trim() {
  // A held card can only have gone when an object went.
  if (checked_generation_ != Znobjectgeneration) {
    // With null, only entries whose card is gone match.
    RemoveCard(nullptr);
    checked_generation_ = Znobjectgeneration;
  }
  while (count_ > kZnRecentCardsKept) Erase(entries_->PrevEntry(), true);
}

void ZnCardRefList::Clear() {
  while (entries_ != nullptr) Erase(entries_, false);
  origin_ = nullptr;
}
