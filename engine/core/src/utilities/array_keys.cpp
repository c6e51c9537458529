// Integer keys of arrays and the gapless-run test.
#include "engine/array_keys.h"

#include <cmath>

#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace {

// "-2147483648" is the longest integer key.
constexpr uint32_t kLongestIntegerKey = 11;

// Reads the text as a canonical decimal integer within 32 bits.
bool ReadCanonicalInteger(ZnStringRef text, int32_t* r_integer) {
  uint32_t length = ZnStringGetLength(text);
  if (length == 0 || length > kLongestIntegerKey) return false;
  ZnChar units[kLongestIntegerKey];
  ZnStringGetChars(text, 0, length, units);
  uint32_t at = units[0] == '-' ? 1 : 0;
  if (at == length) return false;
  // Zero stands alone and is never negative.
  if (units[at] == '0' && (length - at > 1 || at == 1)) return false;
  int64_t value = 0;
  for (; at < length; ++at) {
    if (units[at] < '0' || units[at] > '9') return false;
    value = value * 10 + (units[at] - '0');
  }
  if (units[0] == '-') value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  *r_integer = static_cast<int32_t>(value);
  return true;
}

}  // namespace

bool ZnArrayKeyToInteger(ZnNameRef key, int32_t* r_integer) {
  ZnStringRef text = ZnNameGetString(key);
  if (ZnStringGetLength(text) >= 2 && ZnStringGetCharAtIndex(text, 0) == '0') return false;
  double cached;
  if (ZnStringGetNumericValue(text, &cached)) {
    if (cached != std::trunc(cached) || cached < INT32_MIN || cached > INT32_MAX) return false;
    *r_integer = static_cast<int32_t>(cached);
    return true;
  }
  int32_t integer;
  if (!ReadCanonicalInteger(text, &integer)) return false;
  ZnStringSetNumericValue(text, integer);
  *r_integer = integer;
  return true;
}

bool ZnArrayKeyRangeCallback(void* context, ZnArrayRef, ZnNameRef key, ZnValueRef) {
  auto* range = static_cast<ZnArrayKeyRange*>(context);
  int32_t integer;
  if (!ZnArrayKeyToInteger(key, &integer)) return false;
  if (integer < range->lowest) range->lowest = integer;
  if (integer > range->highest) range->highest = integer;
  return true;
}

bool ZnArrayIsContiguousRange(ZnArrayRef array, int32_t* r_lowest) {
  // An array whose keys are all held as their indexes answers without
  // making the keys' names.
  int32_t highest = 0;
  if (ZnArrayGetIndexRange(array, r_lowest, &highest)) return true;
  ZnArrayKeyRange range;
  if (!ZnArrayApply(array, ZnArrayKeyRangeCallback, &range)) return false;
  // The span in 32-bit arithmetic, as stored counts are 32-bit.
  uint32_t span = static_cast<uint32_t>(range.highest) - static_cast<uint32_t>(range.lowest) + 1;
  if (span != ZnArrayGetCount(array)) return false;
  *r_lowest = range.lowest;
  return true;
}
