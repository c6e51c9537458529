// Finding cards, controls and stacks for script references.
#include "access/object_finds.h"

#include "engine/number_parse.h"
#include "foundation/foundation.h"
#include "objects/object.h"
#include "objects/object_visitor.h"
#include "objects/stack.h"
#include "script/chunk.h"

namespace {

constexpr uint32_t kLayerBackground = 45;
constexpr uint32_t kLayerCard = 46;

// The objects a walk gathers, in order.
class Gathered {
 public:
  Gathered() = default;
  ~Gathered() { delete[] objects_; }
  Gathered(const Gathered&) = delete;
  Gathered& operator=(const Gathered&) = delete;

  bool Add(ZnObject* object) {
    if (count_ == capacity_) {
      uint32_t capacity = capacity_ == 0 ? 16 : capacity_ * 2;
      auto* grown = new (std::nothrow) ZnObject*[capacity];
      if (grown == nullptr) return false;
      for (uint32_t i = 0; i < count_; ++i) grown[i] = objects_[i];
      delete[] objects_;
      objects_ = grown;
      capacity_ = capacity;
    }
    objects_[count_++] = object;
    return true;
  }
  uint32_t Count() const { return count_; }
  ZnObject* At(uint32_t index) const { return objects_[index]; }
  int32_t IndexOf(ZnObject* object) const {
    for (uint32_t i = 0; i < count_; ++i)
      if (objects_[i] == object) return static_cast<int32_t>(i);
    return -1;
  }

 private:
  ZnObject** objects_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};

// The cards of a stack, in order.
class CardGatherer : public ZnObjectVisitor {
 public:
  CardGatherer(ZnObject* stack, Gathered& cards) : stack_(stack), cards_(cards) {}
  bool OnCard(ZnObject* card) override { return card->GetParent() != stack_ || cards_.Add(card); }

 private:
  ZnObject* stack_;
  Gathered& cards_;
};

// The controls of a type and layer on a card or inside a group, in layer
// order.
class ControlGatherer : public ZnObjectVisitor {
 public:
  ControlGatherer(ZnObject* container, uint32_t type, uint32_t layer, Gathered& controls)
      : container_(container), type_(type), layer_(layer), controls_(controls) {}
  bool OnControl(ZnObject* control) override {
    if (!ZnObjectTypeMatches(control->GetType(), type_)) return true;
    const bool on_card = control->GetParent() == container_;
    if ((layer_ == kLayerCard && !on_card) || (layer_ == kLayerBackground && on_card)) return true;
    return controls_.Add(control);
  }

 private:
  ZnObject* container_;
  uint32_t type_;
  uint32_t layer_;
  Gathered& controls_;
};

// An unsigned 16-bit number in a name selects by number.
bool NameIsNumber(ZnNameRef name, uint32_t* r_number) {
  int32_t number = 0;
  if (!ZnUtilStringToInt32(ZnNameGetString(name), &number) || number < 0 || number > 65535) return false;
  *r_number = static_cast<uint32_t>(number);
  return true;
}

// The object an ordinal selects among the gathered ones; `current` is the
// place of "this" (for next and previous), -1 when none.
ZnObject* ByOrdinal(const Gathered& objects, uint32_t selector, int32_t current) {
  const uint32_t count = objects.Count();
  if (count == 0) return nullptr;
  int64_t index = -1;
  if (selector >= kZnChunkOrdinalFirst && selector <= kZnChunkOrdinalTenth) {
    index = selector - kZnChunkOrdinalFirst;
  } else if (selector == kZnChunkOrdinalLast) {
    index = count - 1;
  } else if (selector == kZnChunkOrdinalMiddle) {
    index = count / 2;
  } else if (selector == kZnChunkOrdinalThis) {
    index = current;
  } else if (selector == kZnChunkOrdinalNext && current >= 0) {
    index = (current + 1) % count;
  } else if (selector == kZnChunkOrdinalPrevious && current >= 0) {
    index = (current + count - 1) % count;
  }
  return index >= 0 && index < count ? objects.At(static_cast<uint32_t>(index)) : nullptr;
}

ZnObject* ByNumber(const Gathered& objects, uint32_t number) {
  return number >= 1 && number <= objects.Count() ? objects.At(number - 1) : nullptr;
}

ZnObject* ByName(const Gathered& objects, ZnNameRef name) {
  for (uint32_t i = 0; i < objects.Count(); ++i)
    if (objects.At(i)->HasName(name)) return objects.At(i);
  return nullptr;
}

ZnObject* ById(const Gathered& objects, uint32_t id) {
  for (uint32_t i = 0; i < objects.Count(); ++i)
    if (objects.At(i)->GetId() == id) return objects.At(i);
  return nullptr;
}

// The key among the gathered objects.
ZnObject* Select(const Gathered& objects, const ZnObjectKey& key, int32_t current) {
  if (key.selector == kZnChunkSelectorById) return ById(objects, key.id);
  if (key.selector != kZnChunkSelectorExpression) return ByOrdinal(objects, key.selector, current);
  uint32_t number = 0;
  if (NameIsNumber(key.name, &number)) return ByNumber(objects, number);
  return ByName(objects, key.name);
}

}  // namespace

ZnObject* ZnFindStack(ZnObject* stack, const ZnObjectKey& key, bool substack_only) {
  ZnStack* from = ZnStack::From(stack);
  if (from == nullptr) return nullptr;
  if (substack_only) {
    // A substack of this very stack.
    ZnObject* ring = from->GetSubstacks();
    ZnObject* substack = ring;
    if (substack == nullptr) return nullptr;
    do {
      if (key.selector == kZnChunkSelectorById ? substack->GetAltId() == key.id
                                                : static_cast<ZnStack*>(substack)->MatchesStackName(key.name))
        return substack;
      substack = static_cast<ZnObject*>(substack->Next());
    } while (substack != ring);
    return nullptr;
  }
  if (key.selector == kZnChunkSelectorById) return from->FindStackById(key.id);
  return from->FindStackByName(key.name);
}

ZnObject* ZnFindCard(ZnObject* stack, const ZnObjectKey* key) {
  const uint32_t type = stack->GetType();
  if (key == nullptr && (type == kZnObjectTypeCard || type == kZnObjectTypeGroup)) return stack;
  ZnStack* from = ZnStack::From(stack);
  if (from == nullptr) return nullptr;
  ZnObject* current = from->GetCurrentCard();
  if (key == nullptr) return current;
  if (key->selector == kZnChunkSelectorById) return from->FindCardById(key->id);
  if (key->selector == kZnChunkSelectorExpression &&
      ZnStringIsEqualToCString(ZnNameGetString(key->name), "window", kZnStringOptionExact))
    return current;
  Gathered cards;
  CardGatherer gatherer(stack, cards);
  stack->VisitChildren(kZnVisitChildren, 0, gatherer);
  return Select(cards, *key, cards.IndexOf(current));
}

ZnObject* ZnFindControl(ZnObject* container, uint32_t type, uint32_t layer, const ZnObjectKey& key, bool whole_stack) {
  Gathered controls;
  ControlGatherer gatherer(container, type, layer, controls);
  container->VisitChildren(kZnVisitChildren, 0, gatherer);
  ZnObject* found = Select(controls, key, -1);
  if (found == nullptr && whole_stack && key.selector == kZnChunkSelectorById) {
    ZnStack* stack = ZnStack::From(container->GetStackObject());
    if (stack != nullptr) found = stack->FindControlById(type, key.id, true);
  }
  return found;
}
