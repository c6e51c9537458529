// Internal entry points of the comparison kernels shared with the string
// comparison and the wildcard matcher.
#pragma once

#include "foundation/api.h"

class ZnTextFilter;

// The result of walking two chains while their code points agree: the
// units of each text before the first difference, and whether each chain
// was read to its end.
struct ZnSharedRun {
  uint32_t left_length = 0;
  uint32_t right_length = 0;
  bool left_exhausted = false;
  bool right_exhausted = false;
};

ZnSharedRun ZnTextFilterSharedRun(ZnTextFilter& left, ZnTextFilter& right);
// Over two buffers, forwards (shared prefix) or from the ends (shared
// suffix, lengths counted from the end). An empty text is exhausted at once.
ZnSharedRun ZnUnicodeSharedRun(const void* left, uint32_t left_count, bool left_native, const void* right,
                               uint32_t right_count, bool right_native, uint32_t option, bool reversed);
