// The visual effects that "visual effect" queues for the next card change.
// The change that unlocks the screen plays them in the order they came and
// empties the queue; one that leaves the screen locked drops them. Playing
// records the descriptions, which the last-played list shows; a stack whose
// window shows draws them over its window (visual_effects_run.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/api.h"

// Appends an effect (its description, retained); false when memory runs out.
bool ZnVisualEffectQueueAdd(ZnStringRef description);
uint32_t ZnVisualEffectQueueCount();
// The descriptions waiting, in order, as native text.
std::vector<std::string> ZnVisualEffectQueueDescriptions();
void ZnVisualEffectQueuePlay();
void ZnVisualEffectQueueDiscard();
// The effects of the last play that played any, one description a line (a
// new reference).
bool ZnVisualEffectQueueLastPlayed(ZnStringRef* r_text);
