// What the natives of the standard modules share: the failure form, the
// replacement of in-out targets, and the index rules of chunk operations.
#pragma once

#include <cstdint>

#include "foundation/foundation.h"

// A generic error whose reason is the text; false.
inline bool ZnNativeFail(const char* reason) { return ZnErrorThrowGeneric(ZnSTR(reason)); }
inline bool ZnNativeFailChunk() { return ZnNativeFail("chunk index out of range"); }

// Puts the new value (a reference handed over) into an out slot.
inline void ZnNativeSetOut(ZnValueRef* r_slot, ZnValueRef value) { *r_slot = value; }
// Replaces an in-out slot's value with the new one (handed over).
inline void ZnNativeSwap(ZnValueRef* x_slot, ZnValueRef value) {
  ZnValueRef old = *x_slot;
  *x_slot = value;
  ZnValueRelease(old);
}

// A single 1-based index (negative counts from the end) as a 0-based
// position; `allow_before` also takes 0 (position 0, before the first),
// `allow_after` also takes count + 1 (position count). False otherwise.
bool ZnNativeResolveIndex(int32_t index, uint32_t count, bool allow_before, bool allow_after, uint32_t* r_position);
// A range start..finish as {0-based start, count}; the rules of the chunk
// operations (finish start - 2 or lower: the empty range at start).
bool ZnNativeResolveRange(int32_t start, int32_t finish, uint32_t count, ZnRange* r_range);

// The number of chars (grapheme clusters) of a string, and a char range as
// a range of code units.
uint32_t ZnNativeCharCount(ZnStringRef string);
bool ZnNativeCharsToUnits(ZnStringRef string, ZnRange chars, ZnRange* r_units);
// An iterator slot of the repeat functions holds a pointer.
struct ZnNativeIterator;
