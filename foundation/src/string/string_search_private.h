// The native search kernels and the dispatch helpers that searching,
// replacing and splitting share.
#pragma once

#include "foundation/string_search.h"
#include "string_private.h"

// Byte kernels over native text. Each finds non-overlapping matches of the
// needle in the text, stopping after max_count of them (0: no maximum), and
// returns how many it found; *r_offset gets the offset of the max_count-th
// match, or of the last one found when there are fewer (untouched when there
// is none). Forward kernels scan from the start and resume just past a
// match; backward kernels try every start from text_length - needle_length
// down to 0 and resume at the start that ends just before a match. Options
// above 1 compare through the native lower-case table. An empty needle or
// one longer than the text matches nothing.
uint32_t ZnNativeSearchForward(const ZnNativeChar* text, uint32_t text_length, const ZnNativeChar* needle,
                               uint32_t needle_length, uint32_t max_count, uint32_t option, uint32_t* r_offset);
uint32_t ZnNativeSearchBackward(const ZnNativeChar* text, uint32_t text_length, const ZnNativeChar* needle,
                                uint32_t needle_length, uint32_t max_count, uint32_t option, uint32_t* r_offset);

// True when the UTF-16 string can match no native text under the option.
// The literal options rest on the can-be-native bit, which is known only
// after a property scan, so the string is scanned first: a UTF-16 string
// whose units all have native characters but whose bits are unknown must
// still be searched.
bool ZnStringNeedleCantMatchNative(ZnStringRef needle, uint32_t option);

// The option that the finding step uses: a needle of one unit below the
// letter A (no case, no decomposition) is always matched exactly.
uint32_t ZnStringFindOption(const void* needle, uint32_t needle_length, bool needle_native, uint32_t option);

// Non-overlapping occurrences of the needle in the text through the Unicode
// kernels, each found by the finding step (so a match may be longer or
// shorter than the needle under the normalising options, and the walk goes
// on after the matched text). Stops after max_count (0: no maximum);
// r_last (may be null) gets the max_count-th or last match, as a range of
// the text.
uint32_t ZnUnicodeCountMatches(const void* text, uint32_t text_length, bool text_native, const void* needle,
                               uint32_t needle_length, bool needle_native, uint32_t option, uint32_t max_count,
                               ZnRange* r_last);
