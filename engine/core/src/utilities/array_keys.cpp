// Integer keys of arrays and the gapless-run test.
#include "engine/array_keys.h"

#include <cmath>

#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/string.h"

bool ZnArrayKeyToInteger(ZnNameRef key, int32_t* r_integer) {
  ZnStringRef text = ZnNameGetString(key);
  if (ZnStringGetLength(text) >= 2 && ZnStringGetCharAtIndex(text, 0) == '0') return false;
  double cached;
  if (ZnStringGetNumericValue(text, &cached)) {
    if (cached != std::trunc(cached) || cached < INT32_MIN || cached > INT32_MAX) return false;
    *r_integer = static_cast<int32_t>(cached);
    return true;
  }
  // The canonical form is the one that arrays hold as an index.
  int32_t integer;
  if (!ZnArrayIndexOfText(text, &integer)) return false;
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
