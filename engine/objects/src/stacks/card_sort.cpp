// Sorting the cards of a stack: each card's key is the key expression
// evaluated while that card is current (without card messages), the cards
// are put in the order of their keys (a stable sort), and the stack goes
// to the new first card.
#include <new>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/stack.h"
#include "model/rings.h"
#include "runtime/sorting.h"

bool ZnStack::SortCards(ZnExecContext& context, bool ascending, uint32_t sort_type, ZnExpression* key,
                        bool marked_only) {
  if (key == nullptr) return false;
  // The key expression may run handlers that delete cards or the stack:
  // each is held by its handle.
  uint32_t count = 0;
  ZnRingEach(cards_, [&](ZnObject*) {
    count += 1;
    return true;
  });
  auto* held = new (std::nothrow) ZnObjectRef[count + 1];
  void* block = nullptr;
  if (held == nullptr || (count > 0 && !ZnMemoryAllocate(sizeof(ZnSortKeyedItem) * count, &block))) {
    delete[] held;
    context.status = kZnExecStatusError;
    return true;
  }
  auto* records = static_cast<ZnSortKeyedItem*>(block);
  ZnObjectRef& held_stack = held[count];
  held_stack.Set(this);
  // Going once around the ring from the current card.
  ZnObject* start = current_card_ != nullptr ? current_card_ : cards_;
  ZnObject* card = start;
  for (uint32_t i = 0; i < count; ++i) {
    held[i].Set(card);
    card = static_cast<ZnObject*>(card->Next());
  }

  ZnObjectRef old_default;
  old_default.Set(Zndefaultstack.Get());
  Zndefaultstack.Set(this);
  Znerrorsuppressdepth += 1;
  uint32_t filled = 0;
  bool ok = true;
  for (uint32_t i = 0; ok && i < count && held_stack.Get() != nullptr; ++i) {
    ZnCard* each = ZnCard::From(held[i].Get());
    if (each == nullptr) continue;
    const uint32_t before = filled;
    if (!marked_only || each->IsMarked()) {
      current_card_ = each;
      ok = ZnSortEvalItemKey(context, records, &filled, sort_type, nullptr, key);
    } else {
      ok = ZnSortPlaceholderKey(sort_type, &records[filled].key);
      if (ok) filled += 1;
    }
    if (ok && filled > before) records[before].item = &held[i];
  }
  Znerrorsuppressdepth -= 1;

  if (ok && held_stack.Get() != nullptr) {
    ok = ZnSortKeyedItems(records, filled, ascending ? kZnSortAscending : kZnSortDescending, sort_type,
                          context.string_options);
    // The ring in sorted order; a card deleted by a key's handler (its
    // handle reports it gone) is left out, and a card made meanwhile stays
    // before the sorted ones.
    if (ok) {
      for (uint32_t i = 0; i < filled; ++i) {
        ZnObject* sorted = ZnObject::From(static_cast<ZnObjectRef*>(records[i].item)->Get());
        if (sorted == nullptr || sorted->GetParent() != this) continue;
        sorted->RemoveFrom(cards_);
        sorted->AppendTo(cards_);
      }
    }
    // Back on the card the sort began with, so that going to the new first
    // card sends the messages of a card change.
    ZnObject* began = count > 0 ? ZnObject::From(held[0].Get()) : nullptr;
    current_card_ = began != nullptr && ZnRingHolds(cards_, began) ? began : cards_;
    if (cards_ != nullptr) SetCard(cards_, true, false);
    SetStateBits(true, kZnStackStateTitleChanged);
  }
  if (!ok) context.status = kZnExecStatusError;
  Zndefaultstack.Set(old_default.Get());
  for (uint32_t i = 0; i < filled; ++i)
    if (records[i].key != nullptr) ZnValueRelease(records[i].key);
  ZnMemoryDeallocate(block);
  delete[] held;
  return true;
}
