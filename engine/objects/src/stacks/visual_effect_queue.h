// The visual effects that "visual effect" queues for the next card change.
// The change that unlocks the screen plays them in the order they came and
// empties the queue; one that leaves the screen locked drops them. Nothing
// is drawn without a window: playing an effect only records its
// description, which the last-played list shows.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// Appends an effect (its description, retained); false when memory runs out.
bool ZnVisualEffectQueueAdd(ZnStringRef description);
uint32_t ZnVisualEffectQueueCount();
void ZnVisualEffectQueuePlay();
void ZnVisualEffectQueueDiscard();
// The effects of the last play that played any, one description a line (a
// new reference).
bool ZnVisualEffectQueueLastPlayed(ZnStringRef* r_text);
