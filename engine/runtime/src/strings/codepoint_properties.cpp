// The properties of one code point by name (codepointproperty).
#include <cstring>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/strings_unicode.h"

// Ties each property name to the number that the ZnUnicode calls take. PropertyValue tells the
// kind of a property from its number alone, so the numbers must stay grouped by kind: up to 56
// boolean, 57 to 79 integer, 80 real, 81 to 86 code point, and string from 87 on. No row has the
// number 17, so a row's position is not its number. Names are spelled with blanks, since
// FindProperty turns "_" into a blank only in the name it is asked for.
const ZnCodepointPropertyName kZnCodepointPropertyNames[kZnCodepointPropertyNameCount] = {
    // Boolean properties.
    {"Alphabetic", 0},
    {"ASCII Hex Digit", 1},
    {"Bidi Control", 2},
    {"Bidi Mirrored", 3},
    {"Dash", 4},
    {"Default Ignorable Codepoint", 5},
    {"Deprecated", 6},
    {"Diacritic", 7},
    {"Extender", 8},
    {"Full Composition Exclusion", 9},
    {"Grapheme Base", 10},
    {"Grapheme Extend", 11},
    {"Grapheme Link", 12},
    {"Hex Digit", 13},
    {"Hyphen", 14},
    {"ID Continue", 15},
    {"ID Start", 16},
    {"IDS Binary Operator", 18},
    {"IDS Trinary Operator", 19},
    {"Join Control", 20},
    {"Logical Order Exception", 21},
    {"Lowercase", 22},
    {"Math", 23},
    {"Noncharacter Codepoint", 24},
    {"Quotation Mark", 25},
    {"Radical", 26},
    {"Soft Dotted", 27},
    {"Terminal Punctuation", 28},
    {"Unified Ideograph", 29},
    {"Uppercase", 30},
    {"White Space", 31},
    {"XID Continue", 32},
    {"XID Start", 33},
    {"CASE SENSITIVE", 34},
    {"STerm", 35},
    {"Variation Selector", 36},
    {"NFD INERT", 37},
    {"NFKD INERT", 38},
    {"NFC INERT", 39},
    {"NFKC INERT", 40},
    {"SEGMENT STARTER", 41},
    {"Pattern Syntax", 42},
    {"Pattern White Space", 43},
    {"POSIX ALNUM", 44},
    {"POSIX BLANK", 45},
    {"POSIX GRAPH", 46},
    {"POSIX PRINT", 47},
    {"POSIX HEX DIGIT", 48},
    {"Cased", 49},
    {"Case Ignorable", 50},
    {"Changes When Lowercased", 51},
    {"Changes When Uppercased", 52},
    {"Changes When Titlecased", 53},
    {"Changes When Casefolded", 54},
    {"Changes When Casemapped", 55},
    {"Changes When NFKC Casefolded", 56},
    // Integer properties.
    {"Bidi Class", 57},
    {"Block", 58},
    {"Canonical Combining Class", 59},
    {"Decomposition Type", 60},
    {"East Asian Width", 61},
    {"General Category", 62},
    {"Joining Group", 63},
    {"Joining Type", 64},
    {"Line Break", 65},
    {"Numeric Type", 66},
    {"Script", 67},
    {"Hangul Syllable Type", 68},
    {"NFD Quick Check", 69},
    {"NFKD Quick Check", 70},
    {"NFC Quick Check", 71},
    {"NFKC Quick Check", 72},
    {"LEAD CANONICAL COMBINING CLASS", 73},
    {"TRAIL CANONICAL COMBINING CLASS", 74},
    {"Grapheme Cluster Break", 75},
    {"Sentence Break", 76},
    {"Word Break", 77},
    {"Bidi Paired Bracket Type", 78},
    {"GENERAL CATEGORY MASK", 79},
    // The real-valued property.
    {"Numeric Value", 80},
    // Code point properties.
    {"Bidi Mirroring Glyph", 81},
    {"Simple Case Folding", 82},
    {"Simple Lowercase Mapping", 83},
    {"Simple Titlecase Mapping", 84},
    {"Simple Uppercase Mapping", 85},
    {"Bidi Paired Bracket", 86},
    // String properties.
    {"Age", 87},
    {"Case Folding", 88},
    {"ISO Comment", 89},
    {"Lowercase Mapping", 90},
    {"Name", 91},
    {"Titlecase Mapping", 92},
    {"Unicode 1 Name", 93},
    {"Uppercase Mapping", 94},
};

namespace {

// The last number of three of the kinds. PropertyValue tests them in rising order, each test
// relying on the ones before it having failed, so a change to the numbers in the table has to be
// carried over here.
constexpr uint32_t kLastBoolean = 56;
constexpr uint32_t kLastInteger = 79;
constexpr uint32_t kLastCodepoint = 86;

// The row whose name equals the property name caselessly once every "_"
// of it is a blank.
const ZnCodepointPropertyName* FindProperty(ZnStringRef property) {
  uint32_t length = ZnStringGetLength(property);
  for (const ZnCodepointPropertyName& row : kZnCodepointPropertyNames) {
    // Names match only as a whole. Equal lengths also keep row.name[i] within the row's name in
    // the loop below.
    if (std::strlen(row.name) != length) continue;
    bool equal = true;
    for (uint32_t i = 0; i < length && equal; ++i) {
      ZnChar unit = ZnStringGetCharAtIndex(property, i);
      // So "ID_Start" finds the row "ID Start".
      if (unit == '_') unit = ' ';
      char expected = row.name[i];
      // Setting the bit 0x20 makes an ASCII capital small: "A" is 0x41 and "a" is 0x61. Both sides
      // are folded because the rows mix their case, as in "POSIX ALNUM" and "Dash".
      if (unit >= 'A' && unit <= 'Z') unit = static_cast<ZnChar>(unit | 0x20);
      if (expected >= 'A' && expected <= 'Z') expected = static_cast<char>(expected | 0x20);
      equal = unit == static_cast<ZnChar>(expected);
    }
    // The row belongs to the constant table, so the caller has nothing to release.
    if (equal) return &row;
  }
  return nullptr;
}

// Makes the text of one code point, which takes one UTF-16 unit or two; `count` says how many of
// the units were filled.
bool CreateCodepointString(ZnCodepoint codepoint, ZnValueRef* r_result) {
  ZnChar units[2];
  uint32_t count = ZnStringCodepointToSurrogates(codepoint, units);
  return ZnStringCreateWithChars(units, count, r_result);
}

// The value of the property for the code point, by the kind its number
// gives.
bool PropertyValue(ZnCodepoint codepoint, uint32_t number, ZnValueRef* r_result) {
  // The shared true and false values are retained, so the caller owns its reference here just as
  // it does with the values that the other kinds create.
  if (number <= kLastBoolean) {
    *r_result = ZnValueRetain(ZnUnicodeGetBinaryProperty(codepoint, number) ? kZnTrue : kZnFalse);
    return true;
  }
  if (number <= kLastInteger) {
    int32_t value = ZnUnicodeGetIntegerProperty(codepoint, number);
    // A value that has a name is given as that name; one without a name is given as the bare
    // number, so the result may be a string or a number.
    const char* name = ZnUnicodeGetPropertyValueName(number, value);
    if (name != nullptr) return ZnStringCreateWithCString(name, r_result);
    return ZnNumberCreateWithInteger(value, r_result);
  }
  // Has to stand before the code point test: the number of "Numeric Value" is 80, which is also
  // below kLastCodepoint, and its value would be taken for a character.
  if (number == kZnUnicodePropertyNumericValue)
    return ZnNumberCreateWithReal(ZnUnicodeGetFloatProperty(codepoint, number), r_result);
  if (number <= kLastCodepoint)
    return CreateCodepointString(static_cast<ZnCodepoint>(ZnUnicodeGetCharacterProperty(codepoint, number)),
                                 r_result);
  const ZnChar* text = ZnUnicodeGetStringProperty(codepoint, number);
  // No text for this code point is an answer, not an error: the result is the empty string.
  if (text == nullptr) {
    *r_result = ZnValueRetain(kZnEmptyString);
    return true;
  }
  return ZnStringCreateWithWString(text, r_result);
}

}  // namespace

void ZnStringsEvalCodepointProperty(ZnExecContext& context, ZnStringRef codepoint, ZnStringRef property,
                                    ZnValueRef* r_result) {
  uint32_t length = ZnStringGetLength(codepoint);
  // Accepts exactly one code point: a single unit, or two units that form a surrogate pair. The
  // empty string and "ab" both throw.
  if (length != 1 && !(length == 2 && ZnStringIsValidSurrogatePair(codepoint, 0))) {
    ZnRuntimeThrow(context, kZnExecErrorCodepointPropertyCodepoint);
    return;
  }
  const ZnCodepointPropertyName* row = FindProperty(property);
  // An unknown name has an error of its own, apart from that of a bad code point. Both throws
  // return before anything is written to *r_result.
  if (row == nullptr) {
    ZnRuntimeThrow(context, kZnExecErrorCodepointPropertyName);
    return;
  }
  // False means that the result value could not be created, which is reported as a general failure
  // and not as an error of the property.
  if (!PropertyValue(ZnStringGetCodepointAtIndex(codepoint, 0), row->number, r_result)) ZnRuntimeFail(context);
}
