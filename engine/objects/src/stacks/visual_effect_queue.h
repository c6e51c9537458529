// The visual effects that "visual effect" queues for the next card change.
// The change that unlocks the screen plays them in the order they came and
// empties the queue; one that leaves the screen locked drops them. Taking
// them records their names, which the last-played list shows; a stack whose
// window shows draws them over its window (visual_effects_run.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/api.h"
#include "render/visual_effects.h"
#include "script/navigation_interface.h"

// Appends a record of the request: its name, its sound (none when empty)
// and its argument pairs retained, the pairs in reverse order; false when
// memory runs out.
bool ZnVisualEffectQueueAdd(const ZnVisualEffectRequest& request);
uint32_t ZnVisualEffectQueueCount();
// Empties the queue: the effects that waited, in order, as the player
// takes them.
std::vector<ZnVisualEffect> ZnVisualEffectQueueTake();
void ZnVisualEffectQueueDiscard();
// The argument pairs of the effect waiting at index (0 the first) as the
// record keeps them: "name=value", "name id=value" for an id argument.
std::vector<std::string> ZnVisualEffectQueueArguments(uint32_t index);
// The effects of the last take that took any, one name a line (a new
// reference).
bool ZnVisualEffectQueueLastPlayed(ZnStringRef* r_text);
