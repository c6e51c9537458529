// Unicode character services (properties, classes, the foundation's own
// line-breaking and combining-mark tables, grapheme boundaries,
// normalisation, case mapping, folding and collation) and the comparison
// kernels that run over raw native or UTF-16 buffers through text filters.
#pragma once

#include "foundation/api.h"

// A locale value (reference counted on its own; see the locale services).
struct ZnLocale;
typedef struct ZnLocale* ZnLocaleRef;

// An ICU collator made by ZnUnicodeCreateCollator.
struct ZnUnicodeCollator;
typedef struct ZnUnicodeCollator* ZnUnicodeCollatorRef;

// ---------------------------------------------------------------------------
// Character properties by index (0-94).

// Property indexes that callers name directly.
enum : uint32_t {
  kZnUnicodePropertyAlphabetic = 0,
  kZnUnicodePropertyGraphemeBase = 10,
  kZnUnicodePropertyIDContinue = 15,
  kZnUnicodePropertyIDStart = 16,
  kZnUnicodePropertyLowercase = 22,
  kZnUnicodePropertyUppercase = 30,
  kZnUnicodePropertyWhiteSpace = 31,
  kZnUnicodePropertyBidiClass = 57,
  kZnUnicodePropertyGraphemeClusterBreak = 75,
  kZnUnicodePropertyGeneralCategoryMask = 79,
  kZnUnicodePropertyNumericValue = 80,
  kZnUnicodePropertyBidiMirroringGlyph = 81,
  kZnUnicodePropertySimpleCaseFolding = 82,
  kZnUnicodePropertySimpleLowercaseMapping = 83,
  kZnUnicodePropertySimpleTitlecaseMapping = 84,
  kZnUnicodePropertySimpleUppercaseMapping = 85,
  kZnUnicodePropertyBidiPairedBracket = 86,
  kZnUnicodePropertyAge = 87,
  kZnUnicodePropertyCaseFolding = 88,
  kZnUnicodePropertyISOComment = 89,
  kZnUnicodePropertyLowercaseMapping = 90,
  kZnUnicodePropertyName = 91,
  kZnUnicodePropertyTitlecaseMapping = 92,
  kZnUnicodePropertyUnicode1Name = 93,
  kZnUnicodePropertyUppercaseMapping = 94,
  kZnUnicodePropertyCount = 95,
};

// Element kinds of ZnUnicodeGetProperties.
enum : uint32_t {
  kZnUnicodePropertyKindBool = 0,     // uint8_t 0 or 1
  kZnUnicodePropertyKindUInt8 = 1,    // uint8_t
  kZnUnicodePropertyKindUInt16 = 2,   // uint16_t
  kZnUnicodePropertyKindUInt32 = 3,   // uint32_t
  kZnUnicodePropertyKindFloat = 4,    // float
  kZnUnicodePropertyKindDouble = 5,   // double
  kZnUnicodePropertyKindCodepoint = 6 // uint32_t code point
};

ZN_API bool ZnUnicodeGetBinaryProperty(ZnCodepoint cp, uint32_t index);
// 0 for an index that is not an integer property.
ZN_API int32_t ZnUnicodeGetIntegerProperty(ZnCodepoint cp, uint32_t index);
// ICU's numeric value for index 80; NaN for any other index.
ZN_API double ZnUnicodeGetFloatProperty(ZnCodepoint cp, uint32_t index);
// The code point property for indexes 81-86; -1 for any other index.
ZN_API int32_t ZnUnicodeGetCharacterProperty(ZnCodepoint cp, uint32_t index);
// NUL-terminated text owned by the service, valid until its next call; null
// for an index without a string form.
ZN_API const ZnChar* ZnUnicodeGetStringProperty(ZnCodepoint cp, uint32_t index);
// The long name of an integer property's value; null when there is none.
ZN_API const char* ZnUnicodeGetPropertyValueName(uint32_t index, int32_t value);
// Fills one element of the kind per UTF-16 unit (both units of a surrogate
// pair get the pair's value); false at the first value that does not fit.
ZN_API bool ZnUnicodeGetProperties(const ZnChar* units, uint32_t count, uint32_t index, uint32_t kind,
                                   void* r_array);

// ---------------------------------------------------------------------------
// Character classes.

ZN_API bool ZnUnicodeIsAlphabetic(ZnCodepoint cp);
ZN_API bool ZnUnicodeIsLowercase(ZnCodepoint cp);
ZN_API bool ZnUnicodeIsUppercase(ZnCodepoint cp);
ZN_API bool ZnUnicodeIsTitlecase(ZnCodepoint cp);
ZN_API bool ZnUnicodeIsWhitespace(ZnCodepoint cp);
ZN_API bool ZnUnicodeIsPunctuation(ZnCodepoint cp);
ZN_API bool ZnUnicodeIsDigit(ZnCodepoint cp);
ZN_API bool ZnUnicodeIsHexDigit(ZnCodepoint cp);
ZN_API bool ZnUnicodeIsAlphanumeric(ZnCodepoint cp);
ZN_API bool ZnUnicodeIsBlank(ZnCodepoint cp);
ZN_API bool ZnUnicodeIsControl(ZnCodepoint cp);
ZN_API bool ZnUnicodeIsGraphic(ZnCodepoint cp);
ZN_API bool ZnUnicodeIsPrintable(ZnCodepoint cp);
ZN_API bool ZnUnicodeIsIdentifierInitial(ZnCodepoint cp);
ZN_API bool ZnUnicodeIsIdentifierContinue(ZnCodepoint cp);

// ---------------------------------------------------------------------------
// The foundation's own tables.

ZN_API bool ZnUnicodeIsCombiningMark(ZnCodepoint cp);
ZN_API bool ZnUnicodeIsBreakAnywhere(ZnCodepoint cp);
// Bit 0: no line break before the character; bit 1: none after it.
ZN_API uint32_t ZnUnicodeGetLineBreakRestriction(ZnCodepoint cp);

// True when a grapheme cluster boundary lies between two adjacent code points.
ZN_API bool ZnUnicodeIsGraphemeBreak(ZnCodepoint left, ZnCodepoint right);

// ---------------------------------------------------------------------------
// Whole-text transformations. Each result is a new buffer allocated with
// ZnMemoryAllocate that the caller frees with ZnMemoryDeallocate; false when
// ICU reports an error or memory runs out (no pending error).

ZN_API bool ZnUnicodeNormalizeNFC(const ZnChar* chars, uint32_t count, ZnChar** r_chars, uint32_t* r_count);
ZN_API bool ZnUnicodeNormalizeNFD(const ZnChar* chars, uint32_t count, ZnChar** r_chars, uint32_t* r_count);
ZN_API bool ZnUnicodeNormalizeNFKC(const ZnChar* chars, uint32_t count, ZnChar** r_chars, uint32_t* r_count);
ZN_API bool ZnUnicodeNormalizeNFKD(const ZnChar* chars, uint32_t count, ZnChar** r_chars, uint32_t* r_count);

// Full case mappings for the locale; the result carries a NUL that the count
// does not include.
ZN_API bool ZnUnicodeLowercase(ZnLocaleRef locale, const ZnChar* chars, uint32_t count, ZnChar** r_chars,
                               uint32_t* r_count);
ZN_API bool ZnUnicodeUppercase(ZnLocaleRef locale, const ZnChar* chars, uint32_t count, ZnChar** r_chars,
                               uint32_t* r_count);
// Each code point replaced by its simple uppercase mapping.
ZN_API bool ZnUnicodeFold(const ZnChar* chars, uint32_t count, ZnChar** r_chars, uint32_t* r_count);

// ---------------------------------------------------------------------------
// Collation.

// Collator flags: low 4 bits strength (1 primary, 2 secondary, 3 tertiary,
// 4 quaternary, 15 identical, else the default).
enum : uint32_t {
  kZnUnicodeCollateStrengthMask = 0x0F,
  kZnUnicodeCollateStrengthPrimary = 1,
  kZnUnicodeCollateStrengthSecondary = 2,
  kZnUnicodeCollateStrengthTertiary = 3,
  kZnUnicodeCollateStrengthQuaternary = 4,
  kZnUnicodeCollateStrengthIdentical = 15,
  kZnUnicodeCollateNormalize = 0x10,
  kZnUnicodeCollateNumeric = 0x20,
  kZnUnicodeCollateAlternateShifted = 0x40,
};

// A collator for the locale (null: the default locale), falling back to the
// default locale's collator; false when neither can be made.
ZN_API bool ZnUnicodeCreateCollator(ZnLocaleRef locale, uint32_t flags, ZnUnicodeCollatorRef* r_collator);
ZN_API void ZnUnicodeDestroyCollator(ZnUnicodeCollatorRef collator);
// Comparison option to collator flags: 0 → 15, 1 → 31, 2 → 3, other → 18.
ZN_API uint32_t ZnUnicodeCollateOptionToFlags(uint32_t option);
// -1, 0 or 1 under a collator made for the locale and flags; 0 when no
// collator can be made.
ZN_API int32_t ZnUnicodeCollate(ZnLocaleRef locale, uint32_t flags, const ZnChar* left, uint32_t left_count,
                                const ZnChar* right, uint32_t right_count);
// The collator's sort key; the bytes are allocated with ZnMemoryAllocate.
ZN_API bool ZnUnicodeCreateSortKey(ZnUnicodeCollatorRef collator, const ZnChar* chars, uint32_t count,
                                   uint8_t** r_key, uint32_t* r_key_length);

// ---------------------------------------------------------------------------
// Comparison kernels. Each text is (pointer, count, native): native texts
// are bytes of the native character set, others UTF-16 units. The option is
// the comparison option (0 exact, 1 normalised, 2 caseless, 3 both).

// The difference of the first differing code points; else 1 when only the
// left has code points left, -1 when only the right has, 0 when both end.
ZN_API int32_t ZnUnicodeCompare(const void* left, uint32_t left_count, bool left_native, const void* right,
                                uint32_t right_count, bool right_native, uint32_t option);
// Units of each text that form their longest common prefix (suffix; counted
// from the ends); both 0 when either text is empty.
ZN_API void ZnUnicodeSharedPrefix(const void* left, uint32_t left_count, bool left_native, const void* right,
                                  uint32_t right_count, bool right_native, uint32_t option,
                                  uint32_t* r_left_length, uint32_t* r_right_length);
ZN_API void ZnUnicodeSharedSuffix(const void* left, uint32_t left_count, bool left_native, const void* right,
                                  uint32_t right_count, bool right_native, uint32_t option,
                                  uint32_t* r_left_length, uint32_t* r_right_length);
// True when the whole prefix (suffix) matches; r_matched (may be null) gets
// the units of the text that it covers.
ZN_API bool ZnUnicodeBeginsWith(const void* text, uint32_t text_count, bool text_native, const void* prefix,
                                uint32_t prefix_count, bool prefix_native, uint32_t option, uint32_t* r_matched);
ZN_API bool ZnUnicodeEndsWith(const void* text, uint32_t text_count, bool text_native, const void* suffix,
                              uint32_t suffix_count, bool suffix_native, uint32_t option, uint32_t* r_matched);
// The unit index where the first (last) code point equal to the one sought
// (folded first under options 2 and 3) begins.
ZN_API bool ZnUnicodeFirstIndexOfChar(const ZnChar* text, uint32_t text_count, ZnCodepoint cp, uint32_t option,
                                      uint32_t* r_index);
ZN_API bool ZnUnicodeLastIndexOfChar(const ZnChar* text, uint32_t text_count, ZnCodepoint cp, uint32_t option,
                                     uint32_t* r_index);
// First (last) occurrence of the needle, as a unit index of the text.
ZN_API bool ZnUnicodeFirstIndexOf(const void* text, uint32_t text_count, bool text_native, const void* needle,
                                  uint32_t needle_count, bool needle_native, uint32_t option, uint32_t* r_index);
ZN_API bool ZnUnicodeLastIndexOf(const void* text, uint32_t text_count, bool text_native, const void* needle,
                                 uint32_t needle_count, bool needle_native, uint32_t option, uint32_t* r_index);
ZN_API bool ZnUnicodeContains(const void* text, uint32_t text_count, bool text_native, const void* needle,
                              uint32_t needle_count, bool needle_native, uint32_t option);
// First occurrence as a range of units of the text.
ZN_API bool ZnUnicodeFind(const void* text, uint32_t text_count, bool text_native, const void* needle,
                          uint32_t needle_count, bool needle_native, uint32_t option, ZnRange* r_range);
// FNV-1a over the low 16 bits of each filtered code point.
ZN_API uint32_t ZnUnicodeHash(const ZnChar* chars, uint32_t count, uint32_t option);
// Whether the whole text matches the whole pattern ("*", "?", "[set]").
ZN_API bool ZnUnicodeWildcardMatch(const void* text, uint32_t text_count, bool text_native, const void* pattern,
                                   uint32_t pattern_count, bool pattern_native, uint32_t option);
