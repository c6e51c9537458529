// Waits for stacks, cards, groups and stack files.
// Stands in for what the object model asks of a card until cards exist:
// counting its controls (a control's layer and number), moving a control to
// another layer and the control that holds the card's focus. A card derives
// from it; the answers here are those of a card that keeps its controls as
// its children in layer order and cannot relayer them.
#pragma once

#include <cstdint>

#include "objects/object.h"

class ZnObjectsCardStandIn : public ZnObject {
 public:
  uint32_t GetType() const override { return kZnObjectTypeCard; }
  const char* GetTypeName() const override { return "card"; }
  bool VisitSelf(ZnObjectVisitor& visitor) override;

  // The number of controls of the type (49: any) and layer (0 any, 46 those
  // placed on the card itself, 45 those of its groups) on the card; with an
  // object, its ordinal among them (0 when it is not one of them).
  virtual uint32_t CountControls(uint32_t type, uint32_t layer, ZnObject* object);
  // Moves the control to a 1-based layer; false when refused.
  virtual bool RelayerControl(ZnObject* control, uint32_t layer);
  // The control that holds the card's focus, or none.
  virtual ZnObject* GetFocusedControl() { return nullptr; }
};

// The object as a card, or null when it is not one.
ZnObjectsCardStandIn* ZnObjectAsCard(ZnObject* object);
// Whether a control of that type is counted as one of the type asked for
// (49 counts every control).
bool ZnObjectTypeMatches(uint32_t type, uint32_t wanted);
