// Themed controls without a visual-styles library: the theme never loads,
// and colour kinds give the classic system colours.
#include <gtest/gtest.h>

#include "windows/win32_theme.h"
#include "winapi/system_colors.h"

namespace {

// Expected colours are built by widening a COLORREF, which has red in its low byte, to 16 bits a
// channel: times 257 maps 0xFF to exactly 0xFFFF. The tests compare these with the theme's answers
// for a table of types, states and kinds, then check fixed values and refused kinds.
ZnColor Expected(COLORREF color) {
  return {static_cast<uint16_t>((color & 0xFF) * 257), static_cast<uint16_t>((color >> 8 & 0xFF) * 257),
          static_cast<uint16_t>((color >> 16 & 0xFF) * 257), 0};
}

TEST(Win32ThemeTest, TheThemeNeverLoads) {
  EXPECT_FALSE(ZnWin32ThemeLoad());
  EXPECT_EQ(kZnWin32LookAndFeel, 5);
}

TEST(Win32ThemeTest, ColourKindsGiveTheSystemColours) {
  struct Case {
    uint32_t type, state, kind;
    int system;  // -1: white without the system
  };
  const Case cases[] = {
      {1, 0x01, 1, COLOR_GRAYTEXT},       {1, 0x100, 1, COLOR_HIGHLIGHTTEXT}, {1, 0, 1, COLOR_BTNTEXT},
      {9, 0, 1, COLOR_MENUTEXT},          {13, 0, 1, COLOR_MENUTEXT},         {3, 0, 1, COLOR_WINDOWTEXT},
      {10, 0x100, 3, COLOR_MENUHILIGHT},  {2, 0x100, 3, COLOR_HIGHLIGHT},     {7, 0, 3, -1},
      {11, 0, 3, -1},                     {10, 0, 3, COLOR_MENU},             {1, 0, 3, COLOR_BTNFACE},
      {1, 0, 8, COLOR_BTNHIGHLIGHT},      {1, 0, 10, COLOR_BTNHIGHLIGHT},     {1, 0, 9, COLOR_BTNSHADOW},
      {1, 0, 11, COLOR_BTNSHADOW},
  };
  for (const Case& c : cases) {
    // Starts from values that no expected colour has, so a channel left unwritten is caught.
    ZnColor color{1, 2, 3, 4};
    ASSERT_TRUE(ZnWin32GetThemeColor(c.type, 0, c.state, c.kind, &color)) << c.type << " " << c.kind;
    const ZnColor expected = c.system < 0 ? ZnColor{0xFFFF, 0xFFFF, 0xFFFF, 0} : Expected(GetSysColor(c.system));
    EXPECT_EQ(color.red, expected.red) << c.type << " " << c.kind;
    EXPECT_EQ(color.green, expected.green);
    EXPECT_EQ(color.blue, expected.blue);
  }
  // Classic values: grey text 128 (× 257), button face 212, 208, 200.
  ZnColor color{};
  ASSERT_TRUE(ZnWin32GetThemeColor(1, 0, 0x01, 1, &color));
  // A literal value, because the table above takes its expectations from GetSysColor and would
  // follow a wrong system colour.
  EXPECT_EQ(color.red, 128 * 257);
  ASSERT_TRUE(ZnWin32GetThemeColor(1, 0, 0, 3, &color));
  EXPECT_EQ(color.blue, 200 * 257);
  // Kinds without a colour must be refused through the result, not answered with a default.
  for (uint32_t kind : {0u, 2u, 4u, 5u, 6u, 7u, 12u}) EXPECT_FALSE(ZnWin32GetThemeColor(1, 0, 0, kind, &color)) << kind;
}

}  // namespace
