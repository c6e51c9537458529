// {characters, length} references, line splitting, and the line-ending
// conversions of string values.
#include <cstring>
#include <vector>

#include "cstring_private.h"
#include "engine/cstring_utilities.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "foundation/value.h"

namespace {

// A 16-bit unit at a byte position that need not be aligned.
inline uint16_t ZnReadUnit(const ZnNativeChar* at) {
  uint16_t unit;
  // Copying the bytes avoids reading a uint16_t through a pointer that may be odd. The unit comes
  // out in the machine's own byte order.
  std::memcpy(&unit, at, sizeof unit);
  return unit;
}

// One replacement pass: every non-overlapping occurrence of `from`, scanning
// from the start, becomes `to`.
template <typename Unit>
void ZnReplaceAll(std::vector<Unit>& text, std::initializer_list<Unit> from, std::initializer_list<Unit> to) {
  std::vector<Unit> out;
  out.reserve(text.size() + text.size() / 2);
  // An empty `from` would match everywhere and never advance i, so callers must pass at least one
  // unit.
  size_t n = from.size();
  for (size_t i = 0; i < text.size();) {
    // The bounds test has to come first, since std::equal reads n units from position i without
    // knowing where the text ends.
    if (i + n <= text.size() && std::equal(from.begin(), from.end(), text.begin() + static_cast<ptrdiff_t>(i))) {
      // The replacement goes to a separate buffer and is not scanned again in this pass, so
      // turning "\n" into "\r\n" does not find its own line feed.
      out.insert(out.end(), to.begin(), to.end());
      i += n;
    } else {
      out.push_back(text[i]);
      ++i;
    }
  }
  text.swap(out);
}

template <typename Unit>
void ZnToCRLF(std::vector<Unit>& text) {
  ZnReplaceAll<Unit>(text, {Unit('\n')}, {Unit('\r'), Unit('\n')});
}

template <typename Unit>
void ZnNormalizeLineEndings(std::vector<Unit>& text) {
  // Swapping each CR LF to LF CR first lets the second pass fold both orders of the pair into one
  // LF, and the third turns the returns left over into LF. For example, "a\r\r\nb" becomes
  // "a\r\n\rb", then "a\r\nb", then "a\n\nb": two line ends, as in the input. The order of the
  // three passes matters.
  ZnReplaceAll<Unit>(text, {Unit('\r'), Unit('\n')}, {Unit('\n'), Unit('\r')});
  ZnReplaceAll<Unit>(text, {Unit('\n'), Unit('\r')}, {Unit('\n')});
  ZnReplaceAll<Unit>(text, {Unit('\r')}, {Unit('\n')});
  // Only two-byte units can hold the Unicode separators. The line separator becomes a vertical tab
  // (11) and the paragraph separator a line feed (10), so the two stay distinct.
  if constexpr (sizeof(Unit) == 2) {
    for (Unit& unit : text) {
      if (unit == 0x2028) unit = 11;
      else if (unit == 0x2029) unit = 10;
    }
  }
}

// Runs `edit` over the string's text in its own storage form (native or
// UTF-16) and makes a new string of the result.
template <typename NativeEdit, typename WideEdit>
bool ZnEditStringCopy(ZnStringRef string, ZnStringRef* r_string, NativeEdit native_edit, WideEdit wide_edit) {
  uint32_t length = ZnStringGetLength(string);
  // The vectors may throw std::bad_alloc; it is caught here and reported as a thrown engine error
  // with a false result, so callers see no C++ exception.
  try {
    if (ZnStringIsNative(string)) {
      uint32_t native_length;
      const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(string, &native_length);
      if (chars == nullptr) return false;
      std::vector<ZnNativeChar> text(chars, chars + native_length);
      native_edit(text);
      // An edit can lengthen the text (LF to CR LF doubles a text of line feeds only), so the size
      // is checked again before it is narrowed to 32 bits.
      if (text.size() > UINT32_MAX) return ZnErrorThrowOutOfMemory();
      return ZnStringCreateWithNativeChars(text.data(), static_cast<uint32_t>(text.size()), r_string);
    }
    const ZnChar* units = ZnStringGetCharPtr(string);
    if (units == nullptr) return false;
    std::vector<ZnChar> text(units, units + length);
    wide_edit(text);
    if (text.size() > UINT32_MAX) return ZnErrorThrowOutOfMemory();
    return ZnStringCreateWithChars(text.data(), static_cast<uint32_t>(text.size()), r_string);
  } catch (const std::bad_alloc&) {
    return ZnErrorThrowOutOfMemory();
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// ZnCStringRef

bool ZnCStringRef::Set(const char* s) {
  chars = s;
  length = ZnCStringLength(s);
  return true;
}

bool ZnCStringRef::SetFromCString(const char* s) { return Set(s); }

bool ZnCStringRef::Clone(char** r_copy) const { return ZnCStringCopyChars(chars, length, r_copy); }

bool ZnCStringRef::IsEqualCaseless(const ZnCStringRef& other) const {
  if (length != other.length) return false;
  // Equal lengths are already known here. Testing for length 0 before the comparison means empty
  // references match even when their pointers are null or differ.
  if (chars == other.chars || length == 0) return true;
  return ZnCStringCompareCaselessFirstChars(chars, other.chars, length) == 0;
}

// ---------------------------------------------------------------------------
// String values

bool ZnCStringToCRLF(ZnStringRef string, ZnStringRef* r_string) {
  return ZnEditStringCopy(string, r_string, ZnToCRLF<ZnNativeChar>, ZnToCRLF<ZnChar>);
}

bool ZnStringNormalizeLineEndings(ZnStringRef string, ZnStringRef* r_string) {
  // Native text without a return has nothing to change: copied as it is.
  if (ZnStringIsNative(string)) {
    uint32_t native_length;
    const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(string, &native_length);
    if (chars != nullptr && std::memchr(chars, '\r', native_length) == nullptr)
      return ZnStringCreateWithNativeChars(chars, native_length, r_string);
  }
  return ZnEditStringCopy(string, r_string, ZnNormalizeLineEndings<ZnNativeChar>, ZnNormalizeLineEndings<ZnChar>);
}

bool ZnStringCreateWithCStringRef(ZnCStringRef ref, ZnStringRef* r_string) {
  return ZnStringCreateWithNativeChars(ref.chars, ref.length, r_string);
}

bool ZnCStringRefInitFromString(ZnCStringRef* r_ref, ZnStringRef string) {
  if (!ZnStringNativize(string)) return false;
  uint32_t length;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(string, &length);
  if (chars == nullptr) return false;
  // The reference keeps the pointer itself, not a copy, so it depends on the string's storage
  // staying in place. It is written only once all steps have succeeded.
  r_ref->chars = chars;
  r_ref->length = length;
  return true;
}

void ZnCStringRefInitFromData(ZnCStringRef* r_ref, ZnDataRef data) {
  r_ref->chars = reinterpret_cast<const ZnNativeChar*>(ZnDataGetBytePtr(data));
  r_ref->length = ZnDataGetLength(data);
}

// ---------------------------------------------------------------------------
// Character references

bool ZnCStringRefFindChar(const ZnNativeChar** x_chars, uint32_t* x_length, ZnChar c, bool wide) {
  const ZnNativeChar* chars = *x_chars;
  uint32_t length = *x_length;
  if (chars == nullptr) return false;
  if (wide) {
    // Lengths are in bytes even for wide text, so a last odd byte is never read as half a unit. A
    // match in the second unit of a 6-byte text moves the pointer by 2 and leaves a length of 4.
    // Without a match both arguments keep their values.
    for (uint32_t at = 0; at + 1 < length; at += 2) {
      if (ZnReadUnit(chars + at) == c) {
        *x_chars = chars + at;
        *x_length = length - at;
        return true;
      }
    }
    return false;
  }
  // A single byte cannot equal a larger character, so the scan is skipped.
  if (c > 0xFF) return false;
  for (uint32_t at = 0; at < length; ++at) {
    // Plain char may be signed, and without the cast a byte such as 0xE9 would compare as a
    // negative number and never match.
    if (static_cast<uint8_t>(chars[at]) == c) {
      *x_chars = chars + at;
      *x_length = length - at;
      return true;
    }
  }
  return false;
}

void ZnUtilCharsLowercase(ZnNativeChar* r_buffer, ZnCStringRef ref) {
  // Writes exactly ref.length bytes and no terminator; the buffer must have room for them.
  for (uint32_t i = 0; i < ref.length; ++i)
    r_buffer[i] = static_cast<ZnNativeChar>(ZnAsciiLower(static_cast<uint8_t>(ref.chars[i])));
}

bool ZnUtilCharsFind(ZnCStringRef text, ZnCStringRef pattern, uint32_t* r_offset, bool case_sensitive) {
  // An empty pattern counts as not found, unlike in ZnCStringFind, which finds it at offset 0.
  if (pattern.length == 0 || text.length == 0 || pattern.length > text.length) return false;
  for (uint32_t start = 0; start + pattern.length <= text.length; ++start) {
    bool equal = case_sensitive
                     ? std::memcmp(text.chars + start, pattern.chars, pattern.length) == 0
                     : ZnCStringCompareCaselessFirstChars(text.chars + start, pattern.chars, pattern.length) == 0;
    if (equal) {
      *r_offset = start;
      return true;
    }
  }
  return false;
}

bool ZnUtilSplitLines(ZnCStringRef text, ZnCStringRef** x_lines, uint16_t* r_count, bool wide) {
  // The array from an earlier call is released first, so *x_lines must be null or such an array on
  // entry. After a false result it is null and the count is 0.
  ZnMemoryDeleteArray(*x_lines);
  *x_lines = nullptr;
  *r_count = 0;
  if (text.chars == nullptr) return true;

  uint32_t unit = wide ? 2 : 1;
  uint32_t length = wide ? text.length & ~1u : text.length;
  auto is_line_feed = [&](uint32_t at) {
    // Wide text is compared by whole units, so a unit that merely contains the byte 0x0A, such as
    // 0x0A41, does not end a line.
    return wide ? ZnReadUnit(text.chars + at) == '\n' : text.chars[at] == '\n';
  };

  // A final line feed ends the last line without starting an empty one.
  uint32_t count = 1;
  // Counts the line feeds that have text after them: "a\nb\n" gives 2 lines, and so does "a\nb".
  // Empty text with a non-null pointer gives one empty line.
  for (uint32_t at = 0; at + unit <= length; at += unit)
    if (is_line_feed(at) && at + unit < length) ++count;
  if (count > kZnUtilSplitLinesMaximum) return false;

  ZnCStringRef* lines;
  if (!ZnMemoryNewArray(count, lines)) return false;
  uint32_t index = 0;
  uint32_t start = 0;
  for (uint32_t at = 0; at + unit <= length; at += unit) {
    if (!is_line_feed(at)) continue;
    // Each entry points into the caller's text, so the lines are usable only as long as that text.
    // Lengths are in bytes and leave out the line feed.
    lines[index++] = {text.chars + start, at - start};
    start = at + unit;
    if (start >= length) break;
  }
  // Fills the last line when no line feed ended it: in "a\nb" the loop stores "a", and this stores
  // "b" from start 2 with length 1.
  if (index < count) lines[index++] = {text.chars + start, length > start ? length - start : 0};
  *x_lines = lines;
  *r_count = static_cast<uint16_t>(count);
  return true;
}
