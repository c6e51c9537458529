// Splitting strings at a delimiter and finding delimited regions. Every
// search starts where the previous one ended, so each operation is one pass
// over the text; native text is searched by the byte kernels behind
// ZnStringFind.
#include "foundation/string_split.h"

#include <cstring>

#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/proper_list.h"
#include "foundation/string_search.h"
#include "foundation/value.h"
#include "containers/array_private.h"
#include "string_private.h"

namespace {

uint32_t LengthOf(ZnStringRef string) { return ZnStringCellLength(ZnStringResolved(string)); }

// The first occurrence of the delimiter in [from, end); false when none (an
// empty or null delimiter never matches).
bool FindFrom(ZnStringRef string, uint32_t from, uint32_t end, ZnStringRef delimiter, uint32_t option,
              ZnRange* r_found) {
  if (delimiter == nullptr || from >= end) return false;
  return ZnStringFind(string, ZnRange{from, end - from}, delimiter, option, r_found);
}

// Where the walk goes on after a match. A match is never empty in practice;
// the guard keeps the walk moving if a kernel ever reports one.
uint32_t PastMatch(ZnRange match, uint32_t position) {
  uint64_t next = static_cast<uint64_t>(match.start) + match.count;
  if (next <= position) next = static_cast<uint64_t>(position) + 1;
  return next > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(next);
}

// Array indices are signed 32-bit; a text with more chunks than that cannot
// be stored.
bool CheckIndex(uint64_t index) {
  if (index > static_cast<uint64_t>(INT32_MAX)) return ZnErrorThrowOutOfMemory();
  return true;
}

// The chunks of a split without keys, stored under 1, 2, ... a batch at a
// time: the table then fetches the slots of a batch ahead of writing them.
class IndexedPieces {
 public:
  explicit IndexedPieces(ZnArrayRef array) : array_(array) {}
  IndexedPieces(const IndexedPieces&) = delete;
  IndexedPieces& operator=(const IndexedPieces&) = delete;
  ~IndexedPieces() {
    for (uint32_t i = 0; i < count_; ++i) ZnValueRelease(pieces_[i]);
  }

  bool Add(ZnStringRef string, uint32_t start, uint32_t count) {
    if (!CheckIndex(next_index_ + count_)) return false;
    ZnStringRef piece;
    if (!ZnStringCopySubstring(string, start, count, &piece)) return false;
    return Keep(piece);
  }

  bool AddNative(const ZnNativeChar* chars, uint32_t count) {
    if (!CheckIndex(next_index_ + count_)) return false;
    ZnStringRef piece;
    if (!ZnStringCreateWithNativeChars(chars, count, &piece)) return false;
    return Keep(piece);
  }

  bool Keep(ZnStringRef piece) {
    pieces_[count_++] = piece;
    return count_ < kBatch || Flush();
  }

  bool Flush() {
    uint32_t count = count_;
    count_ = 0;
    bool stored = ZnArrayAppendValuesAtNewIndexes(array_, static_cast<int32_t>(next_index_), pieces_, count);
    next_index_ += count;
    return stored;
  }

 private:
  static constexpr uint32_t kBatch = 64;
  ZnArrayRef array_;
  uint64_t next_index_ = 1;
  ZnValueRef pieces_[kBatch];
  uint32_t count_ = 0;
};

bool StoreKeyed(ZnArrayRef array, ZnStringRef string, ZnRange key, ZnRange value) {
  ZnStringRef key_string;
  if (!ZnStringCopySubstring(string, key.start, key.count, &key_string)) return false;
  ZnNameRef name;
  if (!ZnNameCreateAndRelease(key_string, &name)) {
    ZnValueRelease(key_string);
    return false;
  }
  ZnStringRef value_string;
  if (!ZnStringCopySubstring(string, value.start, value.count, &value_string)) {
    ZnValueRelease(name);
    return false;
  }
  bool stored = ZnArrayStoreValue(array, true, name, value_string);
  ZnValueRelease(name);
  ZnValueRelease(value_string);
  return stored;
}

// The one byte that a delimiter matches in native text under the option,
// when it is one: a native delimiter of one character that has no other
// case, or whose case counts.
bool SingleByteDelimiter(ZnStringRef delimiter, uint32_t option, ZnNativeChar* r_byte) {
  if (delimiter == nullptr) return false;
  const ZnStringCell* cell = ZnStringResolved(delimiter);
  if (!ZnStringCellIsNative(cell) || ZnStringCellLength(cell) != 1) return false;
  ZnNativeChar byte = cell->native_chars[0];
  if (option > kZnStringOptionNormalized && ZnNativeIsCasedLetter(byte)) return false;
  *r_byte = byte;
  return true;
}

// The chunks of native text between occurrences of one byte, the common
// split by line or item, found in one pass.
bool SplitNativeAtByte(IndexedPieces& pieces, const ZnStringCell* text, ZnNativeChar byte) {
  const ZnNativeChar* chars = text->native_chars;
  const uint32_t length = ZnStringCellLength(text);
  uint32_t p = 0;
  while (p < length) {
    const void* hit = std::memchr(chars + p, static_cast<unsigned char>(byte), length - p);
    uint32_t end = hit != nullptr ? static_cast<uint32_t>(static_cast<const ZnNativeChar*>(hit) - chars) : length;
    if (!pieces.AddNative(chars + p, end - p)) return false;
    p = hit != nullptr ? end + 1 : length;
  }
  return pieces.Flush();
}

// Fills the mutable array with the chunks of the string.
bool SplitInto(ZnArrayRef array, ZnStringRef string, ZnStringRef element_delimiter, ZnStringRef key_delimiter,
               uint32_t option) {
  uint32_t length = LengthOf(string);
  bool keyed = key_delimiter != nullptr && LengthOf(key_delimiter) != 0;
  // The key delimiter's next occurrence, reused until the walk passes it.
  bool key_known = false;
  bool key_hit = false;
  ZnRange key_match{0, 0};
  IndexedPieces indexed(array);
  const ZnStringCell* text = ZnStringResolved(string);
  ZnNativeChar byte;
  if (!keyed && ZnStringCellIsNative(text) && SingleByteDelimiter(element_delimiter, option, &byte))
    return SplitNativeAtByte(indexed, text, byte);
  uint32_t p = 0;
  while (p < length) {
    ZnRange match;
    bool hit = FindFrom(string, p, length, element_delimiter, option, &match);
    uint32_t chunk_end = hit ? match.start : length;
    if (!keyed) {
      if (!indexed.Add(string, p, chunk_end - p)) return false;
    } else {
      if (!key_known || (key_hit && key_match.start < p)) {
        key_hit = FindFrom(string, p, length, key_delimiter, option, &key_match);
        key_known = true;
      }
      ZnRange key{p, chunk_end - p};
      ZnRange value{chunk_end, 0};
      // An occurrence that starts where the element delimiter starts still
      // belongs to this chunk (its value is then empty).
      if (key_hit && key_match.start <= chunk_end) {
        key.count = key_match.start - p;
        uint64_t value_start = static_cast<uint64_t>(key_match.start) + key_match.count;
        if (value_start < chunk_end) value = ZnRange{static_cast<uint32_t>(value_start),
                                                     chunk_end - static_cast<uint32_t>(value_start)};
      }
      if (!StoreKeyed(array, string, key, value)) return false;
    }
    p = hit ? PastMatch(match, p) : length;
  }
  return keyed || indexed.Flush();
}

}  // namespace

bool ZnStringSplit(ZnStringRef string, ZnStringRef element_delimiter, ZnStringRef key_delimiter, uint32_t option,
                   ZnArrayRef* r_array) {
  if (LengthOf(string) == 0) {
    *r_array = ZnValueRetain(kZnEmptyArray);
    return true;
  }
  ZnArrayRef array;
  if (!ZnArrayCreateMutable(&array)) return false;
  if (!SplitInto(array, string, element_delimiter, key_delimiter, option) || !ZnArrayCopyAndRelease(array, r_array)) {
    ZnValueRelease(array);
    return false;
  }
  return true;
}

bool ZnStringSplitByDelimiter(ZnStringRef string, ZnStringRef delimiter, uint32_t option, ZnProperListRef* r_list) {
  uint32_t length = LengthOf(string);
  if (length == 0) {
    *r_list = ZnValueRetain(kZnEmptyProperList);
    return true;
  }
  ZnProperListRef list;
  if (!ZnProperListCreateMutable(&list)) return false;
  uint32_t p = 0;
  while (p < length) {
    ZnRange match;
    bool hit = FindFrom(string, p, length, delimiter, option, &match);
    uint32_t chunk_end = hit ? match.start : length;
    ZnStringRef piece;
    if (!ZnStringCopySubstring(string, p, chunk_end - p, &piece)) {
      ZnValueRelease(list);
      return false;
    }
    bool pushed = ZnProperListPushElementOntoBack(list, piece);
    ZnValueRelease(piece);
    if (!pushed) {
      ZnValueRelease(list);
      return false;
    }
    p = hit ? PastMatch(match, p) : length;
  }
  if (!ZnProperListCopyAndRelease(list, r_list)) {
    ZnValueRelease(list);
    return false;
  }
  return true;
}

namespace {

// A growing array of ranges (the count is known only when the walk ends:
// a count made beforehand from character counts disagrees with the walk for
// caseless options and for units without a native character).
struct RangeBuffer {
  ZnRange* ranges = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;

  bool Add(ZnRange range) {
    if (count == capacity) {
      uint32_t grown = capacity == 0 ? 8 : (capacity > UINT32_MAX / 2 ? UINT32_MAX : capacity * 2);
      if (grown == capacity) return ZnErrorThrowOutOfMemory();
      void* block;
      if (!ZnMemoryReallocate(ranges, static_cast<size_t>(grown) * sizeof(ZnRange), &block)) return false;
      ranges = static_cast<ZnRange*>(block);
      capacity = grown;
    }
    ranges[count++] = range;
    return true;
  }
};

}  // namespace

bool ZnStringBreakIntoChunks(ZnStringRef string, ZnChar delimiter, uint32_t option, ZnRange** r_ranges,
                             uint32_t* r_count) {
  uint32_t length = LengthOf(string);
  RangeBuffer buffer;
  bool ok = true;
  if (length == 0) {
    // The range operations see one empty chunk in the empty text.
    ok = buffer.Add(ZnRange{0, 0});
  }
  uint32_t p = 0;
  while (ok && p < length) {
    uint32_t match;
    if (ZnStringFirstIndexOfChar(string, delimiter, p, option, &match) && match < length) {
      ok = buffer.Add(ZnRange{p, match - p});
      p = match + 1;
    } else {
      ok = buffer.Add(ZnRange{p, length - p});
      p = length;
    }
  }
  if (!ok) {
    ZnMemoryDeallocate(buffer.ranges);
    return false;
  }
  *r_ranges = buffer.ranges;
  *r_count = buffer.count;
  return true;
}

bool ZnStringDivideAtIndex(ZnStringRef string, uint32_t index, ZnStringRef* r_head, ZnStringRef* r_tail) {
  uint32_t length = LengthOf(string);
  uint32_t head_end = index < length ? index : length;
  uint32_t tail_start = index < length ? index + 1 : length;
  ZnStringRef head;
  if (!ZnStringCopySubstring(string, 0, head_end, &head)) return false;
  ZnStringRef tail;
  if (!ZnStringCopySubstring(string, tail_start, length - tail_start, &tail)) {
    ZnValueRelease(head);
    return false;
  }
  *r_head = head;
  *r_tail = tail;
  return true;
}

bool ZnStringDivideAtChar(ZnStringRef string, ZnChar delimiter, uint32_t option, ZnStringRef* r_head,
                          ZnStringRef* r_tail) {
  uint32_t offset;
  if (ZnStringFirstIndexOfChar(string, delimiter, 0, option, &offset))
    return ZnStringDivideAtIndex(string, offset, r_head, r_tail);
  ZnStringRef head;
  if (!ZnStringCopy(string, &head)) return false;
  *r_head = head;
  *r_tail = ZnValueRetain(kZnEmptyString);
  return true;
}

namespace {

// The clamped range as [start, end).
void ClampToString(ZnStringRef string, ZnRange range, uint32_t* r_start, uint32_t* r_end) {
  uint32_t start, count;
  ZnStringClampRange(LengthOf(string), range.start, range.count, &start, &count);
  *r_start = start;
  *r_end = start + count;
}

bool FindNthIn(ZnStringRef string, uint32_t from, uint32_t end, ZnStringRef delimiter, uint32_t n, uint32_t option,
               ZnRange* r_found) {
  if (delimiter == nullptr || from >= end) return false;
  return ZnStringFindNth(string, ZnRange{from, end - from}, delimiter, n, option, r_found);
}

uint32_t EndOf(ZnRange range) {
  uint64_t end = static_cast<uint64_t>(range.start) + range.count;
  return end > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(end);
}

}  // namespace

bool ZnStringForwardDelimitedRegion(ZnStringRef string, ZnRange range, ZnStringRef delimiter, uint32_t skip,
                                    uint32_t take, uint32_t option, ZnRange* r_region) {
  uint32_t s, e;
  ClampToString(string, range, &s, &e);
  uint32_t g = s;
  if (skip > 0) {
    ZnRange found;
    if (!FindNthIn(string, s, e, delimiter, skip, option, &found)) {
      *r_region = ZnRange{e, 0};
      return true;
    }
    g = EndOf(found);
  }
  if (take == 0) {
    *r_region = ZnRange{0, 0};
    return true;
  }
  ZnRange found;
  if (!FindNthIn(string, g, e, delimiter, take, option, &found)) {
    *r_region = g > e ? ZnRange{e, 0} : ZnRange{g, e - g};
    return true;
  }
  uint32_t q = found.start;
  *r_region = g > q ? ZnRange{q, 0} : ZnRange{g, q - g};
  return true;
}

bool ZnStringDelimitedOffset(ZnStringRef string, ZnRange range, ZnStringRef needle, ZnStringRef delimiter,
                             uint32_t skip, uint32_t option, uint32_t* r_index, ZnRange* r_found, ZnRange* r_before,
                             ZnRange* r_after) {
  if (needle == nullptr || LengthOf(needle) == 0) return false;
  uint32_t s, e;
  ClampToString(string, range, &s, &e);
  uint32_t from = s;
  ZnRange before{s, 0};
  if (skip > 0) {
    if (!FindNthIn(string, s, e, delimiter, skip, option, &before)) return false;
    from = EndOf(before);
  }
  ZnRange found;
  if (!FindFrom(string, from, e, needle, option, &found)) return false;
  uint32_t counted = 0;
  if (delimiter != nullptr && found.start > from)
    counted = ZnStringCountAndFindLast(string, ZnRange{from, found.start - from}, delimiter, option, &before);
  uint64_t index = static_cast<uint64_t>(skip) + counted;
  ZnRange after;
  if (!FindFrom(string, EndOf(found), e, delimiter, option, &after)) after = ZnRange{e, 0};
  *r_index = index > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(index);
  if (r_found != nullptr) *r_found = found;
  if (r_before != nullptr) *r_before = before;
  if (r_after != nullptr) *r_after = after;
  return true;
}
