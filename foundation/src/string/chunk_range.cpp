// Resolution of chunk indexes and ranges (1-based, negative from the end)
// into a 0-based start and a count. All arithmetic is done in 64 bits: the
// sum of a 32-bit start and count, or a negative index plus a count, must
// not wrap.
#include "foundation/chunk.h"

#include "foundation/data.h"
#include "foundation/proper_list.h"
#include "foundation/string.h"
#include "foundation/unicode.h"

namespace {

// Calls the counter at most once and keeps its answer.
class LazyCount {
 public:
  // Stores the pointers as they are and calls nothing yet, so the context and the sub-range must
  // outlive this object. Both extent functions keep it on their own stack for that reason.
  LazyCount(ZnChunkCountCallback counter, void* context, const ZnRange* sub_range)
      : counter_(counter), context_(context), sub_range_(sub_range) {}
  int64_t Get() {
    if (!known_) {
      // Without a counter the value counts as having no chunks, so a negative index stays negative
      // after the count is added.
      value_ = counter_ != nullptr ? counter_(context_, sub_range_) : 0;
      known_ = true;
    }
    return value_;
  }

 private:
  ZnChunkCountCallback counter_;
  void* context_;
  const ZnRange* sub_range_;
  bool known_ = false;
  int64_t value_ = 0;
};

// Saturates instead of wrapping: a start of -1 (from index 0) becomes 0, and so does a negative
// count, which arises when the last chunk lies well before the first.
uint32_t ToUInt32(int64_t value) {
  if (value < 0) return 0;
  return value > static_cast<int64_t>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(value);
}

// The number of units inside the sub-range of a value of the given length:
// what lies between the start and the value's end when the sub-range runs
// past it (or has the count UINT32_MAX), else the sub-range's count.
uint32_t CountInSubRange(uint32_t length, const ZnRange* sub_range) {
  if (sub_range == nullptr) return length;
  // In 32 bits a start of 10 plus a count of UINT32_MAX would wrap to 9 and look like a sub-range
  // that ends inside the value.
  uint64_t end = static_cast<uint64_t>(sub_range->start) + sub_range->count;
  // With length 10, a sub-range of start 4 and count 20 ends at 24, so 6 units remain. With start
  // 12 nothing remains, and the test on the start keeps the subtraction from wrapping.
  if (sub_range->count == UINT32_MAX || end > length)
    return sub_range->start < length ? length - sub_range->start : 0;
  return sub_range->count;
}

// The sub-range as [start, start + count) clamped to the length.
void ClampSubRange(uint32_t length, const ZnRange* sub_range, uint32_t* r_start, uint32_t* r_count) {
  if (sub_range == nullptr) {
    *r_start = 0;
    *r_count = length;
    return;
  }
  // A start past the end moves to the end, so the pair still describes a valid, empty stretch of
  // the value.
  uint32_t start = sub_range->start < length ? sub_range->start : length;
  *r_start = start;
  *r_count = CountInSubRange(length, sub_range);
  if (*r_count > length - start) *r_count = length - start;
}

// The four counters receive their value as an untyped context and cast it back. Each must be
// passed together with a context of the type it casts to, since the compiler can't check the
// pairing.
uint32_t CountBytes(void* context, const ZnRange* sub_range) {
  return CountInSubRange(ZnDataGetLength(static_cast<ZnDataRef>(context)), sub_range);
}

uint32_t CountCodeunits(void* context, const ZnRange* sub_range) {
  return CountInSubRange(ZnStringGetLength(static_cast<ZnStringRef>(context)), sub_range);
}

// The sub-range is given in code units but the answer is in graphemes, so the sub-range is first
// clamped to real units and then walked.
uint32_t CountChars(void* context, const ZnRange* sub_range) {
  ZnStringRef string = static_cast<ZnStringRef>(context);
  uint32_t start, count;
  ClampSubRange(ZnStringGetLength(string), sub_range, &start, &count);
  return ZnChunkCountGraphemes(string, start, count);
}

uint32_t CountElements(void* context, const ZnRange* sub_range) {
  return CountInSubRange(ZnProperListGetLength(static_cast<ZnProperListRef>(context)), sub_range);
}

}  // namespace

// Turns first and last into a half-open interval [f, l). With 5 chunks, first 2 and last -1 give f
// = 1 and l = 5, so start 1 and count 4. The start is relative to what the counter counted:
// sub_range->start is never added here. Without strict, the extents are not cut to the chunk
// count.
bool ZnChunkGetExtentsByRangeWithCounter(bool strict, bool allow_before_start, bool allow_after_end, int32_t first,
                                         int32_t last, ZnChunkCountCallback counter, void* context,
                                         const ZnRange* sub_range, uint32_t* r_start, uint32_t* r_count) {
  // The count can be costly, as for graphemes, so it is fetched on demand. Two non-negative
  // indexes in non-strict mode never call the counter.
  LazyCount count(counter, context, sub_range);
  int64_t f = first < 0 ? first + count.Get() : static_cast<int64_t>(first) - 1;
  // l is the exclusive end.
  int64_t l = last < 0 ? last + count.Get() + 1 : static_cast<int64_t>(last);
  // The part before the first chunk is cut off.
  int64_t n = f < 0 ? l : l - f;
  if (strict) {
    // f is -1 when first is 0, or when it is one further back than the first chunk, such as -6
    // with 5 chunks. That single position before the start can be allowed; anything earlier fails.
    if (f < -1) return false;
    if (f == -1 && !allow_before_start) return false;
    // A range that ends just before it begins is empty: first 3 and last 2 give f = 2, l = 2 and n
    // = 0.
    if (n == 0) return false;
    int64_t c = count.Get();
    // For f >= 0, f + n is the exclusive end l. With 5 chunks, last 6 reaches exactly one past the
    // end and depends on allow_after_end, while last 7 fails in either case.
    if (f + n > c + 1) return false;
    if (f + n == c + 1 && !allow_after_end) return false;
  }
  *r_start = ToUInt32(f);
  *r_count = ToUInt32(n);
  // Both results are written just before this point, so after a false return the caller's
  // variables hold whatever they held before.
  return true;
}

// The single-index counterpart of the range function, with the same rules for strict mode and for
// the results on failure. Non-strict mode accepts any index: with 5 chunks, index 9 gives start 8
// and count 1, so the caller must allow for a start past the end.
bool ZnChunkGetExtentsByExpressionWithCounter(bool strict, bool allow_before_start, bool allow_after_end,
                                              int32_t index, ZnChunkCountCallback counter, void* context,
                                              const ZnRange* sub_range, uint32_t* r_start, uint32_t* r_count) {
  LazyCount count(counter, context, sub_range);
  // With 5 chunks, index 1 gives 0, -1 gives 4, and both 0 and -6 give -1, the position before the
  // start.
  int64_t i = index < 0 ? index + count.Get() : static_cast<int64_t>(index) - 1;
  if (strict) {
    if (i < -1) return false;
    if (i == -1 && !allow_before_start) return false;
    int64_t c = count.Get();
    if (i + 1 > c + 1) return false;
    // True when i equals the count: index 6 of 5 chunks, the place just after the last one.
    if (i + 1 == c + 1 && !allow_after_end) return false;
  }
  *r_start = ToUInt32(i);
  *r_count = i >= 0 ? 1 : 0;
  return true;
}

// Extents are in bytes. The data reference travels as the context that CountBytes casts back.
bool ZnChunkGetExtentsOfByteByRange(ZnDataRef data, bool strict, bool allow_before_start, bool allow_after_end,
                                    int32_t first, int32_t last, const ZnRange* sub_range, uint32_t* r_start,
                                    uint32_t* r_count) {
  return ZnChunkGetExtentsByRangeWithCounter(strict, allow_before_start, allow_after_end, first, last, CountBytes,
                                             data, sub_range, r_start, r_count);
}

bool ZnChunkGetExtentsOfByteByExpression(ZnDataRef data, bool strict, bool allow_before_start, bool allow_after_end,
                                         int32_t index, const ZnRange* sub_range, uint32_t* r_start,
                                         uint32_t* r_count) {
  return ZnChunkGetExtentsByExpressionWithCounter(strict, allow_before_start, allow_after_end, index, CountBytes,
                                                  data, sub_range, r_start, r_count);
}

// Extents and sub-range are both in code units, so a surrogate pair takes two positions.
bool ZnChunkGetExtentsOfCodeunitByRange(ZnStringRef string, bool strict, bool allow_before_start,
                                        bool allow_after_end, int32_t first, int32_t last, const ZnRange* sub_range,
                                        uint32_t* r_start, uint32_t* r_count) {
  return ZnChunkGetExtentsByRangeWithCounter(strict, allow_before_start, allow_after_end, first, last,
                                             CountCodeunits, string, sub_range, r_start, r_count);
}

bool ZnChunkGetExtentsOfCodeunitByExpression(ZnStringRef string, bool strict, bool allow_before_start,
                                             bool allow_after_end, int32_t index, const ZnRange* sub_range,
                                             uint32_t* r_start, uint32_t* r_count) {
  return ZnChunkGetExtentsByExpressionWithCounter(strict, allow_before_start, allow_after_end, index,
                                                  CountCodeunits, string, sub_range, r_start, r_count);
}

// Start and count come back in graphemes, not code units, even though the sub-range is in code
// units. A caller that wants unit offsets still has to walk the string. The string is scanned just
// for a negative index or in strict mode.
bool ZnChunkGetExtentsOfCharByRange(ZnStringRef string, bool strict, bool allow_before_start, bool allow_after_end,
                                    int32_t first, int32_t last, const ZnRange* sub_range, uint32_t* r_start,
                                    uint32_t* r_count) {
  return ZnChunkGetExtentsByRangeWithCounter(strict, allow_before_start, allow_after_end, first, last, CountChars,
                                             string, sub_range, r_start, r_count);
}

bool ZnChunkGetExtentsOfCharByExpression(ZnStringRef string, bool strict, bool allow_before_start,
                                         bool allow_after_end, int32_t index, const ZnRange* sub_range,
                                         uint32_t* r_start, uint32_t* r_count) {
  return ZnChunkGetExtentsByExpressionWithCounter(strict, allow_before_start, allow_after_end, index, CountChars,
                                                  string, sub_range, r_start, r_count);
}

// Counts list elements; the reference must be a proper list, because CountElements casts it to one
// without a check.
bool ZnChunkGetExtentsOfElementByRange(ZnProperListRef list, bool strict, bool allow_before_start,
                                       bool allow_after_end, int32_t first, int32_t last, const ZnRange* sub_range,
                                       uint32_t* r_start, uint32_t* r_count) {
  return ZnChunkGetExtentsByRangeWithCounter(strict, allow_before_start, allow_after_end, first, last,
                                             CountElements, list, sub_range, r_start, r_count);
}

bool ZnChunkGetExtentsOfElementByExpression(ZnProperListRef list, bool strict, bool allow_before_start,
                                            bool allow_after_end, int32_t index, const ZnRange* sub_range,
                                            uint32_t* r_start, uint32_t* r_count) {
  return ZnChunkGetExtentsByExpressionWithCounter(strict, allow_before_start, allow_after_end, index,
                                                  CountElements, list, sub_range, r_start, r_count);
}

// Kinds 0 and 1 are matched exactly, and any other value falls through to the character type.
uint32_t ZnChunkIndexKindToTextChunkType(uint32_t kind) {
  if (kind == 0) return kZnTextChunkTypeCodeunit;
  if (kind == 1) return kZnTextChunkTypeCodepoint;
  return kZnTextChunkTypeCharacter;
}

// Replaces a chunk type by code units where both divide the string alike, which lets the caller
// index directly instead of scanning. A string that is basic but not trivial keeps the character
// type, since its graphemes may still span several units.
uint32_t ZnChunkAdjustTextChunkType(ZnStringRef string, uint32_t type) {
  if (type == kZnTextChunkTypeCharacter && ZnStringIsTrivial(string)) return kZnTextChunkTypeCodeunit;
  if (type == kZnTextChunkTypeCodepoint && ZnStringIsBasic(string)) return kZnTextChunkTypeCodeunit;
  return type;
}

// Returns the index where the grapheme after the one at index begins, or the length if there is
// none. Below the length the result is greater than index, which is what lets the loop in
// ZnChunkCountGraphemes end.
uint32_t ZnChunkNextGraphemeBoundary(ZnStringRef string, uint32_t index) {
  uint32_t length = ZnStringGetLength(string);
  if (index >= length) return length;
  if (ZnStringIsTrivial(string)) return index + 1;
  ZnCodepoint left = ZnStringGetCodepointAtIndex(string, index);
  // A code point above 0xFFFF occupies a surrogate pair, so stepping by one unit would land on its
  // second half.
  uint32_t position = index + (left > 0xFFFF ? 2 : 1);
  while (position < length) {
    ZnCodepoint right = ZnStringGetCodepointAtIndex(string, position);
    // Each decision looks at two neighbouring code points. For "e", U+0301, "x" there is no break
    // at 1, the mark becomes the left side, and the break before "x" returns 2.
    if (ZnUnicodeIsGraphemeBreak(left, right)) return position;
    left = right;
    position += right > 0xFFFF ? 2 : 1;
  }
  return length;
}

uint32_t ZnChunkCountGraphemes(ZnStringRef string, uint32_t start, uint32_t count) {
  uint32_t length = ZnStringGetLength(string);
  // The start is clamped first, so that length - start on the next line can't wrap.
  if (start > length) start = length;
  if (count > length - start) count = length - start;
  if (ZnStringIsTrivial(string)) return count;
  uint32_t end = start + count;
  uint32_t graphemes = 0;
  // A boundary may lie beyond end, so a grapheme cut by the end of the range counts as one. The
  // same holds for the rest of a grapheme when start falls inside it.
  for (uint32_t position = start; position < end; position = ZnChunkNextGraphemeBoundary(string, position))
    graphemes += 1;
  return graphemes;
}
