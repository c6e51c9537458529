// What the regular-expression code shares with its tests: the cache slots,
// the mapping of the library's compile failures onto the error codes, and
// dropping the last error text.
#pragma once

#include <cstdint>

#include "engine/regex.h"

// The record in cache slot `index` (null when empty or out of range).
ZnRegex* ZnRegexGetCacheSlot(uint32_t index);

// The error code (1 to 17) for a compile failure code of pcre16_compile2.
uint32_t ZnRegexErrorCodeForCompileFailure(int library_code);

// Releases the last error text, so that ZnRegexGetLastError reads as it
// does before any error.
void ZnRegexReleaseLastError();

// The recursion limit a match started from the caller's frame would get;
// 0 when the library's matching does not recurse on the machine stack.
unsigned long ZnRegexMatchRecursionLimit();
