// Colour formatting, the colour text forms and the name lookup hook.
#include "engine/color.h"
#include "engine/color_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "foundation/foundation.h"
#include "test_values.h"

namespace {

// The three channels without the flags, so that comparisons in these tests ignore flags.
struct Channels {
  uint16_t red, green, blue;
};

// EXPECT_EQ needs this, also when it compares a std::optional of Channels.
bool operator==(const Channels& a, const Channels& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// GoogleTest finds this through the type's namespace and prints the channels when a comparison
// fails.
std::ostream& operator<<(std::ostream& out, const Channels& c) {
  return out << "(" << c.red << "," << c.green << "," << c.blue << ")";
}

Channels Of(const ZnColor& color) { return Channels{color.red, color.green, color.blue}; }

// Repeats each byte in both halves of its channel, so 128 gives 32896. The cast keeps the low 16
// bits.
Channels Bytes(uint16_t r, uint16_t g, uint16_t b) {
  return Channels{static_cast<uint16_t>(r * 257), static_cast<uint16_t>(g * 257), static_cast<uint16_t>(b * 257)};
}

// Builds the result from pointer and length, without relying on a closing NUL. A string that gives
// no native pointer yields a marker text, so the comparison fails readably instead of reading
// through null.
std::string Text(ZnStringRef string) {
  uint32_t length = 0;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(string, &length);
  return chars != nullptr ? std::string(chars, length) : std::string("<not native>");
}

// Puts the stand-in back after each test, whatever the test installed.
class ColorText : public ::testing::Test {
 protected:
  // Null brings back the built-in table rather than leaving no lookup, as
  // NamesGoThroughTheInstalledLookup checks.
  void TearDown() override { ZnColorSetNameLookup(nullptr); }

  // Gives nullopt for a refused text, so that a test can tell refusal from black.
  static std::optional<Channels> Parse(std::string_view text) {
    Held string(MakeString(text));
    ZnColor color{1, 2, 3, 0};
    bool ok = ZnColorParseValue(string.get(), &color);
    // Checked before the result is looked at: a refused text is an ordinary answer and must not
    // leave an error pending either.
    EXPECT_FALSE(ZnErrorIsPending()) << text;
    if (!ok) return std::nullopt;
    return Of(color);
  }
};

// Each channel is cut to its high byte, not rounded: 0x01FF gives 1, 0x7FFF gives 127 and 0x00FF
// gives 0. The flags, 7 in one case, have no effect on the text.
TEST(ColorFormat, HighBytesOfTheChannels) {
  struct Case {
    ZnColor color;
    const char* text;
  };
  const Case cases[] = {
      {{0xFF00, 0x8000, 0x00FF, 0}, "255,128,0"},
      {{0, 0, 0, 0}, "0,0,0"},
      {{0xFFFF, 0xFFFF, 0xFFFF, 7}, "255,255,255"},
      {{0x0100, 0x01FF, 0x7FFF, 0}, "1,1,127"},
  };
  for (const Case& c : cases) {
    Held string;
    ASSERT_TRUE(ZnColorFormat(c.color, reinterpret_cast<ZnStringRef*>(string.out())));
    EXPECT_EQ(Text(string.get()), c.text);
  }
}

// A negative channel wraps like a large one: -1 × 257 = -257, which is 0xFEFF in 16 bits. For a
// single number the cut to 16 bits has to come before the limit of 256, otherwise 65537 would be
// held to 256 and give black instead of white.
TEST_F(ColorText, NumericForms) {
  struct Case {
    std::string_view text;
    Channels expected;
  };
  const Case cases[] = {
      {"0,128,255", {0, 32896, 65535}},
      {" 0 , 128 , 255 ", {0, 32896, 65535}},
      {"0,128,255\n", {0, 32896, 65535}},
      // Not limited to 0 .. 255: 300 × 257 kept in 16 bits.
      {"300,0,0", {11564, 0, 0}},
      {"0x10,0,-1", {4112, 0, 0xFEFF}},
      // One number: the number palette, held to 1 .. 256.
      {"1", Bytes(255, 255, 255)},
      {"0", Bytes(255, 255, 255)},
      {"-5", Bytes(255, 255, 255)},
      {"256", Bytes(0, 0, 0)},
      {"999", Bytes(0, 0, 0)},
      {"2", Bytes(255, 255, 204)},
      {"216", Bytes(238, 0, 0)},
      // Taken as a signed 16-bit number first: 65537 is 1.
      {"65537", Bytes(255, 255, 255)},
  };
  for (const Case& c : cases) {
    std::optional<Channels> parsed = Parse(c.text);
    // Stops here on a refused text, because reading an empty optional below would be undefined.
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
}

// The digits split into three equal groups, and each group is repeated from its start until it
// fills four digits: 1 becomes 0x1111, 80 becomes 0x8080, 123 becomes 0x1231, and 1234 stays as it
// is.
TEST_F(ColorText, HexadecimalForms) {
  struct Case {
    std::string_view text;
    Channels expected;
  };
  const Case cases[] = {
      {"#F00", {65535, 0, 0}},
      {"#ff0000", {65535, 0, 0}},
      {"#FF0000", {65535, 0, 0}},
      {"#123", {0x1111, 0x2222, 0x3333}},
      {"#80ff01", {0x8080, 0xFFFF, 0x0101}},
      {"#fff000123", {0xFFFF, 0x0000, 0x1231}},
      {"#123456789abc", {0x1234, 0x5678, 0x9ABC}},
  };
  for (const Case& c : cases) {
    std::optional<Channels> parsed = Parse(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
}

// White space is dropped inside a name as well as around it, so " WH ite\t" is white.
TEST_F(ColorText, NamesIgnoreCaseAndWhiteSpace) {
  EXPECT_EQ(Parse("black"), Bytes(0, 0, 0));
  EXPECT_EQ(Parse("White"), Bytes(255, 255, 255));
  EXPECT_EQ(Parse(" WH ite\t"), Bytes(255, 255, 255));
  EXPECT_EQ(Parse("Alice Blue"), Bytes(239, 247, 255));
  EXPECT_EQ(Parse("no such colour"), std::nullopt);
}

// After "#" only 3, 6, 9 or 12 digits will do, and white space among them is refused, unlike in
// names. "abc" is made of hexadecimal digits but has no "#", so it is looked up as a name and
// missed.
TEST_F(ColorText, BadTexts) {
  const std::string_view bad[] = {
      "",          "   ",     "1,2",     "1,2,3,4", "1,2,3x", "1 abc", "abc",  "#1234", "#ff00g0",
      "#",         "#12",     "#1234567", "# 123",  "1,2,x",  "1.5",   "x,1,2", "#ff00 0",
  };
  for (std::string_view text : bad) EXPECT_EQ(Parse(text), std::nullopt) << '"' << text << '"';
}

TEST_F(ColorText, NamesGoThroughTheInstalledLookup) {
  // Static, so that the lambda can use it without a capture and still convert to the plain
  // function pointer the hook takes. It outlives the test, hence the clear before use.
  static std::string seen;
  seen.clear();
  ZnColorSetNameLookup([](const ZnNativeChar* name, uint32_t length, ZnColor* r_color) {
    seen.assign(name, length);
    // The lookup receives the name already in lower case and without white space, so an installed
    // function need compare only one spelling.
    if (seen != "aliceblue") return false;
    *r_color = ZnColor{239 * 257, 247 * 257, 255 * 257, 0};
    return true;
  });
  EXPECT_EQ(Parse("Alice Blue"), Bytes(239, 247, 255));
  EXPECT_EQ(seen, "aliceblue");
  EXPECT_EQ(Parse("ALICEBLUE"), Bytes(239, 247, 255));
  // The table is replaced, not consulted as well.
  EXPECT_EQ(Parse("black"), std::nullopt);
  EXPECT_EQ(seen, "black");
  // Numeric and "#" forms never reach the lookup.
  seen.clear();
  EXPECT_EQ(Parse("#000"), Bytes(0, 0, 0));
  EXPECT_EQ(Parse("1,2,3"), Bytes(1, 2, 3));
  EXPECT_EQ(seen, "");

  ZnColorSetNameLookup(nullptr);
  // Setting null makes the getter return the built-in lookup, not null.
  EXPECT_EQ(ZnColorGetNameLookup(), &ZnColorLookupName);
  EXPECT_EQ(Parse("black"), Bytes(0, 0, 0));
}

TEST_F(ColorText, NameOutParameter) {
  Held name(MakeString("old"));
  ZnColor color{};

  Held named(MakeString("White"));
  ASSERT_TRUE(ZnColorParse(named.get(), &color, reinterpret_cast<ZnStringRef*>(name.out())));
  // The name that comes back is the same string object as the text, for names and for "#" forms
  // alike.
  EXPECT_EQ(name.get(), named.get());
  EXPECT_EQ(Of(color), Bytes(255, 255, 255));

  Held hex(MakeString("#00ff00"));
  ASSERT_TRUE(ZnColorParse(hex.get(), &color, reinterpret_cast<ZnStringRef*>(name.out())));
  EXPECT_EQ(name.get(), hex.get());

  // A numeric form clears the name, and so does a failure.
  Held numbers(MakeString("1,2,3"));
  ASSERT_TRUE(ZnColorParse(numbers.get(), &color, reinterpret_cast<ZnStringRef*>(name.out())));
  EXPECT_EQ(name.get(), nullptr);
  EXPECT_EQ(Of(color), Bytes(1, 2, 3));

  // Gives the holder a name again, since the numeric form has just left it null; otherwise the
  // null after the failing text would show nothing.
  ASSERT_TRUE(ZnColorParse(named.get(), &color, reinterpret_cast<ZnStringRef*>(name.out())));
  Held bad(MakeString("nothing"));
  EXPECT_FALSE(ZnColorParse(bad.get(), &color, reinterpret_cast<ZnStringRef*>(name.out())));
  EXPECT_EQ(name.get(), nullptr);
  EXPECT_FALSE(ZnErrorIsPending());
}

TEST_F(ColorText, UnicodeTextIsReadNatively) {
  Held wide(MakeUnicodeString(u"0,128,255"));
  ZnColor color{};
  ASSERT_TRUE(ZnColorParseValue(wide.get(), &color));
  EXPECT_EQ(Of(color), (Channels{0, 32896, 65535}));
  // The foreign character must make the whole text fail. Dropping it would leave "white", a valid
  // name.
  Held foreign(MakeUnicodeString(u"whi\u4e00te"));
  EXPECT_FALSE(ZnColorParseValue(foreign.get(), &color));
  EXPECT_FALSE(ZnErrorIsPending());
}

// Rows count from 0, one below the number in a text, so "216" is row 215. The cube falls from
// white in steps of 51: row 214 is 5 × 36 + 5 × 6 + 4, giving 0, 0, 51. Ten rows each of red,
// green, blue and gray follow, from 238 down to 17. Black comes last, at row 255, and also answers
// rows beyond it.
TEST(ColorPalette, NumberPaletteRows) {
  struct Case {
    uint32_t row;
    Channels expected;
  };
  const Case cases[] = {
      {0, Bytes(255, 255, 255)}, {1, Bytes(255, 255, 204)}, {5, Bytes(255, 255, 0)},
      {6, Bytes(255, 204, 255)}, {36, Bytes(204, 255, 255)}, {214, Bytes(0, 0, 51)},
      {215, Bytes(238, 0, 0)},   {224, Bytes(17, 0, 0)},    {225, Bytes(0, 238, 0)},
      {235, Bytes(0, 0, 238)},   {244, Bytes(0, 0, 17)},    {245, Bytes(238, 238, 238)},
      {254, Bytes(17, 17, 17)},  {255, Bytes(0, 0, 0)},     {300, Bytes(0, 0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(Of(ZnColorGetNumberPaletteColor(c.row)), c.expected) << c.row;
}

}  // namespace
