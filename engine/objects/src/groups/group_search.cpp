// Searching a group: the group itself for groups and any control, then its
// children in ring order; by number, name and id, counts, and the lookups
// of a control of a group by ordinal, id and name.
#include "engine/cstring_utilities.h"
#include "engine/number_parse.h"
#include "foundation/foundation.h"
#include "model/counted_ordinal.h"
#include "model/rings.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/stack.h"

namespace {

bool MatchesItself(uint32_t type) { return type == kZnObjectTypeGroup || type == kZnObjectTypeAnyControl; }

// The first answer of the children in ring order.
template <typename Ask>
ZnControl* FirstAnswer(ZnControl* ring, Ask ask) {
  ZnControl* found = nullptr;
  ZnRingEach(ring, [&](ZnControl* child) { return (found = ask(child)) == nullptr; });
  return found;
}

}  // namespace

ZnControl* ZnGroup::FindByNumber(uint32_t type, uint16_t& counter) {
  if (MatchesItself(type) && counter-- == 0) return this;
  return FirstAnswer(children_, [&](ZnControl* child) { return child->FindByNumber(type, counter); });
}

ZnControl* ZnGroup::FindByName(uint32_t type, ZnNameRef name) {
  if (MatchesItself(type) && ZnUtilNameMatchesQuoted(name, kZnObjectTypeGroup, GetName())) return this;
  return FirstAnswer(children_, [&](ZnControl* child) { return child->FindByName(type, name); });
}

ZnControl* ZnGroup::FindById(uint32_t type, uint32_t id, bool deep) {
  if (MatchesItself(type) && (GetId() == id || (deep && HasAltId(id)))) return this;
  if (!deep && type != kZnObjectTypeImage) return nullptr;
  return FirstAnswer(children_, [&](ZnControl* child) { return child->FindById(type, id, deep); });
}

bool ZnGroup::CountUpTo(uint32_t type, ZnObject* stop, uint16_t& counter) {
  if (type == kZnObjectTypeCard) {
    // The cards of the stack that carry the group, up to the stop card.
    ZnStack* stack = ZnStack::From(GetStackObject());
    ZnObject* cards = stack == nullptr ? nullptr : stack->GetCards();
    return ZnRingFirst(cards, [&](ZnObject* card) {
             ZnCard* on = ZnCard::From(card);
             if (on != nullptr && on->HasControlId(GetId())) counter += 1;
             return card == stop;
           }) != nullptr;
  }
  if (MatchesItself(type)) counter += 1;
  if (this == stop) return true;
  return FirstAnswer(children_, [&](ZnControl* child) -> ZnControl* {
           return child->CountUpTo(type, stop, counter) ? child : nullptr;
         }) != nullptr;
}

ZnControl* ZnGroup::FindInNestedById(uint32_t type, uint32_t id) {
  if (MatchesItself(type) && GetId() == id) return this;
  return FirstAnswer(children_, [&](ZnControl* child) {
    ZnGroup* nested = From(child);
    return nested != nullptr ? nested->FindInNestedById(type, id) : child->FindById(type, id, false);
  });
}

ZnControl* ZnGroup::FindControlByOrdinal(uint32_t ordinal, uint32_t type) {
  if (children_ == nullptr) return nullptr;
  uint16_t index = 0;
  if (ordinal >= kZnOrdinalFirst && ordinal <= kZnOrdinalTenth) {
    index = static_cast<uint16_t>(ordinal - kZnOrdinalFirst);
  } else {
    auto count = [&] {
      uint16_t counted = 0;
      CountUpTo(type, nullptr, counted);
      // The group counts itself among groups and among all controls; only
      // its members are looked for.
      if (MatchesItself(type)) counted -= 1;
      return uint32_t{counted};
    };
    uint32_t picked = 0;
    if (!ZnCountedOrdinalIndex(ordinal, count, &picked)) return nullptr;
    index = static_cast<uint16_t>(picked);
  }
  return FirstAnswer(children_, [&](ZnControl* child) { return child->FindByNumber(type, index); });
}

ZnControl* ZnGroup::FindControlById(uint32_t id, uint32_t type) {
  return FirstAnswer(children_, [&](ZnControl* child) { return child->FindById(type, id, true); });
}

ZnControl* ZnGroup::FindControlByName(ZnNameRef name, uint32_t type) {
  uint16_t number = 0;
  if (ZnUtilStringToUInt16(ZnNameGetString(name), &number)) {
    if (number == 0) return nullptr;
    number -= 1;
    return FirstAnswer(children_, [&](ZnControl* child) { return child->FindByNumber(type, number); });
  }
  return FirstAnswer(children_, [&](ZnControl* child) { return child->FindByName(type, name); });
}
