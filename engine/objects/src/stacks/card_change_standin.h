// Waits for going to a card and for opening stacks.
// Stands in for what the card lists ask of them: a stack goes to one of its
// cards (it becomes the current card) and, opened in its own mode at its
// rectangle once opening exists, becomes the default stack.
#pragma once

class ZnObject;
class ZnStack;

void ZnStackGoToCardStandIn(ZnStack* stack, ZnObject* card);
