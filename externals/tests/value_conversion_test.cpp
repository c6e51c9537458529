// The conversions between engine values and the C types of plug-ins: one
// table of fetches by value type and options, then storing, appending and
// the buffers that fetches hand out.
#include "externals/value_conversion.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "engine/exec_context.h"
#include "externals/external_variable.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/number.h"
#include "test_values.h"

namespace {

// Sends engine values out to C types and C values back into variables, and checks both the result
// and the error code. For fetches, a table row describes an input, MakeInput builds the value, a
// holder carries it and FetchAsText turns whatever type comes out into text, so one comparison
// serves all rows. The later tests store and append through a holder and read it back with TextOf.
// Ownership differs by type: native text stays in the variable's buffer, while UTF-8 and UTF-16
// buffers belong to the caller.
struct Empty {};
struct AnArray {};
// A type of its own, so that MakeInput can tell raw bytes from text: "77" in Bytes becomes a data
// value, in std::string a string value.
struct Bytes {
  std::string bytes;
};
using Input = std::variant<Empty, std::string, double, bool, AnArray, Bytes>;

// A new reference to the value the input describes.
ZnValueRef MakeInput(const Input& input) {
  ZnValueRef value = nullptr;
  // Shared constants are retained before they are returned, so the caller can release every result
  // alike, whether it was created here or not.
  if (std::holds_alternative<Empty>(input)) return ZnValueRetain(kZnEmptyString);
  if (const auto* text = std::get_if<std::string>(&input)) return MakeString(*text);
  if (const auto* boolean = std::get_if<bool>(&input)) return ZnValueRetain(*boolean ? kZnTrue : kZnFalse);
  if (const auto* real = std::get_if<double>(&input)) {
    EXPECT_TRUE(ZnNumberCreateWithReal(*real, &value));
  } else if (std::holds_alternative<AnArray>(input)) {
    EXPECT_TRUE(ZnArrayCreateMutable(&value));
  } else if (const auto* data = std::get_if<Bytes>(&input)) {
    EXPECT_TRUE(ZnDataCreateWithBytes(reinterpret_cast<const uint8_t*>(data->bytes.data()),
                                      static_cast<uint32_t>(data->bytes.size()), &value));
  }
  // Still null if the creation above failed, which its EXPECT has then reported.
  return value;
}

// Fetches by the options' type and gives the result as text: integers in
// decimal, reals with 17 digits, booleans as words, text as its bytes.
std::string FetchAsText(const ZnExecContext& context, ZnExternalVariable* variable, uint32_t options,
                        int32_t* r_error) {
  char buffer[64] = "";
  // Masks out the option bits to choose the C type, but each fetch gets the full options, because
  // the octal and number format bits change the result.
  switch (options & kZnExternalValueTypeMask) {
    case kZnExternalValueTypeBoolean: {
      // Each case starts from a fixed value, so the text is defined even when the fetch fails and
      // writes nothing.
      bool boolean = false;
      *r_error = ZnExternalFetchValue(context, variable, options, &boolean);
      return boolean ? "true" : "false";
    }
    case kZnExternalValueTypeInteger: {
      int32_t integer = 0;
      *r_error = ZnExternalFetchValue(context, variable, options, &integer);
      std::snprintf(buffer, sizeof buffer, "%d", integer);
      return buffer;
    }
    case kZnExternalValueTypeCardinal: {
      uint32_t cardinal = 0;
      *r_error = ZnExternalFetchValue(context, variable, options, &cardinal);
      std::snprintf(buffer, sizeof buffer, "%u", cardinal);
      return buffer;
    }
    case kZnExternalValueTypeReal: {
      double real = 0;
      *r_error = ZnExternalFetchValue(context, variable, options, &real);
      // 17 significant digits tell any two doubles apart, so a result that is slightly off cannot
      // pass. Exact values still print short: 2.5 gives "2.5".
      std::snprintf(buffer, sizeof buffer, "%.17g", real);
      return buffer;
    }
    case kZnExternalValueTypeNativeData: {
      ZnExternalTextData data{nullptr, 0};
      *r_error = ZnExternalFetchValue(context, variable, options, &data);
      // Building the string from the length keeps a NUL inside: "a\0b" comes back with three
      // characters. The null test is needed because a string cannot be built from a null C string.
      return data.chars == nullptr ? "" : std::string(static_cast<const char*>(data.chars), data.length);
    }
    case kZnExternalValueTypeNativeCString:
    case kZnExternalValueTypeUTF8CString: {
      char* chars = nullptr;
      *r_error = ZnExternalFetchValue(context, variable, options, &chars);
      std::string text = chars == nullptr ? "" : chars;
      // The UTF-8 string was allocated for the caller, while the native one lives in the variable
      // and must not be freed here. The text was copied first, so it survives either way.
      if ((options & kZnExternalValueTypeMask) == kZnExternalValueTypeUTF8CString) std::free(chars);
      return text;
    }
    case kZnExternalValueTypeUTF8Data: {
      ZnExternalTextData data{nullptr, 0};
      *r_error = ZnExternalFetchValue(context, variable, options, &data);
      std::string text = data.chars == nullptr ? "" : std::string(static_cast<const char*>(data.chars), data.length);
      // Needs no null test, since free accepts null after a failed fetch.
      std::free(const_cast<void*>(data.chars));
      return text;
    }
    case kZnExternalValueTypeUTF16CString:
    case kZnExternalValueTypeUTF16Data: {
      // The units as hexadecimal numbers separated by spaces.
      ZnExternalTextData data{nullptr, 0};
      ZnChar* string = nullptr;
      // The two UTF-16 types differ in their output: one fills a pointer and a length, the other
      // just a pointer to units ended by zero. The wrong output address would make the fetch write
      // past a variable.
      const bool as_data = (options & kZnExternalValueTypeMask) == kZnExternalValueTypeUTF16Data;
      *r_error = ZnExternalFetchValue(context, variable, options, as_data ? static_cast<void*>(&data) : &string);
      const ZnChar* units = as_data ? static_cast<const ZnChar*>(data.chars) : string;
      std::string text;
      // Data ends by its length and a string at its zero unit. A null pointer skips the loop, so a
      // failed fetch gives an empty text.
      for (uint32_t i = 0; units != nullptr && (as_data ? i < data.length : units[i] != 0); ++i) {
        // "A" followed by the native byte E9 gives "41 E9". Hexadecimal units show the encoding
        // itself, with no further conversion that could hide an error.
        std::snprintf(buffer, sizeof buffer, "%s%X", text.empty() ? "" : " ", unsigned{units[i]});
        text += buffer;
      }
      // At this point units is whichever pointer the fetch filled, so one call covers both types.
      std::free(const_cast<ZnChar*>(units));
      return text;
    }
    case kZnExternalValueTypeNativeChar: {
      // A mark that shows up in the text if a fetch claims success without writing the character.
      char c = '?';
      *r_error = ZnExternalFetchValue(context, variable, options, &c);
      return std::string(1, c);
    }
    // Types without a case of their own come here. The error is what counts, so the output is not
    // read and the text is empty.
    default: {
      uint32_t ignored;
      *r_error = ZnExternalFetchValue(context, variable, options, &ignored);
      return "";
    }
  }
}

// One row of the table. The row's name becomes part of the test's name, the input and options
// drive the fetch, and the last two fields say what must come out.
struct FetchCase {
  // Must stay unique after every character other than a letter or digit has become "_": "a b" and
  // "a-b" would collide.
  const char* name;
  Input input;
  uint32_t options;
  // With 0 the expected text is compared as well; with any other code the row checks the code
  // alone.
  int32_t error;
  // The fetched value as FetchAsText gives it (checked only without error).
  std::string expected;
};

// With this option "017" is read as 1 * 8 + 7 = 15, and "018" is an error rather than a decimal
// 18.
constexpr uint32_t kOctalOn = kZnExternalOctalOn;
// With this option "017" is read as 17, whatever the context says.
constexpr uint32_t kOctalOff = 0x20000000;

// Inputs are spelled out as std::string because a bare literal may turn into the bool of the
// variant. Limits come in pairs on both sides: 2147483648 is too large for an integer but fits a
// cardinal, and 4294967296 fits neither. Numbers one step away from 3 count as 3, whereas 3.1 is
// refused. Adjacent literals such as "12\0" "3" keep the digit from joining the escape before it.
const FetchCase kFetchCases[] = {
    // Integers from text.
    {"decimal", std::string("42"), kZnExternalValueTypeInteger, 0, "42"},
    {"zero fraction", std::string("12.000"), kZnExternalValueTypeInteger, 0, "12"},
    {"point without fraction", std::string("12."), kZnExternalValueTypeInteger, 0, "12"},
    {"fraction", std::string("12.5"), kZnExternalValueTypeInteger, 11, ""},
    {"hexadecimal with spaces", std::string(" 0x1F "), kZnExternalValueTypeInteger, 0, "31"},
    {"hexadecimal capitals", std::string("0XfF"), kZnExternalValueTypeCardinal, 0, "255"},
    {"hexadecimal without digits", std::string("0x"), kZnExternalValueTypeInteger, 10, ""},
    {"negative", std::string("-17"), kZnExternalValueTypeInteger, 0, "-17"},
    {"plus sign", std::string("+17"), kZnExternalValueTypeInteger, 0, "17"},
    {"minus zero as a cardinal", std::string("-0"), kZnExternalValueTypeCardinal, 16, ""},
    {"above the integers", std::string("2147483648"), kZnExternalValueTypeInteger, 16, ""},
    {"above the integers as a cardinal", std::string("2147483648"), kZnExternalValueTypeCardinal, 0, "2147483648"},
    {"lowest integer", std::string("-2147483648"), kZnExternalValueTypeInteger, 0, "-2147483648"},
    {"below the integers", std::string("-2147483649"), kZnExternalValueTypeInteger, 16, ""},
    {"highest cardinal", std::string("4294967295"), kZnExternalValueTypeCardinal, 0, "4294967295"},
    {"beyond 32 bits", std::string("4294967296"), kZnExternalValueTypeCardinal, 16, ""},
    {"beyond 32 bits in hexadecimal", std::string("0x100000000"), kZnExternalValueTypeCardinal, 16, ""},
    {"octal on", std::string("017"), kZnExternalValueTypeInteger | kOctalOn, 0, "15"},
    {"octal off", std::string("017"), kZnExternalValueTypeInteger | kOctalOff, 0, "17"},
    {"octal off by the context", std::string("017"), kZnExternalValueTypeInteger, 0, "17"},
    {"octal with an eight", std::string("018"), kZnExternalValueTypeInteger | kOctalOn, 10, ""},
    {"zero with octal on", std::string("0"), kZnExternalValueTypeInteger | kOctalOn, 0, "0"},
    {"zero fraction with octal on", std::string("0.00"), kZnExternalValueTypeInteger | kOctalOn, 0, "0"},
    {"only white space", std::string(" \t "), kZnExternalValueTypeInteger, 10, ""},
    {"empty", Empty{}, kZnExternalValueTypeInteger, 10, ""},
    {"sign alone", std::string("-"), kZnExternalValueTypeInteger, 10, ""},
    {"left over", std::string("12ab"), kZnExternalValueTypeInteger, 10, ""},
    {"space inside", std::string("1 2"), kZnExternalValueTypeInteger, 10, ""},
    {"NUL inside", std::string("12\0" "3", 4), kZnExternalValueTypeInteger, 10, ""},
    {"boolean as an integer", true, kZnExternalValueTypeInteger, 10, ""},
    {"data as an integer", Bytes{"77"}, kZnExternalValueTypeInteger, 0, "77"},
    {"array as an integer", AnArray{}, kZnExternalValueTypeInteger, 12, ""},
    // Integers from numbers.
    {"nearly three", 3.0000000000000004, kZnExternalValueTypeInteger, 0, "3"},
    {"just below three", 2.9999999999999996, kZnExternalValueTypeInteger, 0, "3"},
    {"three and a tenth", 3.1, kZnExternalValueTypeInteger, 11, ""},
    {"minus one as a cardinal", -1.0, kZnExternalValueTypeCardinal, 16, ""},
    {"minus one", -1.0, kZnExternalValueTypeInteger, 0, "-1"},
    {"number above the integers", 2147483648.0, kZnExternalValueTypeInteger, 16, ""},
    {"number above the cardinals", 4294967296.0, kZnExternalValueTypeCardinal, 16, ""},
    {"infinity", HUGE_VAL, kZnExternalValueTypeInteger, 16, ""},
    {"not a number", NAN, kZnExternalValueTypeInteger, 11, ""},
    // Reals.
    {"real from a number", 2.5, kZnExternalValueTypeReal, 0, "2.5"},
    {"real from text", std::string(" -1.5e3 "), kZnExternalValueTypeReal, 0, "-1500"},
    {"real with a leading point", std::string(".25"), kZnExternalValueTypeReal, 0, "0.25"},
    {"real from hexadecimal", std::string("-0x10"), kZnExternalValueTypeReal, 0, "-16"},
    {"real from octal", std::string("010"), kZnExternalValueTypeReal | kOctalOn, 0, "8"},
    {"real with a leading zero, octal off", std::string("010"), kZnExternalValueTypeReal, 0, "10"},
    {"real below one with octal on", std::string("0.5"), kZnExternalValueTypeReal | kOctalOn, 0, "0.5"},
    {"real from a word", std::string("pi"), kZnExternalValueTypeReal, 10, ""},
    {"real from inf", std::string("inf"), kZnExternalValueTypeReal, 10, ""},
    {"real with space after the sign", std::string("- 5"), kZnExternalValueTypeReal, 10, ""},
    {"real left over", std::string("1.5x"), kZnExternalValueTypeReal, 10, ""},
    {"real from empty", Empty{}, kZnExternalValueTypeReal, 10, ""},
    {"real from an array", AnArray{}, kZnExternalValueTypeReal, 12, ""},
    // Booleans.
    {"boolean", false, kZnExternalValueTypeBoolean, 0, "false"},
    {"TRUE", std::string("TRUE"), kZnExternalValueTypeBoolean, 0, "true"},
    {"False", std::string("False"), kZnExternalValueTypeBoolean, 0, "false"},
    {"yes", std::string("yes"), kZnExternalValueTypeBoolean, 9, ""},
    {"number as a boolean", 1.0, kZnExternalValueTypeBoolean, 9, ""},
    {"array as a boolean", AnArray{}, kZnExternalValueTypeBoolean, 12, ""},
    // Text: numbers by the number format.
    {"number by the context", 2.5, kZnExternalValueTypeNativeCString, 0, "2.5"},
    {"whole number by the context", 12.0, kZnExternalValueTypeNativeCString, 0, "12"},
    {"number with %f", 2.5, kZnExternalValueTypeNativeCString | kZnExternalNumberFormatFixed, 0, "2.500000"},
    {"number with %e", 2.5, kZnExternalValueTypeNativeCString | kZnExternalNumberFormatExponential, 0,
     "2.500000e+00"},
    {"number with %0.16g", 0.1, kZnExternalValueTypeNativeCString | kZnExternalNumberFormatShortest, 0, "0.1"},
    {"boolean as text", true, kZnExternalValueTypeNativeCString, 0, "true"},
    {"empty as text", Empty{}, kZnExternalValueTypeNativeCString, 0, ""},
    {"data as text", Bytes{"a\xE9" "b"}, kZnExternalValueTypeNativeData, 0, "a\xE9" "b"},
    {"array as text", AnArray{}, kZnExternalValueTypeNativeData, 12, ""},
    {"native data with a NUL", std::string("a\0b", 3), kZnExternalValueTypeNativeData, 0, std::string("a\0b", 3)},
    {"native string with a NUL", std::string("a\0b", 3), kZnExternalValueTypeNativeCString, 13, ""},
    {"UTF-8 string", std::string("caf\xE9"), kZnExternalValueTypeUTF8CString, 0, "caf\xC3\xA9"},
    {"UTF-8 data", std::string("\xE9t\xE9"), kZnExternalValueTypeUTF8Data, 0, "\xC3\xA9t\xC3\xA9"},
    {"UTF-16 string", std::string("A\xE9"), kZnExternalValueTypeUTF16CString, 0, "41 E9"},
    {"UTF-16 data", std::string("\x80z"), kZnExternalValueTypeUTF16Data, 0, "20AC 7A"},
    {"first native character", std::string("xyz"), kZnExternalValueTypeNativeChar, 0, "x"},
    {"number as a character", 7.0, kZnExternalValueTypeNativeChar, 0, "7"},
    // Unknown types.
    {"type 11", std::string("1"), 11, 8, ""},
    {"type 255", std::string("1"), 0xFF, 8, ""},
};

// Each row runs as a test of its own, so one failing row does not hide the others.
class FetchTable : public testing::TestWithParam<FetchCase> {};

TEST_P(FetchTable, GivesTheValueOrTheError) {
  const FetchCase& c = GetParam();
  ZnExecContext context;
  // On the heap because the holder counts references and is given up through Release below.
  auto* variable = new ZnExternalValueHolder;
  ZnValueRef value = MakeInput(c.input);
  variable->SetValue(value);
  // The variable keeps a reference of its own, so the test can drop its one before the fetch.
  ZnValueRelease(value);
  // No row expects -1, so a fetch that leaves the error unset fails its row.
  int32_t error = -1;
  const std::string fetched = FetchAsText(context, variable, c.options, &error);
  // Comes after the fetched text was copied, because native text points into the variable's buffer
  // and would go with it.
  variable->Release();
  EXPECT_EQ(error, c.error);
  // After an error the text is just the starting value: "0x" as an integer gives "0" here, while
  // its row leaves the expected text empty.
  if (c.error == kZnExternalErrorNone) {
    EXPECT_EQ(fetched, c.expected);
  }
}

// The lambda makes a test name from the row's name. GoogleTest takes letters, digits and
// underscores there, so "number with %f" becomes "number_with__f".
INSTANTIATE_TEST_SUITE_P(Conversions, FetchTable, testing::ValuesIn(kFetchCases),
                         [](const testing::TestParamInfo<FetchCase>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != 0; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// Reads a variable back as UTF-8 with a fresh context and no options, so numbers take the default
// format. The conversion hands out a new reference, released here; the value from GetValue is only
// borrowed.
std::string TextOf(const ZnExternalVariable& variable) {
  ZnExecContext context;
  ZnStringRef text = nullptr;
  EXPECT_EQ(ZnExternalValueToText(context, 0, variable.GetValue(), &text), 0);
  std::string result = Utf8Text(text);
  ZnValueRelease(text);
  return result;
}

TEST(ExternalValueConversion, StoresEveryType) {
  ZnExternalValueHolder variable;
  const bool yes = true;
  const int32_t integer = -5;
  // Above the highest int32_t, 2147483647: treated as signed it would come back as -294967296.
  const uint32_t cardinal = 4000000000u;
  const double real = 0.25;
  const ZnExternalTextData native{"ab\xE9", 3};
  // The length counts bytes, not characters: two for the accented letter and one for "!".
  const ZnExternalTextData utf8{"\xC3\xA9!", 3};
  // The literal is split because a hexadecimal escape takes every digit that follows and would
  // swallow the "1". The array serves twice: with length 2 as data, and through its closing zero
  // as a string.
  const char16_t utf16_units[] = u"\x20AC" "1";
  const ZnExternalTextData utf16{utf16_units, 2};
  const char one = 'q';
  // The variable type stores from another variable, so its row passes a holder instead of a C
  // value.
  ZnExternalValueHolder other;
  other.SetValue(kZnTrueString);
  struct Row {
    uint32_t type;
    // Points at the value for most types, but for the C string types it is the string itself, not
    // the address of a pointer to it. Storing therefore differs from fetching, which takes the
    // address of the pointer.
    const void* value;
    const char* text;
  } rows[] = {
      {kZnExternalValueTypeVariable, &other, "true"},
      {kZnExternalValueTypeBoolean, &yes, "true"},
      {kZnExternalValueTypeInteger, &integer, "-5"},
      {kZnExternalValueTypeCardinal, &cardinal, "4000000000"},
      {kZnExternalValueTypeReal, &real, "0.25"},
      {kZnExternalValueTypeNativeData, &native, "ab\xC3\xA9"},
      {kZnExternalValueTypeNativeCString, "n\xE9", "n\xC3\xA9"},
      {kZnExternalValueTypeUTF8Data, &utf8, "\xC3\xA9!"},
      {kZnExternalValueTypeUTF8CString, "\xE2\x82\xAC", "\xE2\x82\xAC"},
      {kZnExternalValueTypeUTF16Data, &utf16, "\xE2\x82\xAC" "1"},
      {kZnExternalValueTypeUTF16CString, utf16_units, "\xE2\x82\xAC" "1"},
      {kZnExternalValueTypeNativeChar, &one, "q"},
  };
  // All rows share one variable, so each store must replace what the row before left there. The
  // trace names the type when a row fails.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    EXPECT_EQ(ZnExternalStoreValue(&variable, row.type, row.value), 0);
    EXPECT_EQ(TextOf(variable), row.text);
  }
  EXPECT_EQ(ZnExternalStoreValue(&variable, 23, &one), kZnExternalErrorUnknownValueType);
  // A known type does not excuse a null value: it is refused instead of being stored as zero or
  // empty.
  EXPECT_EQ(ZnExternalStoreValue(&variable, kZnExternalValueTypeInteger, nullptr), kZnExternalErrorNoValue);
  EXPECT_EQ(ZnExternalStoreValue(nullptr, kZnExternalValueTypeInteger, &integer), kZnExternalErrorNoVariable);
  // Still "q" from the last row: the refused stores have left the old value in place.
  EXPECT_EQ(TextOf(variable), "q");
}

TEST(ExternalValueConversion, AppendsTextOfEachType) {
  ZnExecContext context;
  ZnExternalValueHolder variable;
  const int32_t integer = -3;
  const uint32_t cardinal = 4000000000u;
  const double real = 1.5;
  const bool no = false;
  // The holder has had no value set, and appending starts from empty text.
  EXPECT_EQ(ZnExternalAppendValue(context, &variable, kZnExternalValueTypeNativeCString, "x="), 0);
  EXPECT_EQ(ZnExternalAppendValue(context, &variable, kZnExternalValueTypeInteger, &integer), 0);
  EXPECT_EQ(ZnExternalAppendValue(context, &variable, kZnExternalValueTypeCardinal, &cardinal), 0);
  // The number format travels in the option bits beside the type, so 1.5 is written with six
  // decimals.
  EXPECT_EQ(ZnExternalAppendValue(context, &variable, kZnExternalValueTypeReal | kZnExternalNumberFormatFixed, &real),
            0);
  EXPECT_EQ(ZnExternalAppendValue(context, &variable, kZnExternalValueTypeBoolean, &no), 0);
  // The pieces follow each other without separators: "x=", "-3", "4000000000", "1.500000" and
  // "false".
  EXPECT_EQ(TextOf(variable), "x=-340000000001.500000false");

  // A number held is turned into text by the number format first.
  ZnValueRef number;
  ASSERT_TRUE(ZnNumberCreateWithReal(2.0, &number));
  variable.SetValue(number);
  // The variable has its own reference by now, as the append below reads the number after this
  // release.
  ZnValueRelease(number);
  EXPECT_EQ(ZnExternalAppendValue(context, &variable, kZnExternalValueTypeNativeCString, "!"), 0);
  // 2.0 becomes "2" under the default format, then "!" is added. The variable now holds text in
  // place of the number.
  EXPECT_EQ(TextOf(variable), "2!");

  ZnValueRef array;
  ASSERT_TRUE(ZnArrayCreateMutable(&array));
  // An array has no text form, so there is nothing to append to and the call reports an error
  // instead of replacing the array.
  variable.SetValue(array);
  ZnValueRelease(array);
  EXPECT_EQ(ZnExternalAppendValue(context, &variable, kZnExternalValueTypeNativeCString, "!"),
            kZnExternalErrorNotAString);
}

TEST(ExternalValueConversion, NativeTextStaysInTheVariableUntilTheNextFetch) {
  ZnExecContext context;
  auto* variable = new ZnExternalValueHolder;
  variable->SetValue(kZnTrueString);
  // Receives a pointer into the variable's own buffer. It is read before the second fetch, which
  // may reuse or replace that buffer, and it is not for the caller to free.
  const char* first = nullptr;
  ASSERT_EQ(ZnExternalFetchValue(context, variable, kZnExternalValueTypeNativeCString, &first), 0);
  EXPECT_STREQ(first, "true");
  // Changing the value does not by itself refresh native text; the new text comes with the next
  // fetch.
  variable->SetValue(kZnFalseString);
  ZnExternalTextData second{nullptr, 0};
  ASSERT_EQ(ZnExternalFetchValue(context, variable, kZnExternalValueTypeNativeData, &second), 0);
  // Compared through the length, because the data form promises no closing zero to its reader.
  EXPECT_EQ(std::string(static_cast<const char*>(second.chars), second.length), "false");
  // The buffer goes with the variable (the sanitizers see a leak otherwise).
  variable->Release();
}

TEST(ExternalValueConversion, OptionsFollowTheContextUnlessTheyChoose) {
  ZnExecContext context;
  // With neither option set the context decides, and a fresh context has octals off.
  EXPECT_FALSE(ZnExternalOctalsAreOn(context, 0));
  EXPECT_TRUE(ZnExternalOctalsAreOn(context, kZnExternalOctalOn));
  context.flags |= kZnExecFlagConvertOctals;
  EXPECT_TRUE(ZnExternalOctalsAreOn(context, 0));
  // The explicit choice wins over the context, which has octals switched on since the line above.
  EXPECT_FALSE(ZnExternalOctalsAreOn(context, 0x20000000));
  // Both bits together also give off while the context says on, so this combination does not fall
  // back to the context.
  EXPECT_FALSE(ZnExternalOctalsAreOn(context, 0x30000000));

  // The same scheme for array keys, where a fresh context ignores case.
  EXPECT_FALSE(ZnExternalKeysAreCaseSensitive(context, 0));
  EXPECT_TRUE(ZnExternalKeysAreCaseSensitive(context, kZnExternalKeyCaseSensitive));
  EXPECT_FALSE(ZnExternalKeysAreCaseSensitive(context, 0x80000000));
  EXPECT_FALSE(ZnExternalKeysAreCaseSensitive(context, 0xC0000000));
  // The context's option has the opposite sense: it stands for ignoring case, so clearing it makes
  // the keys case sensitive when the options make no choice.
  context.string_options &= ~kZnExecStringOptionCaseInsensitive;
  EXPECT_TRUE(ZnExternalKeysAreCaseSensitive(context, 0));

  // The context's number format shapes numbers turned into text.
  context.number_format_width = 4;
  context.number_format_trailing = 2;
  context.number_format_forced = 2;
  ZnValueRef number;
  ASSERT_TRUE(ZnNumberCreateWithReal(1.0 / 3.0, &number));
  ZnStringRef text;
  ASSERT_EQ(ZnExternalValueToText(context, 0, number, &text), 0);
  EXPECT_EQ(Utf8Text(text), "0.33");
  // Utf8Text leaves the reference with the caller, so both the text and the number are released
  // here.
  ZnValueRelease(text);
  ZnValueRelease(number);
}

}  // namespace
