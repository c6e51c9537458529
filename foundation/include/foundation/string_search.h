// Finding a string or a character inside a string, forwards or backwards,
// and counting occurrences, under a comparison option (0 exact,
// 1 normalised, 2 caseless, 3 caseless and normalised). Two native sides
// are searched with byte loops over the native case tables; a UTF-16 needle
// that cannot match native text is rejected at once; the rest goes to the
// Unicode kernels.
//
// Offsets count code units from the start of the searched string (not of
// the range); ranges are clamped. Nothing here fails: when nothing is found
// the result is false (or 0) with nothing pending and the out-parameters
// untouched. An empty or null needle is never found.
#pragma once

#include "foundation/api.h"

ZN_API bool ZnStringContains(ZnStringRef string, ZnStringRef needle, uint32_t option);
ZN_API bool ZnStringSubstringContains(ZnStringRef string, ZnRange range, ZnStringRef needle, uint32_t option);
// The first occurrence within the range as {offset, matched length}; the
// matched length can differ from the needle's under the normalising options.
// r_found may be null.
ZN_API bool ZnStringFind(ZnStringRef string, ZnRange range, ZnStringRef needle, uint32_t option, ZnRange* r_found);
// The first occurrence at or after start.
ZN_API bool ZnStringFirstIndexOf(ZnStringRef string, ZnStringRef needle, uint32_t start, uint32_t option,
                                 uint32_t* r_offset);
ZN_API bool ZnStringFirstIndexOfStringInRange(ZnStringRef string, ZnStringRef needle, ZnRange range,
                                              uint32_t option, uint32_t* r_offset);
// Character searches take a code point; on native text one above 0xFFFF or
// without a native character is never found.
ZN_API bool ZnStringFirstIndexOfChar(ZnStringRef string, ZnCodepoint character, uint32_t start, uint32_t option,
                                     uint32_t* r_offset);
ZN_API bool ZnStringFirstIndexOfCharInRange(ZnStringRef string, ZnCodepoint character, ZnRange range,
                                            uint32_t option, uint32_t* r_offset);
// The last occurrence inside [0, before).
ZN_API bool ZnStringLastIndexOf(ZnStringRef string, ZnStringRef needle, uint32_t before, uint32_t option,
                                uint32_t* r_offset);
ZN_API bool ZnStringLastIndexOfStringInRange(ZnStringRef string, ZnStringRef needle, ZnRange range,
                                             uint32_t option, uint32_t* r_offset);
ZN_API bool ZnStringLastIndexOfChar(ZnStringRef string, ZnCodepoint character, uint32_t before, uint32_t option,
                                    uint32_t* r_offset);
// Non-overlapping occurrences inside the range.
ZN_API uint32_t ZnStringCount(ZnStringRef string, ZnRange range, ZnStringRef needle, uint32_t option);
ZN_API uint32_t ZnStringCountChar(ZnStringRef string, ZnRange range, ZnCodepoint character, uint32_t option);

// Internal to the foundation (splitting and delimited regions).

// The n-th (from 1) non-overlapping occurrence of the needle inside the
// range; false when there are fewer than n (or n is 0).
bool ZnStringFindNth(ZnStringRef string, ZnRange range, ZnStringRef needle, uint32_t n, uint32_t option,
                     ZnRange* r_found);
// The number of non-overlapping occurrences inside the range; r_last (may be
// null) gets the last one found and is untouched when there is none.
uint32_t ZnStringCountAndFindLast(ZnStringRef string, ZnRange range, ZnStringRef needle, uint32_t option,
                                  ZnRange* r_last);
