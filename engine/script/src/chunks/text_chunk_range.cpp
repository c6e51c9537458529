// Text chunk ranges: the extents of ordinals and positions, the search
// that finds where chunks of each type lie inside a region of a text, the
// marks that narrow a region level by level, padding with delimiters,
// counting and copying.
#include <cstdio>
#include <cstring>
#include <new>

#include "chunks/chunk_cursor.h"
#include "engine/exec_context.h"
#include "engine/random_math.h"
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/script_cursor.h"
#include "script/text_chunks.h"

namespace {

constexpr ZnChar kLineFeed = 0x000A;
constexpr ZnCodepoint kParagraphSeparator = 0x2029;

bool IsData(ZnValueRef value) { return value != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeData; }

uint32_t LengthOf(ZnValueRef text) {
  if (text == nullptr) return 0;
  return IsData(text) ? ZnDataGetLength(static_cast<ZnDataRef>(text))
                      : ZnStringGetLength(static_cast<ZnStringRef>(text));
}

uint32_t Clamp(uint64_t value, uint32_t limit) { return value < limit ? static_cast<uint32_t>(value) : limit; }

// A memory failure inside a search: the pending error becomes a failed
// status.
bool Failed(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
  return false;
}

ZnStringRef DelimiterOf(const ZnExecContext& context, uint32_t type) {
  return type == kZnChunkTypeItem ? context.GetItemDelimiter() : context.GetLineDelimiter();
}

bool IsBlank(ZnStringRef text, uint32_t index) { return ZnUnicodeIsWhitespace(ZnStringGetCharAtIndex(text, index)); }

// The region [start, end) of the text as a string of its own: the text
// itself when the region covers it (a new reference either way).
bool RegionText(ZnStringRef text, uint32_t start, uint32_t end, ZnStringRef* r_region) {
  if (start == 0 && end == ZnStringGetLength(text)) {
    *r_region = static_cast<ZnStringRef>(ZnValueRetainInline(text));
    return true;
  }
  return ZnStringCopySubstring(text, start, end - start, r_region);
}

// The offset of the current token's text (inside the quotes of a string).
uint32_t TokenTextStart(const ZnScriptCursor& cursor) {
  return cursor.TokenStart() + (cursor.TokenType() == kZnTokenQuoted ? 1 : 0);
}

// What each search produces.
struct Found {
  uint32_t first = 0;
  uint32_t last = 0;
  uint32_t missing = 0;
};

// Whether skip delimiters lie inside [p, e) when the region found for them
// starts at e: the text may end with a delimiter, or lack some (counted
// into *r_missing).
void CountMissing(ZnStringRef text, uint32_t p, uint32_t e, ZnStringRef delimiter, uint32_t option, uint32_t skip,
                  uint32_t* r_missing) {
  uint32_t found = p < e ? ZnStringCount(text, ZnRange{p, e - p}, delimiter, option) : 0;
  *r_missing = found < skip ? skip - found : 0;
}

// The region of take chunks after skip delimiters in [p, e), as
// ZnStringForwardDelimitedRegion finds it. The delimiters are found one
// after the other without overlaps, so the walk may go on from the start of
// a chunk before the wanted one that the text's cursor remembers: reading
// chunk i + 1 after chunk i looks at chunk i alone.
void ForwardDelimitedRegion(ZnStringRef text, uint32_t type, uint32_t p, uint32_t e, ZnStringRef delimiter,
                            uint32_t option, uint32_t skip, uint32_t take, ZnRange* r_region) {
  if (skip == 0 || take == 0 || delimiter == nullptr || ZnStringGetLength(delimiter) == 0) {
    ZnStringForwardDelimitedRegion(text, ZnRange{p, e - p}, delimiter, skip, take, option, r_region);
    return;
  }
  const ZnChunkCursorKey key{text, type, delimiter, option, p, e};
  uint32_t skipped = 0;
  uint32_t from = p;
  ZnChunkCursorFind(key, skip, &skipped, &from);
  ZnStringForwardDelimitedRegion(text, ZnRange{from, e - from}, delimiter, skip - skipped, take, option, r_region);
  // The wanted chunk starts where the region found does (at e when there
  // are fewer chunks, which is not remembered).
  if (r_region->start < e) ZnChunkCursorRemember(key, skip, r_region->start);
}

// The region of count chunks after skip delimiters, found in one pass over
// the text.
void FindDelimitedRegion(ZnStringRef text, uint32_t type, uint32_t p, uint32_t e, ZnStringRef delimiter,
                         uint32_t option, uint32_t skip, uint32_t count, Found& r) {
  ZnRange region{e, 0};
  ForwardDelimitedRegion(text, type, p, e, delimiter, option, skip, count, &region);
  r.first = region.start;
  r.last = region.start + region.count;
  if (skip > 0 && r.first >= e) {
    CountMissing(text, p, e, delimiter, option, skip, &r.missing);
    if (r.missing > 0) r.first = r.last = e;
  }
}

// With include: the delimiter after the chunks, or for the last ones the
// delimiter before them, joins the range.
void TakeDelimiter(ZnStringRef text, uint32_t region_start, uint32_t e, ZnStringRef delimiter, uint32_t option,
                   Found& r) {
  ZnRange found;
  if (r.last < e) {
    if (ZnStringFind(text, ZnRange{r.last, e - r.last}, delimiter, option, &found) && found.start == r.last)
      r.last = found.start + found.count;
    return;
  }
  uint32_t before = 0;
  if (r.first > region_start && r.missing == 0 &&
      ZnStringLastIndexOfStringInRange(text, delimiter, ZnRange{region_start, r.first - region_start}, option,
                                       &before))
    r.first = before;
}

// Lines and items: chunks between occurrences of the delimiter.
void FindDelimited(const ZnExecContext& context, ZnStringRef text, uint32_t type, uint32_t region_start, uint32_t e,
                   ZnStringRef delimiter, uint32_t skip, uint32_t count, bool include, Found& r) {
  FindDelimitedRegion(text, type, region_start, e, delimiter, context.string_options, skip, count, r);
  if (include) TakeDelimiter(text, region_start, e, delimiter, context.string_options, r);
}

// Paragraphs: skipping counts line feeds only; a wanted paragraph ends at
// the nearer of a line feed and a paragraph separator.
void FindParagraphs(ZnStringRef text, uint32_t region_start, uint32_t e, uint32_t skip, uint32_t count,
                    bool include, Found& r) {
  FindDelimitedRegion(text, kZnChunkTypeParagraph, region_start, e, kZnLineEndString, kZnStringOptionExact, skip, 1,
                      r);
  const uint32_t p = r.first;
  r.last = e;
  // The next of each delimiter at or after the position, e when none; each
  // is searched again only once passed.
  uint32_t next_feed = 0;
  uint32_t next_separator = 0;
  bool feed_known = false;
  bool separator_known = false;
  for (uint32_t q = p, left = count; left > 0 && q < e;) {
    if (!feed_known || next_feed < q) {
      if (!ZnStringFirstIndexOfCharInRange(text, kLineFeed, ZnRange{q, e - q}, kZnStringOptionExact, &next_feed))
        next_feed = e;
      feed_known = true;
    }
    if (!separator_known || next_separator < q) {
      if (!ZnStringFirstIndexOfCharInRange(text, kParagraphSeparator, ZnRange{q, e - q}, kZnStringOptionExact,
                                           &next_separator))
        next_separator = e;
      separator_known = true;
    }
    uint32_t end = next_feed < next_separator ? next_feed : next_separator;
    if (end >= e) break;
    if (--left == 0) r.last = end;
    q = end + 1;
  }
  if (!include) return;
  if (r.last < e)
    r.last += 1;
  else if (r.first > region_start && r.missing == 0)
    r.first -= 1;
}

// Sentences and true words, by the locale's break iterators over the
// region.
bool FindMapped(ZnStringRef text, uint32_t region_start, uint32_t e, uint32_t type, uint32_t skip, uint32_t count,
                Found& r) {
  ZnStringRef region = nullptr;
  if (!RegionText(text, region_start, e, &region)) return false;
  ZnRange mapped{0, 0};
  bool made = type == kZnChunkTypeSentence
                  ? ZnStringMapSentenceIndices(region, kZnDefaultLocale, ZnRange{skip, count}, &mapped)
                  : ZnStringMapTrueWordIndices(region, kZnDefaultLocale, ZnRange{skip, count}, &mapped);
  ZnValueReleaseInline(region);
  if (!made) {
    // A locale without that iterator has no such chunks.
    if (ZnErrorIsPending()) return false;
    mapped = ZnRange{e - region_start, 0};
  }
  r.first = region_start + mapped.start;
  r.last = r.first + mapped.count;
  return true;
}

// Words: runs of non-blanks, or double-quoted strings, walked by the
// foundation's word iterator. A walk that starts where a word starts finds
// the same words from there on, so it may start at a word before the wanted
// one that the text's cursor remembers.
bool FindWords(ZnExecContext& context, ZnStringRef text, uint32_t region_start, uint32_t e, uint32_t skip,
               uint32_t count, bool include, Found& r) {
  const ZnChunkCursorKey key{text, kZnChunkTypeWord, context.GetLineDelimiter(), context.string_options, region_start,
                             e};
  uint32_t skipped = 0;
  uint32_t from = region_start;
  if (skip > 0) ZnChunkCursorFind(key, skip, &skipped, &from);
  ZnTextChunkIterator* words =
      ZnTextChunkIteratorCreateForRange(context, text, ZnRange{from, e - from}, kZnChunkTypeWord);
  if (words == nullptr) return false;
  r.first = e;
  r.last = e;
  bool reached = true;
  for (uint32_t i = skipped; reached && i < skip; ++i) reached = words->Next();
  if (reached && words->Next()) {
    ZnRange word = words->GetRange();
    r.first = word.start;
    r.last = count == 0 ? word.start : word.start + word.count;
    if (skip > 0) ZnChunkCursorRemember(key, skip, word.start);
    for (uint32_t k = 1; k < count && words->Next(); ++k) r.last = words->GetRange().start + words->GetRange().count;
  }
  delete words;
  if (include) {
    while (r.last < e && IsBlank(text, r.last)) ++r.last;
    if (r.last == e)
      while (r.first > region_start && IsBlank(text, r.first - 1)) --r.first;
  } else {
    while (r.last > r.first && IsBlank(text, r.last - 1)) --r.last;
  }
  return true;
}

// Tokens, read by the script lexer over the region with its parse errors
// suppressed; a lexical error ends the walk.
bool FindTokens(ZnStringRef text, uint32_t region_start, uint32_t e, uint32_t skip, uint32_t count, Found& r) {
  ZnStringRef region = nullptr;
  if (!RegionText(text, region_start, e, &region)) return false;
  r.first = e;
  r.last = e;
  {
    ZnScriptCursor cursor(region);
    uint32_t token_type = 0;
    ++Znerrorsuppression;
    auto next = [&] { return cursor.NextTokenAcrossLines(&token_type) == kZnParseNormal; };
    bool reached = next();
    for (uint32_t i = 0; reached && i < skip; ++i) reached = next();
    if (reached) {
      r.first = region_start + TokenTextStart(cursor);
      r.last = r.first + cursor.TokenLength();
      for (uint32_t k = 1; k < count && next(); ++k)
        r.last = region_start + TokenTextStart(cursor) + cursor.TokenLength();
    }
    --Znerrorsuppression;
  }
  ZnValueReleaseInline(region);
  ZnExecDropPendingError();
  return true;
}

// Characters (grapheme clusters) and code points: text in which every unit
// is one of them counts by units, other text is mapped over the region.
bool FindUnits(ZnStringRef text, uint32_t region_start, uint32_t e, uint32_t type, uint32_t skip, uint32_t count,
               Found& r) {
  uint32_t kind = type == kZnChunkTypeChar ? kZnTextChunkTypeCharacter : kZnTextChunkTypeCodepoint;
  if (ZnChunkAdjustTextChunkType(text, kind) == kZnTextChunkTypeCodeunit) {
    r.first = Clamp(static_cast<uint64_t>(region_start) + skip, e);
    r.last = Clamp(static_cast<uint64_t>(r.first) + count, e);
    return true;
  }
  ZnStringRef region = nullptr;
  if (!RegionText(text, region_start, e, &region)) return false;
  ZnRange mapped{0, 0};
  bool made = ZnStringMapIndices(
      region, type == kZnChunkTypeChar ? kZnStringIndexKindGrapheme : kZnStringIndexKindCodepoint,
      ZnRange{skip, count}, &mapped);
  ZnValueReleaseInline(region);
  if (!made) return false;
  r.first = region_start + mapped.start;
  r.last = r.first + mapped.count;
  return true;
}

// The count callback of the foundation's extent functions.
struct CountRequest {
  ZnExecContext* context;
  uint32_t type;
  ZnStringRef text;
  bool failed;
};

uint32_t CountForExtents(void* opaque, const ZnRange* sub_range) {
  CountRequest* request = static_cast<CountRequest*>(opaque);
  uint32_t start = sub_range != nullptr ? sub_range->start : 0;
  uint32_t length = sub_range != nullptr ? sub_range->count : UINT32_MAX;
  uint32_t count = 0;
  if (!ZnChunkCountInRange(*request->context, request->type, request->text, start, length, &count))
    request->failed = true;
  return count;
}

// The mark's region as a foundation sub-range.
ZnRange RegionOf(const ZnTextMark& mark) {
  return ZnRange{mark.start, mark.end > mark.start ? mark.end - mark.start : 0};
}

bool FindIntoMark(ZnExecContext& context, uint32_t type, uint32_t skip, uint32_t count, bool pad, bool include,
                  bool finer, ZnTextMark& x_mark) {
  ZnRange region = RegionOf(x_mark);
  uint32_t first = 0;
  uint32_t last = 0;
  uint32_t missing = 0;
  if (!ZnChunkFindRange(context, static_cast<ZnStringRef>(x_mark.text), region.start, region.count, type, skip,
                        count, &first, &last, include, finer, true, &missing))
    return false;
  x_mark.start = first;
  x_mark.end = last;
  return !pad || ZnChunkPadDelimiters(context, type, missing, x_mark);
}

// Makes the mark's text data (bytes are counted in the data).
bool MarkTextAsData(ZnExecContext& context, ZnTextMark& x_mark) {
  if (IsData(x_mark.text)) return true;
  ZnDataRef data = nullptr;
  if (!ZnExecConvertToData(context, x_mark.text, &data)) return Failed(context);
  ZnValueReleaseInline(x_mark.text);
  x_mark.text = data;
  return true;
}

void MarkBytes(ZnTextMark& x_mark, const ZnRange& region, uint32_t skip, uint32_t count) {
  uint32_t limit = Clamp(static_cast<uint64_t>(region.start) + region.count, LengthOf(x_mark.text));
  x_mark.start = Clamp(static_cast<uint64_t>(region.start) + skip, limit);
  x_mark.end = Clamp(static_cast<uint64_t>(x_mark.start) + count, limit);
}

}  // namespace

// ---- Marks ---------------------------------------------------------------------------

ZnTextMark::~ZnTextMark() { ZnValueReleaseInline(text); }

void ZnTextMark::Reset(ZnValueRef new_text) {
  ZnValueReleaseInline(text);
  text = new_text;
  start = 0;
  end = LengthOf(new_text);
  growth = 0;
}

ZnValueRef ZnTextMark::Take() {
  ZnValueRef taken = text;
  text = nullptr;
  return taken;
}

bool ZnTextMark::HoldsData() const { return IsData(text); }

uint32_t ZnTextMark::Length() const { return LengthOf(text); }

uint32_t ZnChunkTypeToTextChunkKind(uint32_t type) {
  switch (type) {
    case kZnChunkTypeParagraph: return kZnTextChunkTypeLine;
    case kZnChunkTypeSentence: return kZnTextChunkTypeSentence;
    case kZnChunkTypeItem: return kZnTextChunkTypeItem;
    case kZnChunkTypeWord: return kZnTextChunkTypeWord;
    case kZnChunkTypeTrueWord: return kZnTextChunkTypeTrueWord;
    case kZnChunkTypeToken: return kZnTextChunkTypeNone;
    case kZnChunkTypeChar: return kZnTextChunkTypeCharacter;
    case kZnChunkTypeCodepoint: return kZnTextChunkTypeCodepoint;
    case kZnChunkTypeCodeunit: return kZnTextChunkTypeCodeunit;
    case kZnChunkTypeByte: return 10;
    default: return kZnTextChunkTypeDelimiter;
  }
}

// ---- Extents ---------------------------------------------------------------------------

bool ZnChunkGetOrdinalExtents(ZnExecContext& context, uint32_t type, uint32_t ordinal, ZnValueRef text,
                              const ZnRange* region, uint32_t* r_skip, uint32_t* r_count) {
  if (ordinal >= kZnChunkOrdinalFirst && ordinal <= kZnChunkOrdinalTenth) {
    *r_skip = ordinal - kZnChunkOrdinalFirst;
    *r_count = 1;
    return true;
  }
  if (ordinal != kZnChunkOrdinalLast && ordinal != kZnChunkOrdinalMiddle && ordinal != kZnChunkOrdinalAny) {
    std::fputs("ZnChunk: ERROR bad extents\n", stderr);
    ZnExecContextThrow(context, kZnExecErrorChunkOrdinal, nullptr);
    return false;
  }
  uint32_t length = LengthOf(text);
  uint32_t start = region != nullptr ? Clamp(region->start, length) : 0;
  uint32_t n = region != nullptr ? Clamp(static_cast<uint64_t>(start) + region->count, length) - start
                                 : length - start;
  if (!IsData(text) &&
      !ZnChunkCountInRange(context, type, static_cast<ZnStringRef>(text), start, n, &n))
    return false;
  *r_skip = 0;
  *r_count = 0;
  if (n == 0) return true;
  *r_count = 1;
  if (ordinal == kZnChunkOrdinalLast)
    *r_skip = n - 1;
  else if (ordinal == kZnChunkOrdinalMiddle)
    *r_skip = n >> 1;
  else
    *r_skip = static_cast<uint32_t>(ZnUtilRandomScaled(n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n)));
  return true;
}

bool ZnChunkGetRangeExtents(ZnExecContext& context, uint32_t type, int32_t first, int32_t last, ZnValueRef text,
                            const ZnRange* region, uint32_t* r_skip, uint32_t* r_count) {
  if (IsData(text))
    return ZnChunkGetExtentsOfByteByRange(static_cast<ZnDataRef>(text), false, false, false, first, last, region,
                                          r_skip, r_count);
  ZnStringRef string = static_cast<ZnStringRef>(text);
  if (type == kZnChunkTypeCodeunit)
    return ZnChunkGetExtentsOfCodeunitByRange(string, false, false, false, first, last, region, r_skip, r_count);
  CountRequest request{&context, type, string, false};
  ZnChunkGetExtentsByRangeWithCounter(false, false, false, first, last, CountForExtents, &request, region, r_skip,
                                      r_count);
  return !request.failed;
}

bool ZnChunkGetIndexExtents(ZnExecContext& context, uint32_t type, int32_t index, ZnValueRef text,
                            const ZnRange* region, uint32_t* r_skip, uint32_t* r_count) {
  if (IsData(text))
    return ZnChunkGetExtentsOfByteByExpression(static_cast<ZnDataRef>(text), false, false, false, index, region,
                                               r_skip, r_count);
  ZnStringRef string = static_cast<ZnStringRef>(text);
  if (type == kZnChunkTypeCodeunit)
    return ZnChunkGetExtentsOfCodeunitByExpression(string, false, false, false, index, region, r_skip, r_count);
  CountRequest request{&context, type, string, false};
  ZnChunkGetExtentsByExpressionWithCounter(false, false, false, index, CountForExtents, &request, region, r_skip,
                                           r_count);
  return !request.failed;
}

// ---- The search -------------------------------------------------------------------------

bool ZnChunkFindRange(ZnExecContext& context, ZnStringRef text, uint32_t region_start, uint32_t region_length,
                      uint32_t type, uint32_t skip, uint32_t count, uint32_t* r_first, uint32_t* r_last,
                      bool include, bool finer, bool, uint32_t* r_missing) {
  const uint32_t e = Clamp(static_cast<uint64_t>(region_start) + region_length, ZnStringGetLength(text));
  Found r;
  *r_first = 0;
  *r_last = 0;
  *r_missing = 0;
  if (count == 0 && type != kZnChunkTypeWord && type != kZnChunkTypeChar) return true;
  if (e == 0) {
    *r_missing = skip;
    return true;
  }
  const uint32_t p = region_start < e ? region_start : e;
  const bool take_delimiter = include && !finer;
  bool done = true;
  switch (type) {
    case kZnChunkTypeLine:
    case kZnChunkTypeItem:
      FindDelimited(context, text, type, p, e, DelimiterOf(context, type), skip, count, take_delimiter, r);
      break;
    case kZnChunkTypeParagraph:
      FindParagraphs(text, p, e, skip, count, take_delimiter, r);
      break;
    case kZnChunkTypeSentence:
    case kZnChunkTypeTrueWord:
      done = FindMapped(text, p, e, type, skip, count, r);
      break;
    case kZnChunkTypeWord:
      done = FindWords(context, text, p, e, skip, count, take_delimiter, r);
      break;
    case kZnChunkTypeToken:
      done = FindTokens(text, p, e, skip, count, r);
      break;
    case kZnChunkTypeChar:
    case kZnChunkTypeCodepoint:
      done = FindUnits(text, p, e, type, skip, count, r);
      break;
    default:
      // Code units (and bytes of a text).
      r.first = Clamp(static_cast<uint64_t>(p) + skip, e);
      r.last = Clamp(static_cast<uint64_t>(r.first) + count, e);
      break;
  }
  if (!done) return Failed(context);
  *r_first = r.first < e ? r.first : e;
  *r_last = r.last < e ? r.last : e;
  *r_missing = r.missing;
  return true;
}

bool ZnChunkMarkRange(ZnExecContext& context, uint32_t type, int32_t first, int32_t last, bool pad, bool include,
                      bool finer, ZnTextMark& x_mark) {
  if (type == kZnChunkTypeByte) return ZnChunkMarkBytesRange(context, first, last, x_mark);
  ZnRange region = RegionOf(x_mark);
  uint32_t skip = 0;
  uint32_t count = 0;
  if (!ZnChunkGetRangeExtents(context, type, first, last, x_mark.text, &region, &skip, &count))
    return Failed(context);
  return FindIntoMark(context, type, skip, count, pad, include, finer, x_mark);
}

bool ZnChunkMarkOrdinal(ZnExecContext& context, uint32_t type, uint32_t ordinal, bool pad, bool include,
                        bool finer, ZnTextMark& x_mark) {
  if (type == kZnChunkTypeByte) return ZnChunkMarkBytesOrdinal(context, ordinal, x_mark);
  ZnRange region = RegionOf(x_mark);
  uint32_t skip = 0;
  uint32_t count = 0;
  if (!ZnChunkGetOrdinalExtents(context, type, ordinal, x_mark.text, &region, &skip, &count)) return false;
  return FindIntoMark(context, type, skip, count, pad, include, finer, x_mark);
}

bool ZnChunkMarkBytesRange(ZnExecContext& context, int32_t first, int32_t last, ZnTextMark& x_mark) {
  if (!MarkTextAsData(context, x_mark)) return false;
  ZnRange region = RegionOf(x_mark);
  uint32_t skip = 0;
  uint32_t count = 0;
  ZnChunkGetExtentsOfByteByRange(static_cast<ZnDataRef>(x_mark.text), false, false, false, first, last, &region,
                                 &skip, &count);
  MarkBytes(x_mark, region, skip, count);
  return true;
}

bool ZnChunkMarkBytesOrdinal(ZnExecContext& context, uint32_t ordinal, ZnTextMark& x_mark) {
  if (!MarkTextAsData(context, x_mark)) return false;
  ZnRange region = RegionOf(x_mark);
  uint32_t skip = 0;
  uint32_t count = 0;
  if (!ZnChunkGetOrdinalExtents(context, kZnChunkTypeByte, ordinal, x_mark.text, &region, &skip, &count))
    return false;
  MarkBytes(x_mark, region, skip, count);
  return true;
}

bool ZnChunkMarkDelimitedRange(ZnExecContext& context, uint32_t type, ZnStringRef delimiter, int32_t first,
                               int32_t last, ZnTextMark& x_mark) {
  if (first < 0 || last < 0) return ZnChunkMarkRange(context, type, first, last, false, false, false, x_mark);
  if (last < first) last = first - 1;
  if (first == 0) first = 1;
  uint32_t skip = static_cast<uint32_t>(first) - 1;
  uint32_t take = static_cast<uint32_t>(static_cast<int64_t>(last) - first + 1);
  ZnStringRef text = static_cast<ZnStringRef>(x_mark.text);
  ZnRange region = RegionOf(x_mark);
  // The region clamped to the text, as the foundation's search clamps it.
  const uint32_t length = ZnStringGetLength(text);
  const uint32_t p = region.start < length ? region.start : length;
  const uint32_t e = Clamp(static_cast<uint64_t>(p) + region.count, length);
  ZnRange found{0, 0};
  ForwardDelimitedRegion(text, type, p, e, delimiter, context.string_options, skip, take, &found);
  x_mark.start = found.start;
  x_mark.end = found.start + found.count;
  return true;
}

bool ZnChunkPadDelimiters(ZnExecContext& context, uint32_t type, uint32_t missing, ZnTextMark& x_mark) {
  if (missing == 0 || (type != kZnChunkTypeLine && type != kZnChunkTypeItem)) return true;
  ZnStringRef delimiter = DelimiterOf(context, type);
  const uint32_t unit_count = ZnStringGetLength(delimiter);
  if (unit_count == 0) return true;
  // In 64 bits: a huge line number must not wrap into a small padding.
  const uint64_t grow = static_cast<uint64_t>(missing) * unit_count;
  if (x_mark.Length() + grow > kZnChunkMaximumTextLength) {
    ZnExecContextThrow(context, kZnExecErrorChunkOutOfMemory, nullptr);
    return false;
  }
  // The delimiters are laid out in one buffer and inserted at once.
  const bool native = ZnStringIsNative(delimiter);
  const size_t unit_size = native ? sizeof(ZnNativeChar) : sizeof(ZnChar);
  void* block = nullptr;
  if (!ZnMemoryAllocate(static_cast<size_t>(grow) * unit_size, &block)) {
    ZnExecDropPendingError();
    ZnExecContextThrow(context, kZnExecErrorChunkOutOfMemory, nullptr);
    return false;
  }
  uint8_t* bytes = static_cast<uint8_t*>(block);
  if (native)
    ZnStringGetNativeChars(delimiter, 0, unit_count, reinterpret_cast<ZnNativeChar*>(bytes));
  else
    ZnStringGetChars(delimiter, 0, unit_count, reinterpret_cast<ZnChar*>(bytes));
  const size_t total = static_cast<size_t>(grow) * unit_size;
  for (size_t filled = unit_count * unit_size; filled < total;) {
    size_t piece = filled < total - filled ? filled : total - filled;
    std::memcpy(bytes + filled, bytes, piece);
    filled += piece;
  }
  // The mark's own reference is handed over, so that a text the mark alone
  // holds grows in place.
  ZnStringRef original = static_cast<ZnStringRef>(x_mark.Take());
  ZnStringRef padded = nullptr;
  bool made = ZnStringMutableCopyAndRelease(original, &padded);
  x_mark.text = made ? padded : original;
  if (made)
    made = native ? ZnStringInsertNativeChars(padded, x_mark.end, reinterpret_cast<const ZnNativeChar*>(bytes),
                                              static_cast<uint32_t>(grow))
                  : ZnStringInsertChars(padded, x_mark.end, reinterpret_cast<const ZnChar*>(bytes),
                                        static_cast<uint32_t>(grow));
  ZnMemoryDeallocate(block);
  if (!made) {
    ZnExecDropPendingError();
    ZnExecContextThrow(context, kZnExecErrorChunkOutOfMemory, nullptr);
    return false;
  }
  x_mark.start += static_cast<uint32_t>(grow);
  x_mark.end += static_cast<uint32_t>(grow);
  x_mark.growth += static_cast<int32_t>(grow);
  return true;
}

// ---- Counting and copying -------------------------------------------------------------

bool ZnChunkCountInRange(ZnExecContext& context, uint32_t type, ZnStringRef text, uint32_t region_start,
                         uint32_t region_length, uint32_t* r_count) {
  *r_count = 0;
  uint32_t length = ZnStringGetLength(text);
  if (region_length == 0 || region_start >= length) return true;
  uint32_t available = length - region_start;
  uint32_t kind = ZnChunkTypeToTextChunkKind(type);
  if (type == kZnChunkTypeByte || ZnChunkAdjustTextChunkType(text, kind) == kZnTextChunkTypeCodeunit) {
    *r_count = region_length < available ? region_length : available;
    return true;
  }
  ZnTextChunkIterator* chunks =
      ZnTextChunkIteratorCreateForRange(context, text, ZnRange{region_start, region_length}, type);
  if (chunks == nullptr) return Failed(context);
  *r_count = chunks->CountChunks();
  delete chunks;
  return true;
}

bool ZnChunkCountInString(ZnExecContext& context, uint32_t type, ZnStringRef text, uint32_t* r_count) {
  return ZnChunkCountInRange(context, type, text, 0, ZnStringGetLength(text), r_count);
}

bool ZnChunkCopySubstring(ZnExecContext& context, ZnStringRef text, uint32_t start, uint32_t end,
                          ZnStringRef* r_string) {
  if (end <= start) {
    *r_string = static_cast<ZnStringRef>(ZnValueRetainInline(kZnEmptyString));
    return true;
  }
  if (!ZnStringCopySubstring(text, start, end - start, r_string)) return Failed(context);
  return true;
}

bool ZnChunkCopyDataRange(ZnExecContext& context, ZnDataRef data, uint32_t start, uint32_t end, ZnDataRef* r_data) {
  if (end <= start) {
    *r_data = static_cast<ZnDataRef>(ZnValueRetainInline(kZnEmptyData));
    return true;
  }
  if (!ZnDataCopyRange(data, start, end - start, r_data)) return Failed(context);
  return true;
}
