// Marking the shared groups of a stack read from a file: a group that no
// card or more than one card places is shared ("sharedbehavior").
#include <algorithm>

#include "foundation/foundation.h"
#include "model/rings.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/stack.h"

namespace {

struct Placement {
  uint32_t id;
  ZnObject* group;
  uint32_t cards;
  // The last card that was counted, so that a card placing a group twice
  // counts once.
  ZnObject* counted_on;
};

bool IsUnsharedGroup(const ZnObject* control) {
  return control->GetType() == kZnObjectTypeGroup && (control->GetFlags() & kZnGroupFlagShared) == 0;
}

void Mark(ZnObject* group, uint32_t cards) {
  if (cards != 1) group->SetFlagBits(true, kZnGroupFlagShared);
}

}  // namespace

void ZnStackMarkSharedGroups(ZnStack* stack) {
  if (stack->GetCards() == nullptr || stack->GetControls() == nullptr) return;
  uint32_t count = 0;
  ZnRingEach(stack->GetControls(), [&](ZnObject* control) { count += IsUnsharedGroup(control) ? 1 : 0; });
  if (count == 0) return;

  Placement* table = nullptr;
  if (!ZnMemoryNewArray(count, table)) {
    // Without the table: one scan over the cards per group.
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    ZnRingEach(stack->GetControls(), [&](ZnObject* control) {
      if (!IsUnsharedGroup(control)) return;
      uint32_t cards = 0;
      ZnRingEach(stack->GetCards(), [&](ZnObject* card) {
        cards += static_cast<ZnCard*>(card)->HasControlId(control->GetId()) ? 1 : 0;
      });
      Mark(control, cards);
    });
    return;
  }
  uint32_t filled = 0;
  ZnRingEach(stack->GetControls(), [&](ZnObject* control) {
    if (IsUnsharedGroup(control)) table[filled++] = {control->GetId(), control, 0, nullptr};
  });
  std::sort(table, table + count, [](const Placement& a, const Placement& b) { return a.id < b.id; });
  ZnRingEach(stack->GetCards(), [&](ZnObject* card) {
    ZnRingEach(static_cast<ZnCard*>(card)->GetPointers(), [&](ZnObjectPtr* pointer) {
      uint32_t id = pointer->GetId();
      Placement* at = std::lower_bound(table, table + count, id,
                                       [](const Placement& entry, uint32_t wanted) { return entry.id < wanted; });
      // Groups of the same id are all counted.
      for (; at != table + count && at->id == id; ++at) {
        if (at->counted_on == card) continue;
        at->counted_on = card;
        at->cards += 1;
      }
    });
  });
  for (uint32_t i = 0; i < count; ++i) Mark(table[i].group, table[i].cards);
  ZnMemoryDeallocate(table);
}
