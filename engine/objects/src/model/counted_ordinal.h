// The ordinals of lookups that pick among a counted set of objects: last,
// middle and any. Cards, controls, groups, backgrounds and clips are all
// found this way, after counting what the lookup may pick from.
#pragma once

#include <cstdint>

#include "engine/random_math.h"
#include "script/text_chunks.h"

// The index (from 0) that last, middle and any pick among the objects that
// `count` counts; false for other ordinals or when there are none. The
// count is a walk of the set, so it is taken only for these ordinals.
template <typename Count>
bool ZnCountedOrdinalIndex(uint32_t ordinal, Count count, uint32_t* r_index) {
  if (ordinal != kZnChunkOrdinalLast && ordinal != kZnChunkOrdinalMiddle && ordinal != kZnChunkOrdinalAny)
    return false;
  const uint32_t total = count();
  if (total == 0) return false;
  if (ordinal == kZnChunkOrdinalLast) {
    *r_index = total - 1;
  } else if (ordinal == kZnChunkOrdinalMiddle) {
    *r_index = total / 2;
  } else {
    *r_index = static_cast<uint32_t>(ZnUtilRandomScaled(static_cast<int32_t>(total)));
  }
  return true;
}
