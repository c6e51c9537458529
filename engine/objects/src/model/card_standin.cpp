// Waits for stacks, cards, groups and stack files.
#include "model/card_standin.h"

#include "objects/object_visitor.h"

namespace {

// Counts the card's controls in the order the card visits them.
class ControlCounter : public ZnObjectVisitor {
 public:
  ControlCounter(ZnObject* card, uint32_t type, uint32_t layer, ZnObject* object)
      : card_(card), type_(type), layer_(layer), object_(object) {}

  bool OnControl(ZnObject* control) override {
    if (!ZnObjectTypeMatches(control->GetType(), type_)) return true;
    const bool on_card = control->GetParent() == card_;
    if ((layer_ == kLayerCard && !on_card) || (layer_ == kLayerBackground && on_card)) return true;
    count_ += 1;
    if (control == object_) {
      ordinal_ = count_;
      return false;
    }
    return true;
  }
  uint32_t Answer() const { return object_ != nullptr ? ordinal_ : count_; }

 private:
  static constexpr uint32_t kLayerBackground = 45;
  static constexpr uint32_t kLayerCard = 46;
  ZnObject* card_;
  uint32_t type_;
  uint32_t layer_;
  ZnObject* object_;
  uint32_t count_ = 0;
  uint32_t ordinal_ = 0;
};

}  // namespace

bool ZnObjectTypeMatches(uint32_t type, uint32_t wanted) {
  if (wanted == kZnObjectTypeAnyControl) return type >= kZnObjectTypeGroup && type <= kZnObjectTypeField;
  return type == wanted;
}

bool ZnObjectsCardStandIn::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnCard(this); }

uint32_t ZnObjectsCardStandIn::CountControls(uint32_t type, uint32_t layer, ZnObject* object) {
  ControlCounter counter(this, type, layer, object);
  VisitChildren(kZnVisitChildren, 0, counter);
  return counter.Answer();
}

bool ZnObjectsCardStandIn::RelayerControl(ZnObject*, uint32_t) { return false; }

ZnObjectsCardStandIn* ZnObjectAsCard(ZnObject* object) {
  if (object == nullptr || object->GetType() != kZnObjectTypeCard) return nullptr;
  return static_cast<ZnObjectsCardStandIn*>(object);
}
