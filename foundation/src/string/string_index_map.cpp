// Mapping ranges between code units and code points, characters, true words
// and sentences. The property scan decides first whether the text needs
// walking at all: trivial text (every unit a character) and basic text
// (every unit a code point) map by identity.
#include "foundation/string_index_map.h"

#include "foundation/bidi.h"
#include "foundation/locale.h"
#include "foundation/string.h"
#include "foundation/unicode.h"
#include "string_private.h"

namespace {

// Chunk types that an index kind resolves to.
constexpr uint32_t kResolvedGrapheme = 7;
constexpr uint32_t kResolvedCodepoint = 8;
constexpr uint32_t kResolvedCodeunit = 9;

bool IsHigh(ZnChar unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(ZnChar unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point at u of UTF-16 text and the units it takes.
ZnCodepoint CodepointAt(const ZnChar* chars, uint32_t length, uint32_t u, uint32_t* r_units) {
  // A pair counts as one code point only when both halves are there. A lone half, or a high one in
  // the last unit, comes back as itself with one unit, so walks move on over malformed text. The
  // units D83D DE00 give U+1F600 and 2.
  if (IsHigh(chars[u]) && u + 1 < length && IsLow(chars[u + 1])) {
    *r_units = 2;
    return ZnStringSurrogatesToCodepoint(chars[u], chars[u + 1]);
  }
  *r_units = 1;
  return chars[u];
}

// The code point that ends just before u (u > 0).
ZnCodepoint CodepointBefore(const ZnChar* chars, uint32_t u) {
  // The u >= 2 test keeps the look two units back inside the text when u is 1.
  if (u >= 2 && IsHigh(chars[u - 2]) && IsLow(chars[u - 1]))
    return ZnStringSurrogatesToCodepoint(chars[u - 2], chars[u - 1]);
  return chars[u - 1];
}

// The next character boundary after u (u below the length) of UTF-16 text;
// the length when there is none before the end.
uint32_t NextBoundary(const ZnChar* chars, uint32_t length, uint32_t u) {
  // Walks by whole code points and tests each neighbouring pair for a break, so a surrogate pair
  // is never split. For "e", U+0301, "x" from 0, there is no break before the accent and one
  // before "x", so the result is 2. Reading the unit at u comes first, which is why u must be
  // below the length.
  uint32_t units;
  ZnCodepoint left = CodepointAt(chars, length, u, &units);
  uint32_t position = u + units;
  while (position < length) {
    ZnCodepoint right = CodepointAt(chars, length, position, &units);
    if (ZnUnicodeIsGraphemeBreak(left, right)) return position;
    left = right;
    position += units;
  }
  return length;
}

// The end of a range in 64 bits, so that start + count never wraps.
uint64_t RangeEnd(ZnRange range) { return static_cast<uint64_t>(range.start) + range.count; }

// The identity mapping still clamps: with 5 units, {3, 10} becomes {3, 2} and {9, 1} becomes {5,
// 0}.
void Identity(ZnStringRef string, ZnRange range, ZnRange* r_range) {
  ZnStringClampRange(ZnStringGetLength(string), range.start, range.count, &r_range->start, &r_range->count);
}

// ICU counts with signed 32-bit values; larger counts reach past any text.
int32_t ToIcuCount(uint32_t n) { return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n); }

// The index kind's chunk type (0 code unit, 1 code point, else character),
// then the type that the text needs: characters of trivial text and code
// points of basic text are code units.
uint32_t ResolveIndexKind(ZnStringRef string, uint32_t kind) {
  uint32_t type = kind == kZnStringIndexKindCodeunit    ? kResolvedCodeunit
                  : kind == kZnStringIndexKindCodepoint ? kResolvedCodepoint
                                                        : kResolvedGrapheme;
  // Text that is basic but not trivial keeps the character type: its code points are single units,
  // yet a character may still span several of them.
  if (type == kResolvedGrapheme && ZnStringIsTrivial(string)) type = kResolvedCodeunit;
  if (type == kResolvedCodepoint && ZnStringIsBasic(string)) type = kResolvedCodeunit;
  return type;
}

// Steps by two units after a code point above 0xFFFF, so the low half is not examined by itself.
// An empty segment holds no word part.
bool HoldsWordPart(ZnStringRef string, uint32_t start, uint32_t end) {
  for (uint32_t i = start; i < end;) {
    ZnCodepoint cp = ZnStringGetCodepointAtIndex(string, i);
    if (ZnStringCodepointIsWordPart(cp)) return true;
    i += cp > 0xFFFF ? 2 : 1;
  }
  return false;
}

// A handle on the locale's iterator of the kind, bound to the string.
bool BindIterator(ZnStringRef string, ZnLocaleRef locale, uint32_t kind, ZnBreakIteratorRef* r_handle) {
  // On success the caller owns the handle and must release it on every way out. On failure nothing
  // is left to release and r_handle is not written.
  ZnBreakIteratorRef handle;
  if (!ZnLocaleBreakIteratorCreate(locale, kind, &handle)) return false;
  if (!ZnBreakIteratorSetText(handle, string)) {
    ZnBreakIteratorRelease(handle);
    return false;
  }
  *r_handle = handle;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Code points.

bool ZnStringMapCodepointIndices(ZnStringRef string, ZnRange range, ZnRange* r_range) {
  if (ZnStringIsBasic(string)) {
    Identity(string, range, r_range);
    return true;
  }
  // The text of an indirect cell lives in its target, so chars and length are read from the
  // resolved cell.
  ZnStringCell* cell = ZnStringResolved(string);
  const ZnChar* chars = cell->chars;
  uint32_t length = cell->length;
  uint32_t u = 0;
  uint32_t units;
  // 64 bits wide because it is compared with the range end below, which can exceed 32 bits.
  uint64_t k = 0;
  while (k < range.start && u < length) {
    CodepointAt(chars, length, u, &units);
    u += units;
    ++k;
  }
  // A start at or past the last code point, or an empty text, gives an empty range at the end of
  // the text.
  if (u >= length) {
    *r_range = {length, 0};
    return true;
  }
  uint32_t first = u;
  uint64_t end = RangeEnd(range);
  // k goes on from range.start, so this takes count code points or stops at the end of the text.
  // For the units "a", D83D, DE00, "b", the range {1, 1} starts at unit 1 and ends at 3, giving
  // {1, 2}.
  while (k < end && u < length) {
    CodepointAt(chars, length, u, &units);
    u += units;
    ++k;
  }
  *r_range = {first, u - first};
  return true;
}

// A code point is counted by where it starts. In "a", D83D, DE00, "b", units {1, 2} give {1, 1},
// while {2, 1}, which begins inside the pair, gives {2, 0} because the pair started earlier.
bool ZnStringUnmapCodepointIndices(ZnStringRef string, ZnRange range, ZnRange* r_range) {
  if (ZnStringIsBasic(string)) {
    Identity(string, range, r_range);
    return true;
  }
  ZnStringCell* cell = ZnStringResolved(string);
  const ZnChar* chars = cell->chars;
  uint32_t length = cell->length;
  uint64_t end = RangeEnd(range);
  // On this path a range that ends past the text fails and leaves r_range unwritten; basic text is
  // clamped above instead. The 64-bit end keeps a huge count from wrapping round to a small one
  // that would pass.
  if (end > length) return false;
  uint32_t before = 0;
  uint32_t inside = 0;
  uint32_t units;
  for (uint32_t u = 0; u < end; u += units) {
    CodepointAt(chars, length, u, &units);
    if (u < range.start)
      ++before;
    else
      ++inside;
  }
  *r_range = {before, inside};
  return true;
}

// ---------------------------------------------------------------------------
// Characters.

bool ZnStringMapGraphemeIndices(ZnStringRef string, ZnRange range, ZnRange* r_range) {
  if (ZnStringIsTrivial(string)) {
    Identity(string, range, r_range);
    return true;
  }
  ZnStringCell* cell = ZnStringResolved(string);
  const ZnChar* chars = cell->chars;
  uint32_t length = cell->length;
  uint32_t first = 0;
  for (uint32_t k = 0; k < range.start; ++k) {
    // The first test guards the precondition of NextBoundary, which reads the unit it is given.
    // Reaching the end while still skipping means that the text has too few characters.
    if (first >= length || (first = NextBoundary(chars, length, first)) >= length) {
      *r_range = {length, 0};
      return true;
    }
  }
  // Only an empty text with a start of 0 gets here, since the loop above leaves first below the
  // length.
  if (first >= length) {
    *r_range = {length, 0};
    return true;
  }
  uint32_t last = first;
  for (uint32_t k = 0; k < range.count; ++k) {
    last = NextBoundary(chars, length, last);
    // Stops a count that is larger than the text, and keeps NextBoundary from being called at the
    // length.
    if (last >= length) break;
  }
  *r_range = {first, last - first};
  return true;
}

// The range is clamped before either path, so one past the end is shortened rather than refused.
// This also keeps both walks below the length, as NextBoundary needs.
bool ZnStringUnmapGraphemeIndices(ZnStringRef string, ZnRange range, ZnRange* r_range) {
  ZnRange clamped;
  Identity(string, range, &clamped);
  if (ZnStringIsTrivial(string)) {
    *r_range = clamped;
    return true;
  }
  ZnStringCell* cell = ZnStringResolved(string);
  const ZnChar* chars = cell->chars;
  uint32_t length = cell->length;
  uint32_t end = clamped.start + clamped.count;
  // Characters that start before the range, then those that start inside.
  uint32_t position = 0;
  uint32_t before = 0;
  // The walk may overshoot a start that lies inside a character, which then counts as before the
  // range. For "e", U+0301, "x", units {1, 1} move position to 2, so the second loop does not run
  // and the result is {1, 0}.
  while (position < clamped.start) {
    position = NextBoundary(chars, length, position);
    ++before;
  }
  uint32_t inside = 0;
  while (position < end) {
    position = NextBoundary(chars, length, position);
    ++inside;
  }
  *r_range = {before, inside};
  return true;
}

// Uses the same test of neighbouring code points as NextBoundary, so both agree on where
// characters end. Both ends of the text, and any index past it, count as boundaries.
bool ZnStringIsGraphemeClusterBoundary(ZnStringRef string, uint32_t index) {
  if (index == 0 || index >= ZnStringGetLength(string) || ZnStringIsTrivial(string)) return true;
  // Has to come before the decoding below, which at the middle of a pair would take the low half
  // for a code point of its own.
  if (ZnStringIsValidSurrogatePair(string, index - 1)) return false;
  ZnStringCell* cell = ZnStringResolved(string);
  uint32_t units;
  ZnCodepoint right = CodepointAt(cell->chars, cell->length, index, &units);
  return ZnUnicodeIsGraphemeBreak(CodepointBefore(cell->chars, index), right);
}

// ---------------------------------------------------------------------------
// By index kind.

bool ZnStringMapIndices(ZnStringRef string, uint32_t kind, ZnRange range, ZnRange* r_range) {
  switch (ResolveIndexKind(string, kind)) {
    case kResolvedCodeunit:
      Identity(string, range, r_range);
      return true;
    case kResolvedCodepoint:
      return ZnStringMapCodepointIndices(string, range, r_range);
    case kResolvedGrapheme:
      return ZnStringMapGraphemeIndices(string, range, r_range);
    default:
      return false;
  }
}

// A range past the end fails for the code point kind on text that is not basic; the other cases
// clamp it.
bool ZnStringUnmapIndices(ZnStringRef string, uint32_t kind, ZnRange range, ZnRange* r_range) {
  switch (ResolveIndexKind(string, kind)) {
    case kResolvedCodeunit:
      Identity(string, range, r_range);
      return true;
    case kResolvedCodepoint:
      return ZnStringUnmapCodepointIndices(string, range, r_range);
    case kResolvedGrapheme:
      return ZnStringUnmapGraphemeIndices(string, range, r_range);
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// True words and sentences.

bool ZnStringMapTrueWordIndices(ZnStringRef string, ZnLocaleRef locale, ZnRange range, ZnRange* r_range) {
  ZnBreakIteratorRef handle;
  if (!BindIterator(string, locale, kZnBreakIteratorKindWord, &handle)) return false;
  uint32_t length = ZnStringGetLength(string);
  ZnRange word = {0, 0};
  bool found = ZnBreakIteratorNextTrueWord(string, handle, &word);
  // The call above already fetched word 0, so range.start further steps reach the first word
  // wanted.
  for (uint32_t k = 0; found && k < range.start; ++k) found = ZnBreakIteratorNextTrueWord(string, handle, &word);
  if (!found) {
    ZnBreakIteratorRelease(handle);
    *r_range = {length, 0};
    return true;
  }
  uint32_t first = word.start;
  // A count of 0 gives an empty range at the start of the word, not at the end of the text.
  uint32_t last = range.count == 0 ? first : word.start + word.count;
  for (uint32_t k = 1; k < range.count; ++k) {
    // With fewer words than asked for, the range ends with the last word found, leaving out what
    // follows it.
    if (!ZnBreakIteratorNextTrueWord(string, handle, &word)) break;
    last = word.start + word.count;
  }
  ZnBreakIteratorRelease(handle);
  *r_range = {first, last - first};
  return true;
}

bool ZnStringUnmapTrueWordIndices(ZnStringRef string, ZnLocaleRef locale, ZnRange range, ZnRange* r_range) {
  uint64_t end = RangeEnd(range);
  if (end > ZnStringGetLength(string)) return false;
  ZnBreakIteratorRef handle;
  if (!BindIterator(string, locale, kZnBreakIteratorKindWord, &handle)) return false;
  // Every boundary up to the range end closes a segment; a segment holding
  // a letter or digit is a word.
  uint32_t before = 0;
  uint32_t inside = 0;
  uint32_t previous = 0;
  for (int32_t boundary = ZnBreakIteratorFollowing(handle, 0);
       boundary != kZnBreakIteratorDone && static_cast<uint32_t>(boundary) <= end;
       boundary = ZnBreakIteratorNext(handle)) {
    uint32_t position = static_cast<uint32_t>(boundary);
    if (HoldsWordPart(string, previous, position)) {
      // Words are counted by where they end, unlike characters, which are counted by where they
      // start. A word cut by the range start is inside, and one that runs past the range end is
      // not counted. With boundaries 3, 4 and 7 in "one two", units {4, 3} give {1, 1}.
      if (position <= range.start)
        ++before;
      else
        ++inside;
    }
    // Moves on past segments without a word too, so the next segment is tested by itself.
    previous = position;
  }
  ZnBreakIteratorRelease(handle);
  *r_range = {before, inside};
  return true;
}

bool ZnStringMapSentenceIndices(ZnStringRef string, ZnLocaleRef locale, ZnRange range, ZnRange* r_range) {
  ZnBreakIteratorRef handle;
  if (!BindIterator(string, locale, kZnBreakIteratorKindSentence, &handle)) return false;
  uint32_t length = ZnStringGetLength(string);
  // Binding leaves the iterator at the first boundary.
  int32_t first = ZnBreakIteratorAdvance(handle, ToIcuCount(range.start));
  // There are fewer boundaries than range.start asks for, so the result is empty at the end of the
  // text.
  if (first == kZnBreakIteratorDone) {
    ZnBreakIteratorRelease(handle);
    *r_range = {length, 0};
    return true;
  }
  // Goes on from the boundary just reached, so the count is relative to the first sentence and the
  // order of the two calls matters.
  int32_t last = ZnBreakIteratorAdvance(handle, ToIcuCount(range.count));
  ZnBreakIteratorRelease(handle);
  // Running out of boundaries means that the count reaches past the last sentence, so the range
  // extends to the end of the text.
  uint32_t end = last == kZnBreakIteratorDone ? length : static_cast<uint32_t>(last);
  *r_range = {static_cast<uint32_t>(first), end - static_cast<uint32_t>(first)};
  return true;
}

bool ZnStringUnmapSentenceIndices(ZnStringRef string, ZnLocaleRef locale, ZnRange range, ZnRange* r_range) {
  uint64_t end = RangeEnd(range);
  if (end > ZnStringGetLength(string)) return false;
  ZnBreakIteratorRef handle;
  if (!BindIterator(string, locale, kZnBreakIteratorKindSentence, &handle)) return false;
  uint32_t before = 0;
  uint32_t inside = 0;
  for (int32_t boundary = ZnBreakIteratorFollowing(handle, 0);
       boundary != kZnBreakIteratorDone && static_cast<uint32_t>(boundary) <= end;
       boundary = ZnBreakIteratorNext(handle)) {
    // Each boundary closes one sentence, with no test of its content. With boundaries at 5 and 9,
    // units {5, 4} give {1, 1}; units {5, 3} give {1, 0}, since the second sentence ends past the
    // range.
    if (static_cast<uint32_t>(boundary) <= range.start)
      ++before;
    else
      ++inside;
  }
  ZnBreakIteratorRelease(handle);
  *r_range = {before, inside};
  return true;
}

// ---------------------------------------------------------------------------
// Text properties.

bool ZnStringCodepointIsWordPart(ZnCodepoint codepoint) {
  return ZnUnicodeIsAlphabetic(codepoint) || ZnUnicodeIsDigit(codepoint);
}

bool ZnStringResolvesLeftToRight(ZnStringRef string) {
  // Text that can be native is answered here without looking for a strong right-to-left character.
  if (ZnStringCanBeNative(string)) return true;
  return !ZnStringIsFirstStrongRightToLeft(string, 0);
}
