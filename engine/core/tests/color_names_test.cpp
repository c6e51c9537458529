// The colour-name table, colour texts through the screen, and both palettes.
#include <cctype>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/color_names.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "test_values.h"

namespace {

// Widens a byte to a 16-bit channel by repeating it in both halves, since 257 is 0x101: 128
// becomes 32896 (0x8080) and 255 becomes 65535, so both ends of the range are kept.
constexpr uint16_t W(uint32_t byte) { return static_cast<uint16_t>(byte * 257); }

// The cast to unsigned char comes first because std::tolower is undefined for a negative char
// value.
std::string Lowered(const char* name) {
  std::string text(name);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Every test leaves the colour-name hook as it found it.
class ColorNamesTest : public ::testing::Test {
 protected:
  // Saving here and restoring in TearDown lets a test install its own lookup, as
  // InitializeInstallsTheTable does, without changing what later tests in the same process see.
  void SetUp() override { saved_ = ZnColorGetNameLookup(); }
  void TearDown() override { ZnColorSetNameLookup(saved_); }

 private:
  ZnColorNameLookup saved_ = nullptr;
};

// Strict less-than on neighbouring lower-case names checks order and uniqueness at once, as two
// names that differ only in case would compare equal and fail. The order is by character, not by
// number: Gray10, Gray100, Gray11, then Gray2. A new row has to go in at that place.
TEST_F(ColorNamesTest, TableIsSortedCaselesslyAndUnique) {
  for (uint32_t i = 1; i < kZnColorNameCount; ++i) {
    EXPECT_LT(Lowered(kZnColorNames[i - 1].name), Lowered(kZnColorNames[i].name)) << i;
  }
  EXPECT_STREQ(kZnColorNames[0].name, "AliceBlue");
  EXPECT_STREQ(kZnColorNames[kZnColorNameCount - 1].name, "YellowGreen");
}

TEST_F(ColorNamesTest, TableCounts) {
  uint32_t grays = 0;
  uint32_t numbered = 0;
  for (const ZnColorNameRow& row : kZnColorNames) {
    std::string name = row.name;
    // With a start position of 0, rfind is a plain prefix test. The size check guards name[4] for
    // "Gray" itself, which then ends in no digit and is counted in neither group. Gray0 to Gray100
    // make the 101 grays.
    if (name.rfind("Gray", 0) == 0 && name.size() > 4 && std::isdigit(static_cast<unsigned char>(name[4]))) {
      grays += 1;
    } else if (std::isdigit(static_cast<unsigned char>(name.back()))) {
      numbered += 1;
    }
  }
  EXPECT_EQ(grays, 101u);
  // 78 names come with the suffixes 1 to 4.
  EXPECT_EQ(numbered, 78u * 4);
  // The two groups make 101 + 312 = 413 rows, which leaves 139 names without a closing number.
  // Adding or removing a row means updating this total and the sums in TableContentsArePinned.
  EXPECT_EQ(kZnColorNameCount, 552u);
}

// The values are fixed once: any change to a name or a channel of any row
// changes one of these sums.
TEST_F(ColorNamesTest, TableContentsArePinned) {
  uint32_t values = 0;
  uint32_t names = 0;
  for (const ZnColorNameRow& row : kZnColorNames) {
    // Multiplying before each addition makes the sum depend on the order of the rows as well as
    // their values. Overflow is harmless because unsigned arithmetic wraps.
    values = values * 31 + (uint32_t{row.red} << 16 | uint32_t{row.green} << 8 | row.blue);
    for (const char* p = row.name; *p != 0; ++p) names = names * 131 + static_cast<unsigned char>(*p);
    // One more step after each name marks where it ends, so moving a letter from the end of one
    // name to the start of the next also changes the sum.
    names = names * 131 + 10;
  }
  EXPECT_EQ(values, 0x6c329b29u);
  EXPECT_EQ(names, 0x08c61797u);
}

// Channels are held as bytes here and widened with W when compared with a ZnColor.
struct NameRow {
  const char* name;
  uint8_t red, green, blue;
};

TEST_F(ColorNamesTest, SpotRows) {
  const NameRow rows[] = {
      // Documented values.
      {"Black", 0, 0, 0},
      {"White", 255, 255, 255},
      {"Red", 255, 0, 0},
      {"Red1", 246, 34, 23},
      {"Green", 0, 255, 0},
      {"Blue", 0, 0, 255},
      {"Yellow", 255, 255, 0},
      {"Cyan", 0, 255, 255},
      {"Magenta", 244, 62, 255},
      {"Gray", 190, 190, 190},
      {"Gray0", 0, 0, 0},
      {"Gray50", 128, 128, 128},
      {"Gray100", 255, 255, 255},
      {"Navy", 0, 0, 128},
      {"NavyBlue", 0, 0, 128},
      {"Orange", 248, 122, 23},
      {"Brown", 152, 5, 23},
      {"MediumForestGreen", 52, 114, 53},
      {"MediumGoldenrod", 204, 185, 84},
      {"Transparent", 21, 5, 23},
      {"AliceBlue", 239, 247, 255},
      // Rows that follow the X colour database.
      {"Aquamarine1", 127, 255, 212},
      {"DodgerBlue4", 16, 78, 139},
      {"Gray37", 94, 94, 94},
      {"LemonChiffon3", 205, 201, 165},
      {"MediumPurple2", 159, 121, 238},
      {"YellowGreen", 154, 205, 50},
      // Own rows fixed to the database's value.
      {"AntiqueWhite", 250, 235, 215},
      {"Gray90", 229, 229, 229},
      {"Purple", 160, 32, 240},
      {"Maroon", 176, 48, 96},
      {"LightGoldenrod", 238, 221, 130},
      {"Salmon", 250, 128, 114},
      {"Tan4", 139, 90, 43},
      {"Violet", 238, 130, 238},
      {"Magenta4", 139, 0, 139},
      {"CornSilk", 255, 248, 220},
  };
  for (const NameRow& row : rows) {
    // Every field starts at a value the lookup must overwrite: the zeros expected for Black cannot
    // be leftovers, and flags must go from 9 to 0.
    ZnColor color{1, 1, 1, 9};
    ASSERT_TRUE(ZnColorLookupName(row.name, static_cast<uint32_t>(std::strlen(row.name)), &color)) << row.name;
    EXPECT_EQ(color.red, W(row.red)) << row.name;
    EXPECT_EQ(color.green, W(row.green)) << row.name;
    EXPECT_EQ(color.blue, W(row.blue)) << row.name;
    EXPECT_EQ(color.flags, 0) << row.name;
  }
}

// Walks the whole table, so a row that the search cannot reach shows up by name. Only red is
// compared, as TableContentsArePinned covers the other channels.
TEST_F(ColorNamesTest, EveryRowIsFoundByItsLowerCaseName) {
  for (const ZnColorNameRow& row : kZnColorNames) {
    std::string lower = Lowered(row.name);
    ZnColor color;
    ASSERT_TRUE(ZnColorLookupName(lower.data(), static_cast<uint32_t>(lower.size()), &color)) << row.name;
    EXPECT_EQ(color.red, W(row.red)) << row.name;
  }
}

TEST_F(ColorNamesTest, LookupNeedsTheWholeName) {
  // The misses sit close to real rows: "aliceblu" stops short of one, "aliceblue1" and
  // "yellowgreenx" run past one, "gray101" is one beyond the last gray, and "a" and "zzz" sort
  // before the first row and after the last.
  const char* misses[] = {"", "alice", "aliceblu", "aliceblue1", "grey", "gray101", "yellowgreenx", "a", "zzz"};
  for (const char* name : misses) {
    // The 7 is a marker: a lookup that fails must leave the caller's colour as it was.
    ZnColor color{7, 7, 7, 0};
    EXPECT_FALSE(ZnColorLookupName(name, static_cast<uint32_t>(std::strlen(name)), &color)) << name;
    EXPECT_EQ(color.red, 7) << name;
  }
  // The length counts, not a NUL: "gray5" out of "gray50".
  ZnColor color;
  // Five characters must find Gray5, whose red is 13. Reading on to the NUL would find Gray50 and
  // give 128.
  ASSERT_TRUE(ZnColorLookupName("gray50", 5, &color));
  EXPECT_EQ(color.red, W(13));
}

TEST_F(ColorNamesTest, ListsEveryNameOneALine) {
  Held names;
  ASSERT_TRUE(ZnColorListNames(reinterpret_cast<ZnStringRef*>(names.out())));
  std::string expected;
  for (const ZnColorNameRow& row : kZnColorNames) {
    // The line break goes between names only, so the list has none at its end.
    if (!expected.empty()) expected += '\n';
    expected += row.name;
  }
  EXPECT_TRUE(ZnStringIsEqualToCString(static_cast<ZnStringRef>(names.get()), expected.c_str(), kZnStringOptionExact));

  // The screen's own listing must give the same text as the free function.
  ZnScreen screen;
  Held listed;
  ASSERT_TRUE(screen.ListColorNames(reinterpret_cast<ZnStringRef*>(listed.out())));
  EXPECT_TRUE(ZnStringIsEqualToCString(static_cast<ZnStringRef>(listed.get()), expected.c_str(), kZnStringOptionExact));
}

// The channels are 16 bits wide because results such as 0x1231 or 11564 are not repeated bytes.
// They are read only when ok is true. is_name says whether ParseColor hands the text back as a
// name, which it does for "#" forms too.
struct TextCase {
  const char* text;
  bool ok;
  uint16_t red, green, blue;
  bool is_name;
};

// A single number n is held to 1 .. 256 and picks row n - 1 of the number palette: "0" and "-5"
// give row 0, white, and "999" gives row 255, black. Three numbers are each multiplied by 257 and
// kept in 16 bits, so 300 gives 77100 - 65536 = 11564.
TEST_F(ColorNamesTest, ColorTexts) {
  const TextCase cases[] = {
      // Three numbers.
      {"0,128,255", true, 0, 32896, 65535, false},
      {"300,0,0", true, 11564, 0, 0, false},
      {" 0 , 128 , 255", true, 0, 32896, 65535, false},
      {"0x10,0,0", true, W(16), 0, 0, false},
      {"1,2", false, 0, 0, 0, false},
      {"1,2,3x", false, 0, 0, 0, false},
      {"1,2,3,4", false, 0, 0, 0, false},
      {"1,x", false, 0, 0, 0, false},
      // One number: the number palette.
      {"1", true, 65535, 65535, 65535, false},
      {"256", true, 0, 0, 0, false},
      {"0", true, 65535, 65535, 65535, false},
      {"-5", true, 65535, 65535, 65535, false},
      {"999", true, 0, 0, 0, false},
      {"2", true, 65535, 65535, W(204), false},
      {"215", true, 0, 0, W(51), false},
      {"216", true, W(238), 0, 0, false},
      {"226", true, 0, W(238), 0, false},
      {"246", true, W(238), W(238), W(238), false},
      {"255", true, W(17), W(17), W(17), false},
      {"7x", false, 0, 0, 0, false},
      // "#" forms.
      {"#F00", true, 65535, 0, 0, true},
      {"#ff0000", true, 65535, 0, 0, true},
      {"#123", true, 0x1111, 0x2222, 0x3333, true},
      {"#123456789", true, 0x1231, 0x4564, 0x7897, true},
      {"#123456789abc", true, 0x1234, 0x5678, 0x9abc, true},
      {"#1234", false, 0, 0, 0, false},
      {"#ff00g0", false, 0, 0, 0, false},
      {"#", false, 0, 0, 0, false},
      // Names.
      {"AliceBlue", true, W(239), W(247), W(255), true},
      {"ALICEBLUE", true, W(239), W(247), W(255), true},
      {"aliceblue", true, W(239), W(247), W(255), true},
      {"alice blue", true, W(239), W(247), W(255), true},
      {" Alice\tBlue ", true, W(239), W(247), W(255), true},
      {"Gray50", true, W(128), W(128), W(128), true},
      {"Gray", true, W(190), W(190), W(190), true},
      {"grey", false, 0, 0, 0, false},
      {"transparent", true, W(21), W(5), W(23), true},
      {"", false, 0, 0, 0, false},
      {"nocolour", false, 0, 0, 0, false},
  };
  ZnScreen screen;
  for (const TextCase& c : cases) {
    Held text(MakeString(c.text));
    ZnColor color{0, 0, 0, 0};
    ZnStringRef name = nullptr;
    // The variable goes in holding a string, so a null afterwards shows that the call cleared it
    // and not that it was empty from the start.
    ASSERT_TRUE(ZnStringCreateWithCString("stale", &name));
    bool ok = screen.ParseColor(static_cast<ZnStringRef>(text.get()), &color, &name);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (ok) {
      EXPECT_EQ(color.red, c.red) << c.text;
      EXPECT_EQ(color.green, c.green) << c.text;
      EXPECT_EQ(color.blue, c.blue) << c.text;
    }
    // The old name is always released and cleared; a name text comes back.
    EXPECT_EQ(name != nullptr, c.is_name) << c.text;
    if (name != nullptr) {
      // Compares pointers: the name is the very string passed in, not an equal copy.
      EXPECT_EQ(name, text.get()) << c.text;
    }
    // The returned name is a reference the caller owns, so it is released in each round; for
    // numeric and refused texts it is null here.
    ZnValueRelease(name);

    ZnColor value{0, 0, 0, 0};
    // The form without a name must accept and refuse exactly the same texts.
    EXPECT_EQ(screen.ParseColorValue(static_cast<ZnStringRef>(text.get()), &value), c.ok) << c.text;
    if (ok) {
      EXPECT_EQ(value.red, c.red) << c.text;
    }
  }
}

// The text starts as 16-bit characters and must still lose its space and its case before it
// matches the DodgerBlue4 row.
TEST_F(ColorNamesTest, UnicodeTextsAreTakenNatively) {
  ZnScreen screen;
  Held text(MakeUnicodeString(u"Dodger Blue4"));
  ZnColor color;
  ASSERT_TRUE(screen.ParseColorValue(static_cast<ZnStringRef>(text.get()), &color));
  EXPECT_EQ(color.red, W(16));
  EXPECT_EQ(color.green, W(78));
  EXPECT_EQ(color.blue, W(139));
}

TEST_F(ColorNamesTest, ParseColorNameTakesCharacters) {
  ZnScreen screen;
  ZnColor color;
  // The length counts the two spaces, which are skipped in matching. One character less leaves no
  // whole name, so the second call fails.
  ASSERT_TRUE(screen.ParseColorName("Light Sea Green", 15, &color));
  EXPECT_EQ(color.red, W(32));
  EXPECT_EQ(color.green, W(178));
  EXPECT_EQ(color.blue, W(170));
  EXPECT_FALSE(screen.ParseColorName("Light Sea Gree", 14, &color));
}

TEST_F(ColorNamesTest, InitializeInstallsTheTable) {
  // A lookup that refuses every name goes in first, so finding "navy" later can only be the work
  // of the initialize call. The lambda captures nothing, which is what lets it convert to a
  // function pointer.
  ZnColorSetNameLookup([](const ZnNativeChar*, uint32_t, ZnColor*) { return false; });
  ZnColor color;
  EXPECT_FALSE(ZnColorParseName("navy", 4, &color));
  ZnEngineInitializeColorNames();
  EXPECT_EQ(ZnColorGetNameLookup(), &ZnColorLookupName);
  ASSERT_TRUE(ZnColorParseName("navy", 4, &color));
  EXPECT_EQ(color.blue, W(128));
}

// The index is 32 bits wide so that rows past the palette's end, up to 0xFFFFFFFF, can be asked
// for; they give black.
struct PaletteRow {
  uint32_t index;
  uint8_t red, green, blue;
};

// From index 10 the cube runs as 10 + 36r + 6g + b with levels 0 to 5 in steps of 51. The entry
// written as a sum is index 104, levels 2, 3 and 4, hence 102, 153, 204. Both the packed entry and
// the screen's widened colour are checked.
TEST_F(ColorNamesTest, DefaultPalette) {
  const PaletteRow rows[] = {
      {0, 0, 0, 0},          {1, 128, 0, 0},        {7, 192, 192, 192},    {8, 192, 220, 192},
      {9, 166, 202, 240},    {10, 0, 0, 0},         {11, 0, 0, 51},        {12, 0, 0, 102},
      {16, 0, 51, 0},        {46, 51, 0, 0},        {225, 255, 255, 255},  {10 + 36 * 2 + 6 * 3 + 4, 102, 153, 204},
      {226, 16, 16, 16},     {227, 28, 28, 28},     {245, 244, 244, 244},  {246, 255, 246, 240},
      {247, 160, 160, 164},  {248, 128, 128, 128},  {249, 255, 0, 0},      {253, 255, 0, 255},
      {255, 255, 255, 255},  {256, 0, 0, 0},        {300, 0, 0, 0},        {0xFFFFFFFF, 0, 0, 0},
  };
  ZnScreen screen;
  for (const PaletteRow& row : rows) {
    EXPECT_EQ(ZnColorGetDefaultPaletteEntry(row.index),
              uint32_t{row.red} << 16 | uint32_t{row.green} << 8 | row.blue)
        << row.index;
    // Starting from ones shows that black entries, and those out of range, are really written.
    ZnColor color{1, 1, 1, 1};
    screen.GetPaletteColor(row.index, &color);
    EXPECT_EQ(color.red, W(row.red)) << row.index;
    EXPECT_EQ(color.green, W(row.green)) << row.index;
    EXPECT_EQ(color.blue, W(row.blue)) << row.index;
  }
}

TEST_F(ColorNamesTest, DefaultPaletteHasDistinctCubeAndRamp) {
  // The cube holds every level combination once, the ramp twenty grays.
  bool seen[6][6][6] = {};
  // There are 216 indexes for 6 × 6 × 6 = 216 cells, so finding no cell twice also proves that
  // none is left empty.
  for (uint32_t i = 10; i < 226; ++i) {
    uint32_t entry = ZnColorGetDefaultPaletteEntry(i);
    // Dividing by 51 turns the levels 0, 51 .. 255 into 0 .. 5. Red is not masked, so the array
    // index relies on the entry's top byte being zero. The division drops remainders; exact levels
    // are checked in DefaultPalette.
    uint32_t r = (entry >> 16) / 51, g = (entry >> 8 & 0xFF) / 51, b = (entry & 0xFF) / 51;
    EXPECT_FALSE(seen[r][g][b]) << i;
    seen[r][g][b] = true;
  }
  for (uint32_t i = 226; i < 246; ++i) {
    // The ramp climbs by 12 from 16: index 245 gives 16 + 12 × 19 = 244, so it never reaches
    // white.
    uint32_t level = 16 + 12 * (i - 226);
    EXPECT_EQ(ZnColorGetDefaultPaletteEntry(i), level << 16 | level << 8 | level) << i;
  }
}

}  // namespace
