// Finding the objects that script references name: cards of a stack and
// controls of a card or group by ordinal, id, name or number, and stacks by
// name or id. Stacks are found by the stack's own lookups; until cards and
// groups keep theirs, cards and controls are found by walking the object
// tree with visitors.
#pragma once

#include <cstdint>

#include "script/object_access.h"

class ZnObject;

ZnObject* ZnFindStack(ZnObject* stack, const ZnObjectKey& key, bool substack_only);
// With no key, the current card (a card or group answers itself).
ZnObject* ZnFindCard(ZnObject* stack, const ZnObjectKey* key);
ZnObject* ZnFindControl(ZnObject* container, uint32_t type, uint32_t layer, const ZnObjectKey& key, bool whole_stack);
