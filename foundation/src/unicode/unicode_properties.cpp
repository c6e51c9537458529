// Character properties by index, the character classes, and the Unicode
// services' start and stop.
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "unicode_private.h"
#include "value/value_private.h"

namespace {

// Indexes 57-94 in order (0-56 are the binary properties of the same
// number).
constexpr int32_t kZnUnicodeHighProperties[] = {
    // 57-78: the integer properties 0x1000-0x1015.
    0x1000, 0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x1007, 0x1008, 0x1009, 0x100A, 0x100B, 0x100C,
    0x100D, 0x100E, 0x100F, 0x1010, 0x1011, 0x1012, 0x1013, 0x1014, 0x1015,
    // 79 General_Category_Mask, 80 Numeric_Value.
    0x2000, 0x3000,
    // 81-86: the code point properties.
    0x4001, 0x4006, 0x4007, 0x4008, 0x4009, 0x400D,
    // 87-94: the string properties.
    0x4000, 0x4002, 0x4003, 0x4004, 0x4005, 0x400A, 0x400B, 0x400C};
// Ties the table to the index range 57-94: 22 integer, 2 mask and numeric, 6 code point and 8
// string entries make 38. An entry added or dropped would shift the meaning of the indexes after
// it.
static_assert(sizeof(kZnUnicodeHighProperties) / sizeof(kZnUnicodeHighProperties[0]) == 95 - 57);

// Both the limit for binary properties and the offset subtracted before looking into the table
// above.
constexpr uint32_t kZnBinaryPropertyCount = 57;

inline UChar32 ToUChar32(ZnCodepoint cp) { return static_cast<UChar32>(cp); }

// The text of the last string property asked for: at most 255 name
// characters or a 16-unit mapping, plus the NUL.
thread_local ZnChar s_string_property[256];

}  // namespace

// Turns the library's dense index into ICU's sparse property number. Index 12 stays 12, while
// index 80 reads table entry 80 - 57 = 23, which is 0x3000, the numeric value.
int32_t zn_unicode::PropertyForIndex(uint32_t index) {
  if (index < kZnBinaryPropertyCount) return static_cast<int32_t>(index);
  if (index < kZnUnicodePropertyCount) return kZnUnicodeHighProperties[index - kZnBinaryPropertyCount];
  return UCHAR_INVALID_CODE;
}

// ---------------------------------------------------------------------------
// Start and stop.

bool ZnUnicodeInitialize() {
  // ICU makes its normaliser instances once and owns them; asking for them
  // here loads the data before any comparison needs it. A failure shows up
  // later as false from the normalisers, so start-up still succeeds.
  UErrorCode status = U_ZERO_ERROR;
  // All four calls share one status, and ICU functions return at once when handed a failed status,
  // so after one failure the remaining calls load nothing.
  unorm2_getNFCInstance(&status);
  unorm2_getNFDInstance(&status);
  unorm2_getNFKCInstance(&status);
  unorm2_getNFKDInstance(&status);
  return true;
}

// The buffer is thread-local, so this empties the calling thread's copy only.
void ZnUnicodeFinalize() { s_string_property[0] = 0; }

// The caller owns the block and frees it with ZnMemoryDeallocate, as ZnUnicodeRunTransform does
// when its second pass fails.
bool ZnUnicodeAllocateUnits(uint32_t units, ZnChar** r_chars) {
  void* block;
  // Widening to size_t before adding one keeps a count of 0xFFFFFFFF from wrapping to zero where
  // size_t has 64 bits.
  if (!ZnMemoryAllocate((static_cast<size_t>(units) + 1) * sizeof(ZnChar), &block)) return false;
  *r_chars = static_cast<ZnChar*>(block);
  return true;
}

// ---------------------------------------------------------------------------
// Properties by index.

bool ZnUnicodeGetBinaryProperty(ZnCodepoint cp, uint32_t index) {
  // Indexes from 57 up are not yes/no properties here, so they answer false and are never passed
  // to ICU.
  if (index >= kZnBinaryPropertyCount) return false;
  return u_hasBinaryProperty(ToUChar32(cp), static_cast<UProperty>(index)) != 0;
}

// An index out of range gives 0, which is also a valid value of many properties, so the result
// alone does not tell the two apart.
int32_t ZnUnicodeGetIntegerProperty(ZnCodepoint cp, uint32_t index) {
  int32_t property = zn_unicode::PropertyForIndex(index);
  if (property == UCHAR_INVALID_CODE) return 0;
  return u_getIntPropertyValue(ToUChar32(cp), static_cast<UProperty>(property));
}

double ZnUnicodeGetFloatProperty(ZnCodepoint cp, uint32_t index) {
  // NaN marks a wrong index. It differs from the answer for a character without a numeric value,
  // for which ICU returns its U_NO_NUMERIC_VALUE constant.
  if (index != kZnUnicodePropertyNumericValue) return std::numeric_limits<double>::quiet_NaN();
  return u_getNumericValue(ToUChar32(cp));
}

// Uses the simple mappings, which give one code point for one code point; a character without a
// mapping comes back unchanged. Full mappings that can grow, such as sharp s to "SS", come from
// ZnUnicodeGetStringProperty.
int32_t ZnUnicodeGetCharacterProperty(ZnCodepoint cp, uint32_t index) {
  UChar32 c = ToUChar32(cp);
  switch (index) {
    case kZnUnicodePropertyBidiMirroringGlyph:
      return u_charMirror(c);
    case kZnUnicodePropertySimpleCaseFolding:
      return u_foldCase(c, U_FOLD_CASE_DEFAULT);
    case kZnUnicodePropertySimpleLowercaseMapping:
      return u_tolower(c);
    case kZnUnicodePropertySimpleTitlecaseMapping:
      return u_totitle(c);
    case kZnUnicodePropertySimpleUppercaseMapping:
      return u_toupper(c);
    case kZnUnicodePropertyBidiPairedBracket:
      return u_getBidiPairedBracket(c);
    default:
      // No code point is negative, so -1 can only mean that the index is not one of the six above.
      return -1;
  }
}

// Returns a pointer to this thread's single buffer, so the text lasts only until the next call on
// the same thread; a caller that needs it longer must copy it. Null means an unsupported index,
// while an empty string means that there is no text or ICU failed.
const ZnChar* ZnUnicodeGetStringProperty(ZnCodepoint cp, uint32_t index) {
  constexpr int32_t kCapacity = static_cast<int32_t>(sizeof(s_string_property) / sizeof(ZnChar));
  UChar32 c = ToUChar32(cp);
  UErrorCode status = U_ZERO_ERROR;
  switch (index) {
    case kZnUnicodePropertyCaseFolding:
    case kZnUnicodePropertyLowercaseMapping:
    case kZnUnicodePropertyUppercaseMapping: {
      // Keeps PutCodepoint within its range: a larger value would be cut down to one unit and
      // mapped as some unrelated character. Values above INT32_MAX arrive here as negative.
      if (c < 0 || c > 0x10FFFF) {
        s_string_property[0] = 0;
        return s_string_property;
      }
      // Two units are enough, because a code point above 0xFFFF becomes exactly one surrogate
      // pair.
      ZnChar source[2];
      int32_t source_length = static_cast<int32_t>(zn_unicode::PutCodepoint(source, 0, cp));
      int32_t length;
      if (index == kZnUnicodePropertyCaseFolding)
        length = u_strFoldCase(s_string_property, kCapacity, source, source_length, U_FOLD_CASE_DEFAULT, &status);
      else if (index == kZnUnicodePropertyLowercaseMapping)
        length = u_strToLower(s_string_property, kCapacity, source, source_length, "", &status);
      else
        length = u_strToUpper(s_string_property, kCapacity, source, source_length, "", &status);
      // A length equal to the capacity must be refused too, since the NUL below would then land
      // one past the end of the buffer.
      if (U_FAILURE(status) || length < 0 || length >= kCapacity) length = 0;
      s_string_property[length] = 0;
      return s_string_property;
    }
    case kZnUnicodePropertyName:
    case kZnUnicodePropertyUnicode1Name: {
      char name[256];
      UCharNameChoice choice = index == kZnUnicodePropertyName ? U_UNICODE_CHAR_NAME : U_UNICODE_10_CHAR_NAME;
      // ICU writes names as char, so they go through a local buffer and are widened unit by unit
      // into the ZnChar one.
      int32_t length = u_charName(c, choice, name, static_cast<int32_t>(sizeof(name)), &status);
      if (U_FAILURE(status) || length < 0 || length >= kCapacity) length = 0;
      // Names are plain ASCII.
      for (int32_t i = 0; i < length; ++i) s_string_property[i] = static_cast<uint8_t>(name[i]);
      s_string_property[length] = 0;
      return s_string_property;
    }
    default:
      return nullptr;
  }
}

// The name is ICU's own static string and must not be freed; it is null when the index is out of
// range or ICU has no long name for the value.
const char* ZnUnicodeGetPropertyValueName(uint32_t index, int32_t value) {
  int32_t property = zn_unicode::PropertyForIndex(index);
  if (property == UCHAR_INVALID_CODE) return nullptr;
  return u_getPropertyValueName(static_cast<UProperty>(property), value, U_LONG_PROPERTY_NAME);
}

// Fills one element per UTF-16 unit, not per code point, so r_array needs room for count elements
// of the type that kind selects. On false, the elements before the failing one have already been
// written.
bool ZnUnicodeGetProperties(const ZnChar* units, uint32_t count, uint32_t index, uint32_t kind, void* r_array) {
  uint32_t i = 0;
  while (i < count) {
    uint32_t width;
    ZnCodepoint cp = zn_unicode::CodepointAt(units, count, i, &width);
    // Both halves of a surrogate pair receive the value of the whole character, so the array can
    // be indexed by unit: for "a" followed by U+1F600, element 0 is for "a" and elements 1 and 2
    // are the same.
    for (uint32_t k = 0; k < width; ++k) {
      uint32_t at = i + k;
      switch (kind) {
        case kZnUnicodePropertyKindBool:
          static_cast<uint8_t*>(r_array)[at] = ZnUnicodeGetBinaryProperty(cp, index) ? 1 : 0;
          break;
        case kZnUnicodePropertyKindUInt8: {
          int32_t value = ZnUnicodeGetIntegerProperty(cp, index);
          // A value that does not fit fails the call rather than being truncated. The general
          // category mask of a decimal digit is 1 << 9 = 512, so it is refused here but fits the
          // 16-bit kind.
          if (value < 0 || value > 0xFF) return false;
          static_cast<uint8_t*>(r_array)[at] = static_cast<uint8_t>(value);
          break;
        }
        case kZnUnicodePropertyKindUInt16: {
          int32_t value = ZnUnicodeGetIntegerProperty(cp, index);
          if (value < 0 || value > 0xFFFF) return false;
          static_cast<uint16_t*>(r_array)[at] = static_cast<uint16_t>(value);
          break;
        }
        case kZnUnicodePropertyKindUInt32: {
          int32_t value = ZnUnicodeGetIntegerProperty(cp, index);
          if (value < 0) return false;
          static_cast<uint32_t*>(r_array)[at] = static_cast<uint32_t>(value);
          break;
        }
        case kZnUnicodePropertyKindFloat:
          static_cast<float*>(r_array)[at] = static_cast<float>(ZnUnicodeGetFloatProperty(cp, index));
          break;
        case kZnUnicodePropertyKindDouble:
          static_cast<double*>(r_array)[at] = ZnUnicodeGetFloatProperty(cp, index);
          break;
        case kZnUnicodePropertyKindCodepoint:
          // The -1 for an unsupported index is stored as 0xFFFFFFFF, which is no code point.
          static_cast<uint32_t*>(r_array)[at] = static_cast<uint32_t>(ZnUnicodeGetCharacterProperty(cp, index));
          break;
        default:
          return false;
      }
    }
    i += width;
  }
  // Empty input succeeds without looking at kind or index, as both are examined only inside the
  // loop.
  return true;
}

// ---------------------------------------------------------------------------
// Character classes.

bool ZnUnicodeIsAlphabetic(ZnCodepoint cp) { return u_hasBinaryProperty(ToUChar32(cp), UCHAR_ALPHABETIC); }
bool ZnUnicodeIsLowercase(ZnCodepoint cp) { return u_hasBinaryProperty(ToUChar32(cp), UCHAR_LOWERCASE); }
bool ZnUnicodeIsUppercase(ZnCodepoint cp) { return u_hasBinaryProperty(ToUChar32(cp), UCHAR_UPPERCASE); }
// Tests the general category, so only single characters that join an upper and a lower case letter
// count, such as U+01C5; a plain capital does not.
bool ZnUnicodeIsTitlecase(ZnCodepoint cp) { return u_charType(ToUChar32(cp)) == U_TITLECASE_LETTER; }
bool ZnUnicodeIsWhitespace(ZnCodepoint cp) { return u_hasBinaryProperty(ToUChar32(cp), UCHAR_WHITE_SPACE); }
// The mask covers all punctuation categories but no symbols: "_" passes, while "$" and "+" do not.
bool ZnUnicodeIsPunctuation(ZnCodepoint cp) { return (U_GET_GC_MASK(ToUChar32(cp)) & U_GC_P_MASK) != 0; }
bool ZnUnicodeIsDigit(ZnCodepoint cp) { return u_charType(ToUChar32(cp)) == U_DECIMAL_DIGIT_NUMBER; }
// ICU's POSIX class takes decimal digits of every script and fullwidth A-F besides ASCII, so a
// true result does not mean that the character can be parsed as ASCII hex.
bool ZnUnicodeIsHexDigit(ZnCodepoint cp) { return u_hasBinaryProperty(ToUChar32(cp), UCHAR_POSIX_XDIGIT); }
bool ZnUnicodeIsAlphanumeric(ZnCodepoint cp) { return u_hasBinaryProperty(ToUChar32(cp), UCHAR_POSIX_ALNUM); }
bool ZnUnicodeIsBlank(ZnCodepoint cp) { return u_hasBinaryProperty(ToUChar32(cp), UCHAR_POSIX_BLANK); }
bool ZnUnicodeIsControl(ZnCodepoint cp) { return u_charType(ToUChar32(cp)) == U_CONTROL_CHAR; }
bool ZnUnicodeIsGraphic(ZnCodepoint cp) { return u_hasBinaryProperty(ToUChar32(cp), UCHAR_POSIX_GRAPH); }
// Adds blanks to the graphic class but leaves out controls: a space is printable and not graphic,
// a tab is neither.
bool ZnUnicodeIsPrintable(ZnCodepoint cp) { return u_hasBinaryProperty(ToUChar32(cp), UCHAR_POSIX_PRINT); }
bool ZnUnicodeIsIdentifierInitial(ZnCodepoint cp) { return u_hasBinaryProperty(ToUChar32(cp), UCHAR_ID_START); }
// Wider than the initial test: digits and "_" may continue an identifier but not start one.
bool ZnUnicodeIsIdentifierContinue(ZnCodepoint cp) {
  return u_hasBinaryProperty(ToUChar32(cp), UCHAR_ID_CONTINUE);
}
