// Pasting objects read from the clipboard: controls go onto the default
// stack's current card, cards after it, each with a new id.
#include "cards/pointed_controls.h"
#include "engine/engine_globals.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/stack.h"

void ZnControl::Paste() {
  ZnStack* stack = ZnStack::From(Zndefaultstack.Get());
  ZnObject* card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
  if (card == nullptr) return;
  SetParent(card);
  SetId(0);
  PlaceNewControl(kZnPlaceAsIs, false);
}

void ZnCard::Paste() {
  ZnStack* stack = ZnStack::From(Zndefaultstack.Get());
  if (stack == nullptr) return;
  SetId(stack->NewObjectId());
  // The card's own controls came with it (written without ids): they join
  // the stack with ids of its own.
  ZnEachPointedControl(GetPointers(), [&](ZnControl* control) {
    control->SetParent(this);
    control->SetId(stack->NewObjectId());
    ReplaceControlId(control, control->GetId());
    stack->AddControl(control);
  });
  stack->AddCard(this);
}
