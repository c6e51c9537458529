// The index rules of the chunk operations and the char mapping.
#include "modules/native_support.h"

// Turns script indexes, counted from 1 or backwards from -1, into 0-based positions, in 64 bits so
// that extreme values cannot overflow. The resolvers throw nothing; their callers raise the error.
bool ZnNativeResolveIndex(int32_t index, uint32_t count, bool allow_before, bool allow_after, uint32_t* r_position) {
  int64_t position = index < 0 ? static_cast<int64_t>(count) + index + 1 : index;
  if (allow_before && position == 0) {
    *r_position = 0;
    return true;
  }
  if (allow_after && position == static_cast<int64_t>(count) + 1) {
    *r_position = count;
    return true;
  }
  if (position < 1 || position > static_cast<int64_t>(count)) return false;
  *r_position = static_cast<uint32_t>(position - 1);
  return true;
}

bool ZnNativeResolveRange(int32_t start, int32_t finish, uint32_t count, ZnRange* r_range) {
  int64_t first = start < 0 ? static_cast<int64_t>(count) + start + 1 : start;
  int64_t last = finish < 0 ? static_cast<int64_t>(count) + finish + 1 : finish;
  // With 5 elements, 2..4 gives {1, 3}. A finish just below the start, as in 3..2, is refused,
  // while 3..1 is the empty range at 2.
  if (first < 1 || last > static_cast<int64_t>(count) || last == first - 1) return false;
  if (last <= first - 2) {
    // The empty range at the start (clamped to the end).
    int64_t at = first - 1 > static_cast<int64_t>(count) ? count : first - 1;
    *r_range = {static_cast<uint32_t>(at), 0};
    return true;
  }
  *r_range = {static_cast<uint32_t>(first - 1), static_cast<uint32_t>(last - first + 1)};
  return true;
}

uint32_t ZnNativeCharCount(ZnStringRef string) {
  ZnRange chars{0, 0};
  // A failed mapping gives 0, the same answer as an empty string.
  if (!ZnStringUnmapGraphemeIndices(string, ZnRange{0, ZnStringGetLength(string)}, &chars)) return 0;
  return chars.count;
}

bool ZnNativeCharsToUnits(ZnStringRef string, ZnRange chars, ZnRange* r_units) {
  return ZnStringMapGraphemeIndices(string, chars, r_units);
}
