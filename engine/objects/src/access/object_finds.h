// Finding the objects that script references name, one step at a time from
// the object the previous step found: stacks from a stack, clips and
// backgrounds of a stack, cards of a stack under the card filters, groups
// and controls of a card or group, and the stack that a text stands for.
// Every step answers the object or null (the script side raises the error)
// and selects through the stack's, card's and group's own lookups.
#pragma once

#include <cstdint>

#include "script/object_access.h"

class ZnObject;
class ZnStack;

ZnObject* ZnFindStack(ZnObject* stack, const ZnObjectKey& key, bool substack_only);
// A card of the stack: marked counts only marked cards, a background only
// the cards that hold it (both filters are off again afterwards); the name
// "window" (exactly so) is the current card, and "recent" the previous card
// of the recent cards, whatever its stack.
ZnObject* ZnFindCard(ZnObject* stack, const ZnObjectKey& key, bool marked, ZnObject* background);
// The current card of a stack; a card or a group stays itself.
ZnObject* ZnFindThisCard(ZnObject* object);
ZnObject* ZnFindBackground(ZnObject* stack, const ZnObjectKey& key);
ZnObject* ZnFindClip(ZnObject* stack, uint32_t type, const ZnObjectKey& key);
// A control of the type (48 a group, 49 any) on a card (on the layer) or
// inside a group; with whole_stack an id missing from the card is looked
// for among all of the stack's controls.
ZnObject* ZnFindControl(ZnObject* container, uint32_t type, uint32_t layer, const ZnObjectKey& key, bool whole_stack);
// Whether the text is the whole content of a stack file (the legacy
// header's mark anywhere, or more than 8 characters beginning with the
// binary format's tag), and the stack read from it through the bounded
// stack reader (null when it does not read).
bool ZnIsStackText(ZnStringRef text);
ZnStack* ZnBuildStackFromText(ZnStringRef text);
// The stack a text stands for, seen from the default stack (see
// ZnObjectAccess::StackFromText).
ZnObject* ZnFindStackFromText(ZnStringRef text, bool* r_stack_file);
