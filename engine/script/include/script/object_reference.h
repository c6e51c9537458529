// The node that names an object after "of" in a property reference ("the
// name of button 1"), after "there is" ("there is a card "Intro"") and the
// default stack of "the number of cards": a chunk expression of the chunk
// grammar.
#pragma once

#include "script/expression.h"

// A new chunk node (the caller owns it and calls its Parse); null when
// memory runs out.
ZnExpression* ZnNewObjectReference();
