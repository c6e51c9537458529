// Integer keys of arrays: whether a key is an integer key, and whether the
// keys of an array form one gapless run of integers ("repeat for each
// element" then walks the elements by index from the lowest key up).
//
// Integer keys are written in canonical decimal form: the digit zero alone,
// or a digit from 1 to 9 followed by any digits, with a minus sign in front
// of a negative value, within the signed 32-bit range. These are exactly the
// keys that an index fetch ("%d") finds, so a run of them has no gaps.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// True with the key's integer when it is an integer key. The integer is
// cached on the key's string as its number, so that later tests of the same
// key need not read its text again; a key whose string already carries a
// whole number in range is taken as that number.
bool ZnArrayKeyToInteger(ZnNameRef key, int32_t* r_integer);

// The lowest and highest integer keys seen by the range callback.
struct ZnArrayKeyRange {
  int32_t lowest = INT32_MAX;
  int32_t highest = INT32_MIN;
};
// The callback of ZnArrayApply over a ZnArrayKeyRange: false at the first
// key that is not an integer key.
bool ZnArrayKeyRangeCallback(void* context, ZnArrayRef array, ZnNameRef key, ZnValueRef value);
// True with the lowest key when every key is an integer key and the keys
// form one gapless run (never for an empty array).
bool ZnArrayIsContiguousRange(ZnArrayRef array, int32_t* r_lowest);
