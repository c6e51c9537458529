// Waits for going to a card and for opening stacks.
#include "stacks/card_change_standin.h"

#include "engine/engine_globals.h"
#include "objects/stack.h"

void ZnStackGoToCardStandIn(ZnStack* stack, ZnObject* card) {
  stack->SetCurrentCard(card);
  Zndefaultstack.Set(stack);
}
