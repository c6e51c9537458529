// Waits for the chunk grammar's object references (the script front end's chunk node).
#pragma once

#include "script/expression.h"

// A node that reads an object reference ("button 1", "the first card",
// "field "Name" of card 2", "me"): object words, ordinals, "id" and one
// factor per part, joined by "of". Evaluating it fails: there are no
// objects.
ZnExpression* ZnObjectReferenceStandInCreate();
