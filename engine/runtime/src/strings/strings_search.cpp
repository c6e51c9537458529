// Contains, begins with, ends with, is among and the offset functions.
#include "runtime/strings_search.h"

#include "engine/exec_context.h"
#include "foundation/chunk.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "script/text_chunks.h"

namespace {

// Answers whether a needle stands in a text, and where. Contains, begins with and ends with search
// code units and then accept only matches that end on character boundaries. Is among and most
// offsets make a chunk iterator for one query, ask it and delete it; the chunk type is a template
// argument, so the public functions only choose an instance. The byte forms work on data and use
// no context. Offsets count from 1, and 0 means not found. If an iterator cannot be made, the
// context is failed and the result is left unwritten.
bool WholeMatches(const ZnExecContext& context) { return (context.flags & kZnExecFlagWholeMatches) != 0; }

// UTF-16 stores a code point above U+FFFF as a high unit followed by a low one: U+1F600 is D83D
// DE00.
bool IsHighSurrogate(ZnChar unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(ZnChar unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Whether a character (grapheme cluster) boundary lies before the unit at
// the position: the ends of the text always, no place inside a surrogate
// pair, and elsewhere where the two code points around it break.
bool IsCharacterBoundary(ZnStringRef text, uint32_t position) {
  uint32_t length = ZnStringGetLength(text);
  // In a trivial string each unit is taken as a character of its own, so every place is a
  // boundary. The test against the length also keeps the reads below inside the text.
  if (position == 0 || position >= length || ZnStringIsTrivial(text)) return true;
  ZnChar before = ZnStringGetCharAtIndex(text, position - 1);
  ZnChar at = ZnStringGetCharAtIndex(text, position);
  if (IsHighSurrogate(before) && IsLowSurrogate(at)) return false;
  ZnCodepoint left = before;
  // A low surrogate before the position is the second half of a code point that starts two units
  // back, so the whole pair is read; a lone one is judged as it stands. The check for 2 keeps the
  // subtraction from wrapping.
  if (IsLowSurrogate(before) && position >= 2 && ZnStringIsValidSurrogatePair(text, position - 2))
    left = ZnStringGetCodepointAtIndex(text, position - 2);
  // In "e" followed by the combining acute U+0301 there is no break at position 1, so the two
  // units count as one character.
  return ZnUnicodeIsGraphemeBreak(left, ZnStringGetCodepointAtIndex(text, position));
}

// Finds the needle as code units, then checks that the match does not cut a character at either
// end. If the find reports the plain "e" at the start of "e" plus U+0301, its end at 1 is no
// boundary and the search goes on. An empty needle is never held.
bool HoldsAsCharacters(ZnStringRef text, ZnStringRef needle, uint32_t options) {
  if (ZnStringIsEmpty(needle)) return false;
  if (ZnStringIsTrivial(text)) return ZnStringContains(text, needle, options);
  uint32_t length = ZnStringGetLength(text);
  uint32_t from = 0;
  ZnRange found;
  while (from < length && ZnStringFind(text, ZnRange{from, length - from}, needle, options, &found)) {
    // The end comes from the length that was matched, not from the needle's, so it holds even if
    // the string options let a stretch of another length match.
    if (IsCharacterBoundary(text, found.start) && IsCharacterBoundary(text, found.start + found.count))
      return true;
    // Moves one unit past the start rather than past the whole match, so an overlapping occurrence
    // is still tried, and the loop always advances.
    from = found.start + 1;
  }
  return false;
}

// Whether a chunk of the type equals the needle.
bool IsAmongChunks(ZnExecContext& context, uint32_t type, ZnStringRef needle, ZnStringRef text, bool* r_found) {
  // The iterator belongs to this function and lives for one query.
  ZnTextChunkIterator* iterator = ZnTextChunkIteratorCreate(context, text, type);
  if (iterator == nullptr) {
    // The false return says that there is no answer, which is not the same as not found; *r_found
    // is left alone.
    ZnRuntimeFail(context);
    return false;
  }
  *r_found = iterator->IsAmong(needle);
  delete iterator;
  return true;
}

// One body serves both forms: with kAmong false, a needle that was not found gives false == false,
// so true. When the lookup itself fails, neither form writes a result.
template <uint32_t kType, bool kAmong>
void IsAmong(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result) {
  bool found = false;
  if (IsAmongChunks(context, kType, needle, text, &found)) *r_result = found == kAmong;
}

// The length is tested first so that an empty needle occurs in no data, whatever the search would
// say of it.
bool BytesOccur(ZnDataRef needle, ZnDataRef data) {
  return ZnDataGetLength(needle) != 0 && ZnDataContains(data, needle);
}

// The offset by the chunk iterator of the type (lines and items by their
// delimiters): an empty needle has no occurrence in a line or an item.
template <uint32_t kType>
void ChunkOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip, uint32_t* r_result) {
  // The type is fixed for each instance, so the first part is settled at compile time. For the
  // other types an empty needle goes on to the iterator.
  if ((kType == kZnChunkTypeLine || kType == kZnChunkTypeItem) && ZnStringIsEmpty(needle)) {
    *r_result = 0;
    return;
  }
  // The iterator does the skipping and counting; this function only passes it the skip and the
  // context's choice between whole chunks and parts of them.
  ZnTextChunkIterator* iterator = ZnTextChunkIteratorCreate(context, text, kType);
  if (iterator == nullptr) {
    ZnRuntimeFail(context);
    return;
  }
  *r_result = iterator->ChunkOffset(needle, skip, nullptr, WholeMatches(context));
  delete iterator;
}

}  // namespace

// ---- Contains, begins with, ends with ---------------------------------------------

void ZnStringsEvalContains(ZnExecContext& context, ZnStringRef text, ZnStringRef needle, bool* r_result) {
  *r_result = HoldsAsCharacters(text, needle, context.string_options);
}

// As an empty needle is never held, this is true for it, even when the text is empty too.
void ZnStringsEvalDoesNotContain(ZnExecContext& context, ZnStringRef text, ZnStringRef needle, bool* r_result) {
  *r_result = !HoldsAsCharacters(text, needle, context.string_options);
}

// The function reports in matched how many units of the text the prefix covered, and a boundary
// must lie there: "e" plus U+0301 does not begin with a plain "e" that covers one unit.
void ZnStringsEvalBeginsWith(ZnExecContext& context, ZnStringRef text, ZnStringRef prefix, bool* r_result) {
  uint32_t matched = 0;
  *r_result = ZnStringBeginsWith(text, prefix, context.string_options, &matched) &&
              IsCharacterBoundary(text, matched);
}

// The match is measured back from the end. In "xe" plus U+0301, three units long, a suffix of just
// the accent covers one, so position 2 is tested and refused, as it lies inside a character.
void ZnStringsEvalEndsWith(ZnExecContext& context, ZnStringRef text, ZnStringRef suffix, bool* r_result) {
  uint32_t matched = 0;
  *r_result = ZnStringEndsWith(text, suffix, context.string_options, &matched) &&
              IsCharacterBoundary(text, ZnStringGetLength(text) - matched);
}

// ---- Is among ------------------------------------------------------------------------

void ZnStringsEvalIsAmongTheLinesOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result) {
  IsAmong<kZnChunkTypeLine, true>(context, needle, text, r_result);
}
// This is a separate instance rather than a negated call to the positive form, so a failed
// iterator is not turned into true.
void ZnStringsEvalIsNotAmongTheLinesOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                       bool* r_result) {
  IsAmong<kZnChunkTypeLine, false>(context, needle, text, r_result);
}
void ZnStringsEvalIsAmongTheParagraphsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                         bool* r_result) {
  IsAmong<kZnChunkTypeParagraph, true>(context, needle, text, r_result);
}
void ZnStringsEvalIsNotAmongTheParagraphsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                            bool* r_result) {
  IsAmong<kZnChunkTypeParagraph, false>(context, needle, text, r_result);
}
void ZnStringsEvalIsAmongTheSentencesOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                        bool* r_result) {
  IsAmong<kZnChunkTypeSentence, true>(context, needle, text, r_result);
}
void ZnStringsEvalIsNotAmongTheSentencesOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                           bool* r_result) {
  IsAmong<kZnChunkTypeSentence, false>(context, needle, text, r_result);
}
void ZnStringsEvalIsAmongTheItemsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result) {
  IsAmong<kZnChunkTypeItem, true>(context, needle, text, r_result);
}
void ZnStringsEvalIsNotAmongTheItemsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                       bool* r_result) {
  IsAmong<kZnChunkTypeItem, false>(context, needle, text, r_result);
}
void ZnStringsEvalIsAmongTheWordsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result) {
  IsAmong<kZnChunkTypeWord, true>(context, needle, text, r_result);
}
void ZnStringsEvalIsNotAmongTheWordsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                       bool* r_result) {
  IsAmong<kZnChunkTypeWord, false>(context, needle, text, r_result);
}
// True words have a chunk type apart from words, so the two forms can differ on the same text.
void ZnStringsEvalIsAmongTheTrueWordsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                        bool* r_result) {
  IsAmong<kZnChunkTypeTrueWord, true>(context, needle, text, r_result);
}
void ZnStringsEvalIsNotAmongTheTrueWordsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                           bool* r_result) {
  IsAmong<kZnChunkTypeTrueWord, false>(context, needle, text, r_result);
}
void ZnStringsEvalIsAmongTheTokensOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result) {
  IsAmong<kZnChunkTypeToken, true>(context, needle, text, r_result);
}
void ZnStringsEvalIsNotAmongTheTokensOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                        bool* r_result) {
  IsAmong<kZnChunkTypeToken, false>(context, needle, text, r_result);
}
// Goes through the chunk iterator like the other kinds, not through the boundary checks that
// contains uses.
void ZnStringsEvalIsAmongTheCharsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result) {
  IsAmong<kZnChunkTypeChar, true>(context, needle, text, r_result);
}
void ZnStringsEvalIsNotAmongTheCharsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                       bool* r_result) {
  IsAmong<kZnChunkTypeChar, false>(context, needle, text, r_result);
}
void ZnStringsEvalIsAmongTheCodepointsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                         bool* r_result) {
  IsAmong<kZnChunkTypeCodepoint, true>(context, needle, text, r_result);
}
void ZnStringsEvalIsNotAmongTheCodepointsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                            bool* r_result) {
  IsAmong<kZnChunkTypeCodepoint, false>(context, needle, text, r_result);
}
void ZnStringsEvalIsAmongTheCodeunitsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                        bool* r_result) {
  IsAmong<kZnChunkTypeCodeunit, true>(context, needle, text, r_result);
}
void ZnStringsEvalIsNotAmongTheCodeunitsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                           bool* r_result) {
  IsAmong<kZnChunkTypeCodeunit, false>(context, needle, text, r_result);
}

// Bytes have no chunk iterator: the needle is looked for as a run of bytes, which may be longer
// than one. The string options play no part and nothing here can fail, so the context is unnamed.
void ZnStringsEvalIsAmongTheBytesOf(ZnExecContext&, ZnDataRef needle, ZnDataRef data, bool* r_result) {
  *r_result = BytesOccur(needle, data);
}
// An empty needle gives true here, since it is taken to occur in no data.
void ZnStringsEvalIsNotAmongTheBytesOf(ZnExecContext&, ZnDataRef needle, ZnDataRef data, bool* r_result) {
  *r_result = !BytesOccur(needle, data);
}

// ---- Offsets ---------------------------------------------------------------------------

void ZnStringsEvalLineOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                             uint32_t* r_result) {
  // An empty needle gives 0 without an iterator being made.
  ChunkOffset<kZnChunkTypeLine>(context, needle, text, skip, r_result);
}
void ZnStringsEvalParagraphOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                                  uint32_t* r_result) {
  // Unlike the line and item forms, this one passes an empty needle to the iterator.
  ChunkOffset<kZnChunkTypeParagraph>(context, needle, text, skip, r_result);
}
void ZnStringsEvalSentenceOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                                 uint32_t* r_result) {
  ChunkOffset<kZnChunkTypeSentence>(context, needle, text, skip, r_result);
}
void ZnStringsEvalItemOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                             uint32_t* r_result) {
  // Shares the early 0 for an empty needle with the line form.
  ChunkOffset<kZnChunkTypeItem>(context, needle, text, skip, r_result);
}
void ZnStringsEvalWordOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                             uint32_t* r_result) {
  ChunkOffset<kZnChunkTypeWord>(context, needle, text, skip, r_result);
}
void ZnStringsEvalTrueWordOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                                 uint32_t* r_result) {
  ChunkOffset<kZnChunkTypeTrueWord>(context, needle, text, skip, r_result);
}
void ZnStringsEvalTokenOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                              uint32_t* r_result) {
  ChunkOffset<kZnChunkTypeToken>(context, needle, text, skip, r_result);
}
void ZnStringsEvalCodepointOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                                  uint32_t* r_result) {
  ChunkOffset<kZnChunkTypeCodepoint>(context, needle, text, skip, r_result);
}
void ZnStringsEvalCodeunitOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                                 uint32_t* r_result) {
  ChunkOffset<kZnChunkTypeCodeunit>(context, needle, text, skip, r_result);
}

// The character form works without an iterator. It turns the skip into a code unit position,
// searches from there and counts the characters up to the match, so the result is relative to the
// skip: "l" in "hello" gives 3 with no skip, and 1 with a skip of 3, where the search starts on
// the second "l".
void ZnStringsEvalOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                         uint32_t* r_result) {
  *r_result = 0;
  uint32_t length = ZnStringGetLength(text);
  // The result is already 0, so each early return below means not found.
  if (ZnStringIsEmpty(needle)) return;
  // The skipped characters as code units.
  uint32_t from = 0;
  // With one unit to a character the skip is itself the index; a skip that covers the whole text
  // leaves nothing to search.
  if (ZnStringIsTrivial(text)) {
    if (skip >= length) return;
    from = skip;
  } else {
    // Other text has to be walked one character at a time, at a cost that grows with the skip. The
    // check stops a skip larger than the text.
    for (uint32_t i = 0; i < skip; ++i) {
      if (from >= length) return;
      from = ZnChunkNextGraphemeBoundary(text, from);
    }
  }
  ZnRange found;
  // A skip of exactly all the characters ends the walk with from at the length, which is caught
  // here before an empty range is searched.
  if (from >= length || !ZnStringFind(text, ZnRange{from, length - from}, needle, context.string_options, &found))
    return;
  *r_result = ZnChunkCountGraphemes(text, from, found.start - from) + 1;
}

// Testing the skip first keeps length - skip from wrapping below zero. The found index counts from
// 0, so 1 is added, which leaves 0 free to mean not found.
void ZnStringsEvalByteOffset(ZnExecContext&, ZnDataRef needle, ZnDataRef data, uint32_t skip, uint32_t* r_result) {
  uint32_t length = ZnDataGetLength(data);
  uint32_t offset = 0;
  *r_result = skip < length && ZnDataFirstIndexOf(data, needle, skip, length - skip, &offset) ? offset + 1 : 0;
}
