// Mapping between code-unit ranges, which every string operation counts in,
// and ranges counted in code points, characters (grapheme clusters), true
// words and sentences; grapheme-boundary tests; and two small text-property
// tests used with them. Ranges are {start, count}. Trivial text (and basic
// text for code points) maps by identity, clamped to the string, so native
// text never pays for the Unicode work. Word and sentence mapping bind the
// string to the locale's shared word or sentence break iterator.
#pragma once

#include "foundation/api.h"
#include "foundation/locale.h"

// Index kinds of ZnStringMapIndices and ZnStringUnmapIndices.
enum : uint32_t {
  kZnStringIndexKindCodeunit = 0,
  kZnStringIndexKindCodepoint = 1,
  kZnStringIndexKindGrapheme = 2,
};

// Code points. Unmapping counts the code points that start before the unit
// range and inside it; false (nothing pending) when the range runs past the
// end of text that needs walking.
ZN_API bool ZnStringMapCodepointIndices(ZnStringRef string, ZnRange range, ZnRange* r_range);
ZN_API bool ZnStringUnmapCodepointIndices(ZnStringRef string, ZnRange range, ZnRange* r_range);

// Characters (grapheme clusters). Unmapping clamps the unit range and counts
// the characters that start before it and inside it.
ZN_API bool ZnStringMapGraphemeIndices(ZnStringRef string, ZnRange range, ZnRange* r_range);
ZN_API bool ZnStringUnmapGraphemeIndices(ZnStringRef string, ZnRange range, ZnRange* r_range);

// By index kind: 0 code units (identity, clamped), 1 code points, anything
// else characters.
ZN_API bool ZnStringMapIndices(ZnStringRef string, uint32_t kind, ZnRange range, ZnRange* r_range);
ZN_API bool ZnStringUnmapIndices(ZnStringRef string, uint32_t kind, ZnRange range, ZnRange* r_range);

// True words: segments between the locale's word boundaries that hold a
// letter or digit. Mapping gives the units from the start of the first word
// to the end of the last; unmapping counts the words that end up to the
// range start and inside the range. Unmapping fails (nothing pending) when
// the range runs past the end; both fail when the iterator cannot be made.
ZN_API bool ZnStringMapTrueWordIndices(ZnStringRef string, ZnLocaleRef locale, ZnRange range, ZnRange* r_range);
ZN_API bool ZnStringUnmapTrueWordIndices(ZnStringRef string, ZnLocaleRef locale, ZnRange range, ZnRange* r_range);

// Sentences, by the locale's sentence boundaries; as for true words.
ZN_API bool ZnStringMapSentenceIndices(ZnStringRef string, ZnLocaleRef locale, ZnRange range, ZnRange* r_range);
ZN_API bool ZnStringUnmapSentenceIndices(ZnStringRef string, ZnLocaleRef locale, ZnRange range, ZnRange* r_range);

// True when a character boundary lies before the unit at the index (always
// at 0 and at or past the end).
ZN_API bool ZnStringIsGraphemeClusterBoundary(ZnStringRef string, uint32_t index);

// True for a code point with the Alphabetic property or of category Nd.
ZN_API bool ZnStringCodepointIsWordPart(ZnCodepoint codepoint);

// True when the text's first strong directional character is not
// right-to-left.
ZN_API bool ZnStringResolvesLeftToRight(ZnStringRef string);
