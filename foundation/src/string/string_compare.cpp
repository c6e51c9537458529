// Equality, ordering, prefix and suffix tests and wildcard matching of
// string values. Two native sides are compared here byte by byte (through
// the native lower-case table when caseless); a native side against a
// UTF-16 side is first tried against the native-compatibility rule; the
// rest goes to the Unicode kernels.
#include "foundation/string_compare.h"

#include <cstring>

#include "foundation/unicode.h"
#include "string_private.h"
#include "text_kernels_private.h"

namespace {

// One side of a comparison: a run of units of a string's storage.
struct Side {
  const void* chars;
  uint32_t length;
  bool native;
};

inline Side WholeSide(const ZnStringCell* cell) { return Side{cell->buffer, cell->length, ZnStringCellIsNative(cell)}; }

inline Side RangeSide(const ZnStringCell* cell, ZnRange range) {
  uint32_t start;
  uint32_t count;
  ZnStringClampRange(cell->length, range.start, range.count, &start, &count);
  bool native = ZnStringCellIsNative(cell);
  const void* chars = native ? static_cast<const void*>(cell->native_chars + start)
                             : static_cast<const void*>(cell->chars + start);
  return Side{chars, count, native};
}

inline Side NativeSide(const ZnNativeChar* chars, uint32_t count) { return Side{chars, count, true}; }

// For two native sides only the caseless bit matters.
inline bool NativeCaseless(uint32_t option) { return option > kZnStringOptionNormalized; }

inline uint8_t NativeByte(const void* chars, uint32_t index, bool caseless) {
  ZnNativeChar c = static_cast<const ZnNativeChar*>(chars)[index];
  return caseless ? ZnNativeToLower(c) : static_cast<uint8_t>(c);
}

bool NativeRunsEqual(const void* left, const void* right, uint32_t length, uint32_t option) {
  if (left == right) return true;
  if (!NativeCaseless(option)) return std::memcmp(left, right, length) == 0;
  for (uint32_t i = 0; i < length; ++i) {
    if (NativeByte(left, i, true) != NativeByte(right, i, true)) return false;
  }
  return true;
}

// True when the UTF-16 string cannot equal any native text under the
// option. The literal options rely on the can-be-native bit, which is only
// known after a property scan; scanning first keeps a UTF-16 string whose
// units all have native characters (for instance after an edit removed the
// others) comparable with native text.
bool CantMatchNative(ZnStringRef utf16, uint32_t option) {
  if (option == kZnStringOptionExact || option == kZnStringOptionCaseless) ZnStringScan(ZnStringResolved(utf16));
  return ZnStringCantBeEqualToNative(utf16, option);
}

// Equality steps 3 to 5 over two runs. A string is given for a side only
// when the run is the whole string, so that the rule about whole strings
// may be used.
bool SidesEqual(const Side& a, ZnStringRef a_whole, const Side& b, ZnStringRef b_whole, uint32_t option) {
  if (a.native != b.native) {
    ZnStringRef utf16 = a.native ? b_whole : a_whole;
    if (utf16 != nullptr && CantMatchNative(utf16, option)) return false;
  }
  if (!a.native || !b.native)
    return ZnUnicodeCompare(a.chars, a.length, a.native, b.chars, b.length, b.native, option) == 0;
  if (a.length != b.length) return false;
  return NativeRunsEqual(a.chars, b.chars, a.length, option);
}

inline int32_t ClampDifference(int64_t difference) {
  if (difference > INT32_MAX) return INT32_MAX;
  if (difference < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(difference);
}

// Common leading (or trailing) native bytes, up to the shorter length.
uint32_t NativeSharedCount(const Side& a, const Side& b, uint32_t option, bool from_end) {
  bool caseless = NativeCaseless(option);
  uint32_t limit = a.length < b.length ? a.length : b.length;
  uint32_t n = 0;
  while (n < limit) {
    uint32_t ia = from_end ? a.length - 1 - n : n;
    uint32_t ib = from_end ? b.length - 1 - n : n;
    if (NativeByte(a.chars, ia, caseless) != NativeByte(b.chars, ib, caseless)) break;
    ++n;
  }
  return n;
}

// Prefix or suffix test of a text run against a whole affix.
bool AffixMatch(const Side& text, const Side& affix, ZnStringRef affix_string, uint32_t option, bool from_end,
                uint32_t* r_matched) {
  if (text.native && affix.native) {
    if (text.length < affix.length) return false;
    const void* start =
        from_end ? static_cast<const ZnNativeChar*>(text.chars) + (text.length - affix.length) : text.chars;
    if (!NativeRunsEqual(start, affix.chars, affix.length, option)) return false;
    if (r_matched != nullptr) *r_matched = affix.length;
    return true;
  }
  if (text.native && affix_string != nullptr && affix.length != 0 && CantMatchNative(affix_string, option))
    return false;
  if (from_end)
    return ZnUnicodeEndsWith(text.chars, text.length, text.native, affix.chars, affix.length, affix.native, option,
                             r_matched);
  return ZnUnicodeBeginsWith(text.chars, text.length, text.native, affix.chars, affix.length, affix.native, option,
                             r_matched);
}

bool SharedAffix(ZnStringRef string, ZnRange range, ZnStringRef affix_string, uint32_t option, bool from_end,
                 uint32_t* r_length) {
  Side text = RangeSide(ZnStringResolved(string), range);
  Side affix = WholeSide(ZnStringResolved(affix_string));
  if (text.native && affix.native) {
    uint32_t n = NativeSharedCount(text, affix, option, from_end);
    *r_length = n;
    return n == affix.length;
  }
  ZnSharedRun run = ZnUnicodeSharedRun(text.chars, text.length, text.native, affix.chars, affix.length,
                                       affix.native, option, from_end);
  *r_length = run.left_length;
  if (!run.right_exhausted) return false;
  // The rule about native text still decides whether the whole affix can
  // match; the length above is the common run either way.
  if (text.native && affix.length != 0 && CantMatchNative(affix_string, option)) return false;
  return true;
}

}  // namespace

bool ZnStringIsEqualTo(ZnStringRef string, ZnStringRef other, uint32_t option) {
  ZnStringCell* a = ZnStringResolved(string);
  ZnStringCell* b = ZnStringResolved(other);
  if (a == b) return true;
  if ((a->length == 0) != (b->length == 0)) return false;
  if (ZnStringCellIsNative(a) && ZnStringCellIsNative(b)) {
    // The same bytes are equal under every option. Native characters are
    // all precomposed or spacing, so different bytes differ unless case is
    // ignored.
    if (a->length == b->length && std::memcmp(a->native_chars, b->native_chars, a->length) == 0) return true;
    if (option == kZnStringOptionExact || option == kZnStringOptionNormalized) return false;
  }
  return SidesEqual(WholeSide(a), string, WholeSide(b), other, option);
}

bool ZnStringSubstringIsEqualTo(ZnStringRef string, ZnRange range, ZnStringRef other, uint32_t option) {
  const ZnStringCell* a = ZnStringResolved(string);
  const ZnStringCell* b = ZnStringResolved(other);
  Side left = RangeSide(a, range);
  bool left_whole = left.length == a->length;
  return SidesEqual(left, left_whole ? string : nullptr, WholeSide(b), other, option);
}

bool ZnStringSubstringIsEqualToSubstring(ZnStringRef string, ZnRange range, ZnStringRef other, ZnRange other_range,
                                         uint32_t option) {
  const ZnStringCell* a = ZnStringResolved(string);
  const ZnStringCell* b = ZnStringResolved(other);
  Side left = RangeSide(a, range);
  Side right = RangeSide(b, other_range);
  return SidesEqual(left, left.length == a->length ? string : nullptr, right,
                    right.length == b->length ? other : nullptr, option);
}

bool ZnStringIsEqualToNativeChars(ZnStringRef string, const ZnNativeChar* chars, uint32_t count, uint32_t option) {
  const ZnStringCell* cell = ZnStringResolved(string);
  // No temporary string is needed: the kernels take native text directly.
  return SidesEqual(WholeSide(cell), string, NativeSide(chars, count), nullptr, option);
}

bool ZnNativeCharsAreEqual(const ZnNativeChar* left, uint32_t left_count, const ZnNativeChar* right,
                           uint32_t right_count, uint32_t option) {
  return left_count == right_count && NativeRunsEqual(left, right, left_count, option);
}

bool ZnStringIsEqualToCString(ZnStringRef string, const char* cstring, uint32_t option) {
  size_t length = std::strlen(cstring);
  if (length > UINT32_MAX) return false;
  return ZnStringIsEqualToNativeChars(string, cstring, static_cast<uint32_t>(length), option);
}

int32_t ZnStringCompareTo(ZnStringRef string, ZnStringRef other, uint32_t option) {
  ZnStringCell* a = ZnStringResolved(string);
  ZnStringCell* b = ZnStringResolved(other);
  if (a == b) return 0;
  Side left = WholeSide(a);
  Side right = WholeSide(b);
  if (!left.native || !right.native)
    return ZnUnicodeCompare(left.chars, left.length, left.native, right.chars, right.length, right.native, option);
  bool caseless = NativeCaseless(option);
  uint32_t limit = left.length < right.length ? left.length : right.length;
  for (uint32_t i = 0; i < limit; ++i) {
    uint8_t x = NativeByte(left.chars, i, caseless);
    uint8_t y = NativeByte(right.chars, i, caseless);
    if (x != y) return static_cast<int32_t>(x) - static_cast<int32_t>(y);
  }
  return ClampDifference(static_cast<int64_t>(left.length) - static_cast<int64_t>(right.length));
}

bool ZnStringBeginsWith(ZnStringRef string, ZnStringRef prefix, uint32_t option, uint32_t* r_matched) {
  return AffixMatch(WholeSide(ZnStringResolved(string)), WholeSide(ZnStringResolved(prefix)), prefix, option, false,
                    r_matched);
}

bool ZnStringBeginsWithCString(ZnStringRef string, const char* prefix, uint32_t option) {
  size_t length = std::strlen(prefix);
  if (length > UINT32_MAX) return false;
  return AffixMatch(WholeSide(ZnStringResolved(string)), NativeSide(prefix, static_cast<uint32_t>(length)), nullptr,
                    option, false, nullptr);
}

bool ZnStringEndsWith(ZnStringRef string, ZnStringRef suffix, uint32_t option, uint32_t* r_matched) {
  return AffixMatch(WholeSide(ZnStringResolved(string)), WholeSide(ZnStringResolved(suffix)), suffix, option, true,
                    r_matched);
}

bool ZnStringEndsWithCString(ZnStringRef string, const char* suffix, uint32_t option) {
  size_t length = std::strlen(suffix);
  if (length > UINT32_MAX) return false;
  return AffixMatch(WholeSide(ZnStringResolved(string)), NativeSide(suffix, static_cast<uint32_t>(length)), nullptr,
                    option, true, nullptr);
}

bool ZnStringSharedPrefix(ZnStringRef string, ZnRange range, ZnStringRef prefix, uint32_t option,
                          uint32_t* r_length) {
  return SharedAffix(string, range, prefix, option, false, r_length);
}

bool ZnStringSharedSuffix(ZnStringRef string, ZnRange range, ZnStringRef suffix, uint32_t option,
                          uint32_t* r_length) {
  return SharedAffix(string, range, suffix, option, true, r_length);
}

bool ZnStringWildcardMatch(ZnStringRef source, uint32_t start, uint32_t count, ZnStringRef pattern,
                           uint32_t option) {
  // The caller promises a range inside the source; clamping costs nothing
  // and keeps a wrong range from reading outside the buffer.
  Side text = RangeSide(ZnStringResolved(source), ZnRange{start, count});
  Side pat = WholeSide(ZnStringResolved(pattern));
  return ZnUnicodeWildcardMatch(text.chars, text.length, text.native, pat.chars, pat.length, pat.native, option);
}
