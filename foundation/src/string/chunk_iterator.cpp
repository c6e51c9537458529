// Text chunk iterators: delimited chunks (lines, items), white-space words
// with quoted strings, grapheme clusters, code points, code units, and
// sentences and true words taken from the locale's break iterators.
#include <cstdlib>
#include <new>

#include "foundation/chunk.h"
#include "foundation/error.h"
#include "foundation/locale.h"
#include "foundation/native_charset.h"
#include "foundation/string.h"
#include "foundation/string_compare.h"
#include "foundation/string_search.h"
#include "foundation/unicode.h"
#include "foundation/value.h"

namespace {

// Walks a text, or part of one, chunk by chunk, with one iterator class for each way of cutting
// it. ZnChunkCreateTextChunkIterator picks the class; Next then moves start_ and length_ to the
// following chunk and returns false when none is left. The base class counts and searches by
// calling Next, while the delimited and code unit iterators override some of this with direct
// string searches. Iterators are used up as they walk, so a count or search through Next starts
// after the current chunk and leaves the walk further on.
uint32_t EndOf(ZnRange range) {
  uint64_t end = static_cast<uint64_t>(range.start) + range.count;
  return end > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(end);
}

// A null string counts as empty, so a missing delimiter and an empty one are treated alike where
// this is used.
bool IsEmptyString(ZnStringRef string) { return string == nullptr || ZnStringGetLength(string) == 0; }

}  // namespace

// ---------------------------------------------------------------------------
// The base: set-up and the operations that walk chunk by chunk.

ZnTextChunkIterator::ZnTextChunkIterator(ZnStringRef text, const ZnRange* sub_range, uint32_t type,
                                         uint32_t options)
    : text_(ZnValueRetain(text)),
      start_(0),
      length_(0),
      exhausted_(false),
      end_(ZnStringGetLength(text)),
      options_(options),
      type_(type),
      walk_start_(0) {
  // end_ still holds the full text length here; it is lowered further down when the sub-range
  // stops earlier.
  uint32_t length = end_;
  if (sub_range == nullptr) {
    exhausted_ = length == 0;
    return;
  }
  // Offsets are clamped to the text. For a text of 10, a range of start 3 and count 4 walks 3 to
  // 7, while start 12 gives start_ 10 and an exhausted walk.
  start_ = sub_range->start < length ? sub_range->start : length;
  walk_start_ = start_;
  uint64_t end = static_cast<uint64_t>(sub_range->start) + sub_range->count;
  // A count of UINT32_MAX means up to the end of the text. The sum is taken in 64 bits so that a
  // large count cannot wrap to a small end.
  if (sub_range->count != UINT32_MAX && end < length) end_ = static_cast<uint32_t>(end);
  exhausted_ = sub_range->count == 0 || sub_range->start >= length;
}

ZnTextChunkIterator::~ZnTextChunkIterator() { ZnValueRelease(text_); }

// Answers count from 1 at the first chunk after the skipped ones, and 0 means not found. With
// chunks a, b and c and a skip of 1, the needle c gives 2.
uint32_t ZnTextChunkIterator::ChunkOffset(ZnStringRef needle, uint32_t skip, const uint32_t* upper_bound,
                                          bool whole) {
  for (uint32_t i = 0; i < skip; ++i)
    if (!Next()) return 0;
  for (uint64_t number = 1;; ++number) {
    if (!Next()) return 0;
    // The bound limits how many chunks are examined after the skip, so a bound of 0 finds nothing.
    if (upper_bound != nullptr && number > *upper_bound) return 0;
    ZnRange chunk = GetRange();
    bool match = whole ? ZnStringSubstringIsEqualTo(text_, chunk, needle, options_)
                       : ZnStringSubstringContains(text_, chunk, needle, options_);
    if (match) return static_cast<uint32_t>(number);
  }
}

// Counts the chunks still ahead and uses up the walk; a second call gives 0.
uint32_t ZnTextChunkIterator::CountChunks() {
  uint32_t count = 0;
  while (Next()) count += 1;
  return count;
}

bool ZnTextChunkIterator::IsAmong(ZnStringRef needle) {
  while (Next())
    if (ZnStringSubstringIsEqualTo(text_, GetRange(), needle, options_)) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Delimited chunks.

ZnDelimitedTextChunkIterator::ZnDelimitedTextChunkIterator(ZnStringRef text, const ZnRange* sub_range,
                                                           uint32_t type, uint32_t options, ZnStringRef delimiter)
    : ZnTextChunkIterator(text, sub_range, type, options),
      delimiter_(delimiter != nullptr ? ZnValueRetain(delimiter) : nullptr),
      delimiter_length_(delimiter != nullptr ? ZnStringGetLength(delimiter) : 0),
      first_(true) {}

ZnDelimitedTextChunkIterator::~ZnDelimitedTextChunkIterator() { ZnValueRelease(delimiter_); }

void ZnDelimitedTextChunkIterator::SetDelimiter(ZnStringRef delimiter) {
  // The new delimiter is retained before the old one is released, so passing in the current
  // delimiter cannot destroy it.
  if (delimiter != nullptr) ZnValueRetain(delimiter);
  ZnValueRelease(delimiter_);
  delimiter_ = delimiter;
  delimiter_length_ = delimiter != nullptr ? ZnStringGetLength(delimiter) : 0;
}

bool ZnDelimitedTextChunkIterator::Next() {
  if (exhausted_) return false;
  // Steps over the last chunk and the delimiter found after it; before the first chunk there is no
  // delimiter to step over. In "a,b" the first step starts at 0 and the second at 0 + 1 + 1 = 2.
  uint64_t p = static_cast<uint64_t>(start_) + length_ + (first_ ? 0 : delimiter_length_);
  if (p >= end_) {
    exhausted_ = true;
    return false;
  }
  first_ = false;
  start_ = static_cast<uint32_t>(p);
  ZnRange found;
  if (delimiter_ != nullptr && ZnStringFind(text_, RestFrom(start_), delimiter_, options_, &found)) {
    length_ = found.start - start_;
    // The length of the match in the text is kept, not that of the delimiter, since under the
    // comparison options the two may differ. The next step relies on it.
    delimiter_length_ = found.count;
    // A trailing delimiter ends the text without an empty chunk after it.
    if (EndOf(found) >= end_) exhausted_ = true;
  } else {
    // Without a further delimiter, or with none set, the rest of the range is the last chunk.
    length_ = end_ - start_;
    exhausted_ = true;
  }
  return true;
}

// Tells whether a stretch of text fills whole chunks: a delimiter or the edge of the walked range
// must lie on either side. In "ab,b" the "b" at 1 fails because "a" comes before it, and the "b"
// at 3 passes.
bool ZnDelimitedTextChunkIterator::IsBounded(uint32_t offset, uint32_t count) const {
  if (offset > walk_start_) {
    uint32_t shared;
    if (IsEmptyString(delimiter_) ||
        !ZnStringSharedSuffix(text_, ZnRange{walk_start_, offset - walk_start_}, delimiter_, options_, &shared))
      return false;
  }
  uint32_t end = EndOf(ZnRange{offset, count});
  if (end < end_) {
    uint32_t shared;
    if (IsEmptyString(delimiter_) || !ZnStringSharedPrefix(text_, RestFrom(end), delimiter_, options_, &shared))
      return false;
  }
  return true;
}

bool ZnDelimitedTextChunkIterator::FindNeedle(ZnStringRef needle, uint32_t from, bool whole,
                                              ZnRange* r_found) const {
  // Searches the text directly instead of cutting it into chunks, and does not move the walk.
  // Unless whole is set, the first occurrence is taken wherever it lies.
  while (from < end_) {
    ZnRange found;
    if (!ZnStringFind(text_, RestFrom(from), needle, options_, &found)) return false;
    if (!whole || IsBounded(found.start, found.count)) {
      *r_found = found;
      return true;
    }
    // An occurrence that fills a chunk cannot begin inside one that failed
    // (it would hold the delimiter), so the search goes on after it.
    from = found.count == 0 ? found.start + 1 : EndOf(found);
  }
  return false;
}

bool ZnDelimitedTextChunkIterator::IsAmong(ZnStringRef needle) {
  if (IsEmptyString(needle)) {
    // The current chunk counts too once the walk has begun, unlike in the base class. The search
    // for a non-empty needle likewise starts at start_.
    if (!first_ && length_ == 0) return true;
    while (Next())
      if (length_ == 0) return true;
    return false;
  }
  ZnRange found;
  return FindNeedle(needle, start_, true, &found);
}

uint32_t ZnDelimitedTextChunkIterator::ChunkOffset(ZnStringRef needle, uint32_t skip, const uint32_t* upper_bound,
                                                   bool whole) {
  // Takes one step more than skip, so that the walk stands on the first chunk to be counted. The
  // 64-bit counter lets the loop end even for a skip of UINT32_MAX.
  for (uint64_t i = 0; i <= skip; ++i)
    if (!Next()) return 0;
  if (IsEmptyString(needle)) {
    // Only an empty chunk equals the empty needle; nothing contains it.
    for (uint64_t number = 1;; ++number) {
      if (upper_bound != nullptr && number > *upper_bound) return 0;
      if (whole && length_ == 0) return static_cast<uint32_t>(number);
      if (!Next()) return 0;
    }
  }
  ZnRange found;
  if (!FindNeedle(needle, start_, whole, &found)) return 0;
  uint64_t number = 1;
  // The chunk number is one more than the delimiters passed on the way. In "a,b,c" with a skip of
  // 1, start_ is 2 and "c" is found at 4; "b," holds one delimiter, so the answer is 2.
  if (delimiter_ != nullptr && found.start > start_)
    number += ZnStringCount(text_, ZnRange{start_, found.start - start_}, delimiter_, options_);
  // The search itself ignores the bound, so a find beyond it is rejected here.
  if (upper_bound != nullptr && number > *upper_bound) return 0;
  return static_cast<uint32_t>(number);
}

namespace {

// ---------------------------------------------------------------------------
// Words separated by white space; a word that begins with a double quote
// runs to the closing quote (or to just after a line delimiter that comes
// first).

class WordIterator final : public ZnTextChunkIterator {
 public:
  WordIterator(ZnStringRef text, const ZnRange* sub_range, uint32_t options, ZnStringRef line_delimiter)
      : ZnTextChunkIterator(text, sub_range, kZnTextChunkTypeWord, options),
        line_delimiter_(line_delimiter != nullptr ? ZnValueRetain(line_delimiter) : nullptr) {}
  ~WordIterator() override { ZnValueRelease(line_delimiter_); }

  bool Next() override {
    if (exhausted_) return false;
    uint32_t p = start_ + length_;
    if (p >= end_) return false;
    // Native text is read from its buffer, one byte per character.
    const ZnNativeChar* native = ZnStringGetNativeCharPtr(text_);
    // Blanks are skipped at the start of each step, so a run of them separates words only once and
    // never gives an empty word.
    p = native != nullptr ? SkipNativeBlanks(native, p) : SkipBlanks(p);
    if (p >= end_) {
      exhausted_ = true;
      return false;
    }
    uint32_t word_end = end_;
    // Only a quote at the start of a word matters: a"b c" splits at the blank. The chunk keeps its
    // quotes, so "a b" in quotes is a word of 5 characters.
    if (ZnStringGetCharAtIndex(text_, p) == u'"') {
      uint32_t quote;
      bool quoted = ZnStringFirstIndexOfCharInRange(text_, u'"', RestFrom(p + 1), kZnStringOptionExact, &quote);
      ZnRange line;
      bool lined = !IsEmptyString(line_delimiter_) &&
                   ZnStringFind(text_, RestFrom(p + 1), line_delimiter_, options_, &line);
      // With a line delimiter of one newline, a quote at 0, a newline at 3 and the closing quote
      // at 6 give a word of 4 characters that includes the newline. With neither found, word_end
      // stays at end_.
      if (lined && (!quoted || line.start < quote))
        word_end = EndOf(line);
      else if (quoted)
        word_end = quote + 1;
    } else {
      word_end = native != nullptr ? NativeWordEnd(native, p) : WordEnd(p);
    }
    // The walk ends where its range ends, also inside a quoted string.
    if (word_end >= end_) {
      word_end = end_;
      exhausted_ = true;
    }
    start_ = p;
    length_ = word_end - p;
    return true;
  }

 private:
  static bool IsNativeBlank(ZnNativeChar nchar) {
    // Plain char may be signed, which would make characters from 0x80 up compare as negative and
    // pass the ASCII test.
    const unsigned char c = static_cast<unsigned char>(nchar);
    if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
    return ZnUnicodeIsWhitespace(ZnUnicodeNativeToUnit(nchar));
  }
  uint32_t SkipBlanks(uint32_t p) const {
    while (p < end_) {
      ZnCodepoint cp = ZnStringGetCodepointAtIndex(text_, p);
      if (!ZnUnicodeIsWhitespace(cp)) break;
      // Code points above 0xFFFF take two code units, and offsets count units. The result may pass
      // end_ by one when the range cuts a pair, which Next allows for by testing with >=.
      p += cp > 0xFFFF ? 2 : 1;
    }
    return p;
  }
  uint32_t WordEnd(uint32_t p) const {
    while (p < end_) {
      ZnCodepoint cp = ZnStringGetCodepointAtIndex(text_, p);
      if (ZnUnicodeIsWhitespace(cp)) break;
      p += cp > 0xFFFF ? 2 : 1;
    }
    return p;
  }
  uint32_t SkipNativeBlanks(const ZnNativeChar* chars, uint32_t p) const {
    while (p < end_ && IsNativeBlank(chars[p])) ++p;
    return p;
  }
  uint32_t NativeWordEnd(const ZnNativeChar* chars, uint32_t p) const {
    while (p < end_ && !IsNativeBlank(chars[p])) ++p;
    return p;
  }

  ZnStringRef line_delimiter_;
};

// ---------------------------------------------------------------------------
// Grapheme clusters and code points.

class UnitStepIterator : public ZnTextChunkIterator {
 public:
  using ZnTextChunkIterator::ZnTextChunkIterator;

  bool Next() override {
    if (exhausted_) return false;
    uint32_t p = start_ + length_;
    if (p >= end_) return false;
    uint32_t next = NextBoundary(p);
    // A cluster or surrogate pair that reaches past the range is cut at its end, so a chunk never
    // extends beyond end_.
    if (next >= end_) {
      next = end_;
      exhausted_ = true;
    }
    start_ = p;
    length_ = next - p;
    return true;
  }

  bool IsAmong(ZnStringRef needle) override {
    // Every chunk here holds at least one unit, so an empty needle cannot equal one.
    if (IsEmptyString(needle)) return false;
    return ZnTextChunkIterator::IsAmong(needle);
  }

 protected:
  // Must return an offset greater than position; otherwise Next would give empty chunks without
  // end.
  virtual uint32_t NextBoundary(uint32_t position) const = 0;
};

class GraphemeIterator final : public UnitStepIterator {
 public:
  GraphemeIterator(ZnStringRef text, const ZnRange* sub_range, uint32_t options)
      : UnitStepIterator(text, sub_range, kZnTextChunkTypeCharacter, options) {}

 private:
  uint32_t NextBoundary(uint32_t position) const override { return ZnChunkNextGraphemeBoundary(text_, position); }
};

class CodepointIterator final : public UnitStepIterator {
 public:
  CodepointIterator(ZnStringRef text, const ZnRange* sub_range, uint32_t options)
      : UnitStepIterator(text, sub_range, kZnTextChunkTypeCodepoint, options) {}

 private:
  uint32_t NextBoundary(uint32_t position) const override {
    // A surrogate without its partner is a chunk of its own, one unit long.
    return position + (ZnStringIsValidSurrogatePair(text_, position) ? 2 : 1);
  }
};

// ---------------------------------------------------------------------------
// Code units: counting and searching need no walk.

class CodeunitIterator final : public ZnTextChunkIterator {
 public:
  CodeunitIterator(ZnStringRef text, const ZnRange* sub_range, uint32_t options)
      : ZnTextChunkIterator(text, sub_range, kZnTextChunkTypeCodeunit, options) {}

  bool Next() override {
    if (exhausted_) return false;
    uint32_t p = start_ + length_;
    if (p >= end_) return false;
    start_ = p;
    length_ = 1;
    if (p + 1 >= end_) exhausted_ = true;
    return true;
  }

  // The units still ahead: for a fresh iterator every unit of the walk.
  uint32_t CountChunks() override {
    // Computed from the offsets without moving, so unlike the base version it leaves the walk
    // where it was.
    if (exhausted_) return 0;
    uint32_t p = start_ + length_;
    return p < end_ ? end_ - p : 0;
  }

  // Whether the needle occurs inside the walk.
  bool IsAmong(ZnStringRef needle) override {
    if (IsEmptyString(needle)) return false;
    // Searches from the start of the walk, however far Next has gone.
    return ZnStringSubstringContains(text_, RestFrom(walk_start_), needle, options_);
  }

  // The needle searched from unit `skip` of the walk over at most the bound
  // (else the rest of the walk); the answer counts from that unit.
  uint32_t ChunkOffset(ZnStringRef needle, uint32_t skip, const uint32_t* upper_bound, bool whole) override {
    // Independent of Next as well. In "hello" with a skip of 1 the search starts at offset 1 and
    // finds "l" at 2, so the answer is 2.
    uint64_t from = static_cast<uint64_t>(walk_start_) + skip;
    if (from >= end_) return 0;
    ZnRange range = RestFrom(static_cast<uint32_t>(from));
    if (upper_bound != nullptr && *upper_bound < range.count) range.count = *upper_bound;
    ZnRange found;
    if (!ZnStringFind(text_, range, needle, options_, &found)) return 0;
    // A whole match must be exactly one unit long, so a longer needle never counts as one.
    if (whole && found.count != 1) return 0;
    return found.start - range.start + 1;
  }
};

// ---------------------------------------------------------------------------
// Sentences and true words: the ranges are collected from the locale's break
// iterator when the iterator is made (the break iterators are shared by
// everyone who uses the locale, so they are not held across steps).

class RangeIterator final : public ZnTextChunkIterator {
 public:
  RangeIterator(ZnStringRef text, const ZnRange* sub_range, uint32_t type, uint32_t options)
      : ZnTextChunkIterator(text, sub_range, type, options) {}
  ~RangeIterator() override { std::free(ranges_); }

  // Fills the ranges; false (out of memory pending) when the walked text
  // cannot be copied or bound.
  bool Collect() {
    // Collect must be called before the first Next, which only replays the stored ranges. For an
    // empty walk there is nothing to collect and the locale is not consulted.
    if (exhausted_) return true;
    ZnStringRef source = text_;
    bool copied = false;
    if (walk_start_ != 0 || end_ != ZnStringGetLength(text_)) {
      // The break iterator takes a whole string, so a partial walk is given a copy of its part.
      // Its offsets then start at 0, which Add corrects.
      if (!ZnStringCopySubstring(text_, walk_start_, end_ - walk_start_, &source)) return false;
      copied = true;
    }
    bool ok = CollectFrom(source);
    // Released only after CollectFrom has let go of the break iterator that was set to this copy.
    if (copied) ZnValueRelease(source);
    return ok;
  }

  bool Next() override {
    if (next_ >= count_) {
      exhausted_ = true;
      return false;
    }
    start_ = ranges_[next_].start;
    length_ = ranges_[next_].count;
    next_ += 1;
    // Set together with the last range, so the walk reads as exhausted while that chunk is still
    // current.
    if (next_ == count_) exhausted_ = true;
    return true;
  }

 private:
  bool CollectFrom(ZnStringRef source) {
    uint32_t kind = type_ == kZnTextChunkTypeSentence ? kZnBreakIteratorKindSentence : kZnBreakIteratorKindWord;
    ZnBreakIteratorRef handle;
    // A locale without an iterator of the kind gives no chunks.
    if (!ZnLocaleBreakIteratorCreate(kZnDefaultLocale, kind, &handle)) return true;
    if (!ZnBreakIteratorSetText(handle, source)) {
      ZnBreakIteratorRelease(handle);
      return false;
    }
    if (type_ == kZnTextChunkTypeSentence) {
      int32_t previous = 0;
      for (int32_t boundary = ZnBreakIteratorNext(handle); boundary != kZnBreakIteratorDone;
           boundary = ZnBreakIteratorNext(handle)) {
        // Each boundary ends a sentence begun at the one before: 6 and 12 give the ranges 0 to 6
        // and 6 to 12. A boundary that does not advance is ignored, which also keeps the unsigned
        // count from wrapping.
        if (boundary <= previous) continue;
        Add(static_cast<uint32_t>(previous), static_cast<uint32_t>(boundary - previous));
        previous = boundary;
      }
    } else {
      ZnRange word{0, 0};
      while (ZnBreakIteratorNextTrueWord(source, handle, &word)) {
        if (static_cast<uint64_t>(word.start) + word.count == UINT32_MAX) break;
        Add(word.start, word.count);
      }
    }
    ZnBreakIteratorRelease(handle);
    return true;
  }

  // Stores a range of the walked text, moved to the whole text's offsets.
  // When memory runs out, further ranges are dropped.
  void Add(uint32_t start, uint32_t count) {
    if (count_ == capacity_) {
      // Stops before doubling could overflow 32 bits; the ranges stored so far stay usable.
      if (capacity_ > UINT32_MAX / 2) return;
      uint32_t grown = capacity_ == 0 ? 16 : capacity_ * 2;
      void* block = std::realloc(ranges_, static_cast<size_t>(grown) * sizeof(ZnRange));
      // The old block is still valid and stays in ranges_, so the destructor frees it as usual.
      if (block == nullptr) return;
      ranges_ = static_cast<ZnRange*>(block);
      capacity_ = grown;
    }
    // With a walk that starts at 10, a word at 3 in the copied part is stored at 13, its offset in
    // the whole text.
    ranges_[count_++] = ZnRange{walk_start_ + start, count};
  }

  ZnRange* ranges_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  uint32_t next_ = 0;
};

// Raises the out-of-memory error for a failed nothrow allocation and passes the pointer through,
// so callers can return the result directly.
template <typename T>
T* Made(T* iterator) {
  if (iterator == nullptr) ZnErrorThrowOutOfMemory();
  return iterator;
}

}  // namespace

// The caller owns the iterator and has to delete it. Lines are cut at kZnLineEndString whatever
// delimiters are passed, and item_delimiter is used only for items.
ZnTextChunkIterator* ZnChunkCreateTextChunkIterator(ZnStringRef string, const ZnRange* sub_range, uint32_t type,
                                                    ZnStringRef delimiter, ZnStringRef item_delimiter,
                                                    uint32_t options) {
  switch (ZnChunkAdjustTextChunkType(string, type)) {
    case kZnTextChunkTypeDelimiter:
      return Made(new (std::nothrow) ZnDelimitedTextChunkIterator(string, sub_range, type, options, delimiter));
    case kZnTextChunkTypeLine:
      return Made(new (std::nothrow)
                      ZnDelimitedTextChunkIterator(string, sub_range, type, options, kZnLineEndString));
    case kZnTextChunkTypeItem:
      return Made(new (std::nothrow)
                      ZnDelimitedTextChunkIterator(string, sub_range, type, options, item_delimiter));
    case kZnTextChunkTypeSentence:
    case kZnTextChunkTypeTrueWord: {
      RangeIterator* iterator = Made(new (std::nothrow) RangeIterator(string, sub_range, type, options));
      // Collect has left its error pending, so the iterator is only deleted here and null
      // returned.
      if (iterator != nullptr && !iterator->Collect()) {
        delete iterator;
        return nullptr;
      }
      return iterator;
    }
    case kZnTextChunkTypeWord:
      // For words, delimiter is the line delimiter that can end a quoted string early; white space
      // does the separating.
      return Made(new (std::nothrow) WordIterator(string, sub_range, options, delimiter));
    case kZnTextChunkTypeCharacter:
      return Made(new (std::nothrow) GraphemeIterator(string, sub_range, options));
    case kZnTextChunkTypeCodepoint:
      return Made(new (std::nothrow) CodepointIterator(string, sub_range, options));
    case kZnTextChunkTypeCodeunit:
      return Made(new (std::nothrow) CodeunitIterator(string, sub_range, options));
    default:
      // A type without an iterator gives null with no error raised at this point, unlike a failed
      // allocation.
      return nullptr;
  }
}
