// The Windows screen open on an offscreen desktop: copying areas between
// off-screen bitmaps with the sixteen functions, and window titles.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/foundation.h"
#include "winapi/desktop.h"
#include "windows/gdi_utilities.h"
#include "windows/win32_screen.h"

namespace {

class Win32ScreenTest : public ::testing::Test {
 protected:
  // The switch is static and must be set before Open, so that the screen opens on the offscreen
  // desktop and needs no real one.
  void SetUp() override {
    ZnWin32Screen::UseOffscreenDesktop(true);
    ASSERT_TRUE(screen_.Open());
  }
  // The screen closes before the desktop it draws on. The switch is static and would otherwise
  // carry over into later tests.
  void TearDown() override {
    screen_.Close(true);
    ZnDesktopClose();
    ZnWin32Screen::UseOffscreenDesktop(false);
  }

  ZnWin32Screen screen_;
};

TEST_F(Win32ScreenTest, CopyAreaCombinesByItsFunctionAndNoopLeavesTheDestination) {
  HBITMAP from = nullptr;
  HBITMAP to = nullptr;
  void* from_bits = nullptr;
  void* to_bits = nullptr;
  // A DIB section gives direct access to its pixels, so the test can set and read them without
  // going through the screen.
  ASSERT_TRUE(ZnWin32CreateDIBSection32(nullptr, 2, 1, &from, &from_bits));
  ASSERT_TRUE(ZnWin32CreateDIBSection32(nullptr, 2, 1, &to, &to_bits));
  auto* source = static_cast<uint32_t*>(from_bits);
  auto* destination = static_cast<uint32_t*>(to_bits);
  // The 1 marks the handle as an off-screen bitmap; the record of a real window in the title test
  // has 0 there.
  ZnWindowRecord from_record = {1, reinterpret_cast<uintptr_t>(from)};
  ZnWindowRecord to_record = {1, reinterpret_cast<uintptr_t>(to)};
  // The two values hold every pairing of a source bit with a destination bit, so the functions
  // below give different results: xor gives 0x0FF06666 and equivalence 0xF00F9999.
  const uint32_t kSource = 0xF0F0CC33;
  const uint32_t kDestination = 0xFF00AA55;
  struct Case {
    int32_t function;
    uint32_t expected;
  };
  const Case cases[] = {
      {3, kSource},                     // copy
      {5, kDestination},                // noop
      {9, ~(kSource ^ kDestination)},   // equivalence
      {6, kSource ^ kDestination},      // xor
      {15, 0xFFFFFFFF},                 // set
      {99, kSource},                    // any other: copy
  };
  for (const Case& test : cases) {
    // The pixels are set anew for each case, because the copy before has overwritten the
    // destination. The second pixel lies outside the copied area of 1 by 1 and must stay as it is.
    source[0] = kSource;
    destination[0] = kDestination;
    destination[1] = 0x12345678;
    screen_.CopyArea(&from_record, &to_record, 0, 0, 1, 1, 0, 0, test.function, 0);
    EXPECT_EQ(destination[0], test.expected) << "function " << test.function;
    EXPECT_EQ(destination[1], 0x12345678u) << "function " << test.function;
  }
  // Both bitmaps were given back to their own selection.
  EXPECT_TRUE(DeleteObject(from));
  EXPECT_TRUE(DeleteObject(to));
}

TEST_F(Win32ScreenTest, ATitleThatBeginsRightToLeftIsEmbeddedRightToLeft) {
  HWND window = CreateWindowExW(0, u"ZnWinClassW", u"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                nullptr);
  ASSERT_NE(window, nullptr);
  ZnWindowRecord record = {0, reinterpret_cast<uintptr_t>(window)};
  auto title_of = [window] {
    char16_t text[64] = {};
    int count = GetWindowTextW(window, text, 64);
    return std::u16string(text, count > 0 ? static_cast<size_t>(count) : 0);
  };

  ZnStringRef hebrew = nullptr;
  // The title starts with a Hebrew letter, so U+202B, the mark that opens a right-to-left
  // embedding, is put in front of it. Only the beginning decides: the second title has a Hebrew
  // letter at its end and is set unchanged.
  ASSERT_TRUE(ZnStringCreateWithWString(u"\u05E9\u05DC\u05D5\u05DD abc", &hebrew));
  screen_.SetWindowTitle(&record, hebrew);
  ZnValueRelease(hebrew);
  EXPECT_EQ(title_of(), u"\u202B\u05E9\u05DC\u05D5\u05DD abc");

  ZnStringRef latin = nullptr;
  ASSERT_TRUE(ZnStringCreateWithWString(u"abc \u05E9", &latin));
  screen_.SetWindowTitle(&record, latin);
  ZnValueRelease(latin);
  EXPECT_EQ(title_of(), u"abc \u05E9");
  DestroyWindow(window);
}

TEST_F(Win32ScreenTest, AMaskOf2500VisibleRunsGivesARegionOfExactlyItsVisiblePixels) {
  // 50 rows of 50 one-pixel runs, shifted by one on every other row so that
  // no two neighbouring rows make one band: 2,500 runs, gathered in a chunk
  // of 2,000 rectangles and one of 500.
  const uint32_t width = 100, height = 50;
  std::vector<uint32_t> pixels(width * height, 0);
  for (uint32_t y = 0; y < height; ++y) {
    // The alpha runs from 1 to 255 and is never 0, so even the faintest pixel must count as
    // visible. The colour stays 0, which shows that alpha alone decides. Even rows set x = 0, 2,
    // ... 98 and odd rows 1, 3, ... 99, which is 50 pixels each.
    for (uint32_t x = y % 2; x < width; x += 2) pixels[y * width + x] = ((y * 5 + x) % 255 + 1u) << 24;
  }
  ZnGRaster mask = {kZnGRasterFormatARGB, width, height, width * 4, pixels.data()};
  HRGN region = screen_.CreateRegionFromMask(&mask);
  ASSERT_NE(region, nullptr);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      ASSERT_EQ(PtInRegion(region, int(x), int(y)), (pixels[y * width + x] >> 24) != 0) << x << "," << y;
    }
  }
  // The mask ends at x = 99, so the point just past its right edge must lie outside.
  ASSERT_FALSE(PtInRegion(region, int(width), 0));
  // Without a buffer the call returns the size it needs; the second call fills a buffer of that
  // size and returns the same number.
  DWORD size = GetRegionData(region, 0, nullptr);
  ASSERT_GT(size, 0u);
  std::vector<char> bytes(size);
  ASSERT_EQ(GetRegionData(region, size, reinterpret_cast<RGNDATA*>(bytes.data())), size);
  EXPECT_EQ(reinterpret_cast<RGNDATA*>(bytes.data())->rdh.nCount, 2500u);
  DeleteObject(region);
  // A raster without a visible pixel gives an empty region; none, none.
  std::vector<uint32_t> clear(16, 0x00FFFFFFu);
  ZnGRaster empty = {kZnGRasterFormatARGB, 4, 4, 16, clear.data()};
  HRGN nothing = screen_.CreateRegionFromMask(&empty);
  ASSERT_NE(nothing, nullptr);
  EXPECT_FALSE(PtInRegion(nothing, 1, 1));
  DeleteObject(nothing);
  EXPECT_EQ(screen_.CreateRegionFromMask(nullptr), nullptr);
}

}  // namespace
