// Regions, bitmaps and blits.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "winapi/gdi.h"

namespace {

// Checks region arithmetic, the raster operations of BitBlt and the bitmaps CreateDIBSection makes
// or refuses, by reading results back as plain rectangles and pixels. RectsOf asks for a region's
// size in bytes first and its data second, so tests can compare the rectangles in the order the
// region stores them. MakeBitmap hands out the bitmap's own pixel memory, which lets the blit
// tests set and inspect pixels directly. A bitmap must be selected into a memory context before a
// blit can reach it, and deselected, or its context deleted, before it can be freed.
std::vector<RECT> RectsOf(HRGN region) {
  DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<char> bytes(size);
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  EXPECT_EQ(GetRegionData(region, size, data), size);
  std::vector<RECT> rects(data->rdh.nCount);
  std::memcpy(rects.data(), data->Buffer, rects.size() * sizeof(RECT));
  return rects;
}

// RECT is a plain C struct without an equality operator, so the four edges are compared one by
// one.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(RegionTest, CombinesInBandsTopToBottomAndLeftToRight) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  // CombineRgn writes into a region that already exists, so the destination starts out as an empty
  // one.
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  struct Case {
    int mode;
    int kind;
    std::vector<RECT> rects;
  };
  // The edges at y 5 and 10 cut the results into bands. In the middle band a spans x 0 to 10 and b
  // 5 to 15, so RGN_OR gives 0 to 15, RGN_AND 5 to 10, RGN_DIFF 0 to 5, and RGN_XOR the two pieces
  // 0 to 5 and 10 to 15. RGN_COPY takes a alone.
  const Case cases[] = {
      {RGN_OR, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}},
      {RGN_AND, SIMPLEREGION, {{5, 5, 10, 10}}},
      {RGN_DIFF, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 5, 10}}},
      {RGN_XOR, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 5, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}}},
      {RGN_COPY, SIMPLEREGION, {{0, 0, 10, 10}}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(CombineRgn(result, a, b, test.mode), test.kind) << test.mode;
    std::vector<RECT> rects = RectsOf(result);
    // A fatal check, because the loop below indexes both lists by the same count.
    ASSERT_EQ(rects.size(), test.rects.size()) << test.mode;
    for (size_t i = 0; i < rects.size(); ++i) EXPECT_TRUE(Same(rects[i], test.rects[i])) << test.mode << " " << i;
  }
  // Bands with the same spans merge, so equal areas have equal rectangles.
  HRGN left = CreateRectRgn(0, 0, 5, 10);
  HRGN right = CreateRectRgn(5, 0, 10, 10);
  EXPECT_EQ(CombineRgn(result, left, right, RGN_OR), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(result, a));
  // The destination may be an operand.
  EXPECT_EQ(CombineRgn(a, a, b, RGN_AND), SIMPLEREGION);
  RECT box;
  EXPECT_EQ(GetRgnBox(a, &box), SIMPLEREGION);
  EXPECT_TRUE(Same(box, {5, 5, 10, 10}));
  // Moves {5, 5, 10, 10} to {0, 15, 5, 20}. Right edges are exclusive, so x 0 is inside and x 5 is
  // not.
  EXPECT_EQ(OffsetRgn(a, -5, 10), SIMPLEREGION);
  EXPECT_TRUE(PtInRegion(a, 0, 15));
  EXPECT_FALSE(PtInRegion(a, 5, 15));
  for (HRGN region : {a, b, result, left, right}) EXPECT_TRUE(DeleteObject(region));
}

TEST(RegionTest, DataRoundTripsAndRefusesWhatDoesNotFit) {
  // Overlapping, unordered rectangles become their union.
  struct {
    // RGNDATA ends in a buffer of variable length. Placing the rectangles straight after the
    // header gives the same layout, which the casts below rely on.
    RGNDATAHEADER rdh;
    RECT rects[3];
  } data = {{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 3, 3 * sizeof(RECT), {0, 0, 0, 0}},
            {{20, 0, 30, 10}, {0, 0, 10, 10}, {5, 0, 25, 10}}};
  HRGN region = ExtCreateRegion(nullptr, sizeof data, reinterpret_cast<const RGNDATA*>(&data));
  ASSERT_NE(region, nullptr);
  std::vector<RECT> rects = RectsOf(region);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_TRUE(Same(rects[0], {0, 0, 30, 10}));
  // A count beyond the bytes given, or a transform, is refused.
  data.rdh.nCount = 4;
  // Four rectangles would need 32 + 4 * 16 = 96 bytes, but sizeof data is 80.
  EXPECT_EQ(ExtCreateRegion(nullptr, sizeof data, reinterpret_cast<const RGNDATA*>(&data)), nullptr);
  // With the count valid again, the non-null transform is the one reason left to refuse.
  data.rdh.nCount = 3;
  EXPECT_EQ(ExtCreateRegion(&data, sizeof data, reinterpret_cast<const RGNDATA*>(&data)), nullptr);
  // Without a buffer the answer is the size needed, even though 8 is passed: the header and one
  // rectangle.
  EXPECT_EQ(GetRegionData(region, 8, nullptr), sizeof(RGNDATAHEADER) + sizeof(RECT));
  DeleteObject(region);
}

// The pixels passed out through r_pixels belong to the bitmap, so the pointer is good only until
// the bitmap is deleted.
HBITMAP MakeBitmap(int width, int height, uint32_t** r_pixels) {
  BITMAPV4HEADER header = {};
  header.bV4Size = sizeof header;
  header.bV4Width = width;
  // A negative height puts the top row first in memory, so pixel 0 is the top left one.
  header.bV4Height = -height;
  header.bV4Planes = 1;
  header.bV4BitCount = 32;
  header.bV4V4Compression = BI_BITFIELDS;
  header.bV4RedMask = 0x00FF0000;
  header.bV4GreenMask = 0x0000FF00;
  header.bV4BlueMask = 0x000000FF;
  header.bV4AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits,
                                    nullptr, 0);
  *r_pixels = static_cast<uint32_t*>(bits);
  return bitmap;
}

TEST(BlitTest, EachOfTheSixteenOperationsCombinesEveryBit) {
  // The bytes CC and AA alone already pair the bits in all four ways (11, 10, 01, 00), so no two
  // operations can give the same result.
  const uint32_t source = 0xF0F0CC33;
  const uint32_t destination = 0xFF00AA55;
  struct Case {
    DWORD operation;
    uint32_t expected;
  };
  const Case cases[] = {
      {BLACKNESS, 0},
      {SRCAND, source & destination},
      {SRCERASE, source & ~destination},
      {SRCCOPY, source},
      {DSna, destination & ~source},
      {D_ROP, destination},
      {SRCINVERT, source ^ destination},
      {SRCPAINT, source | destination},
      {NOTSRCERASE, ~(source | destination)},
      {DSxn, ~(source ^ destination)},
      {DSTINVERT, ~destination},
      {SDno, source | ~destination},
      {NOTSRCCOPY, ~source},
      {MERGEPAINT, ~source | destination},
      {DSan, ~(destination & source)},
      {WHITENESS, 0xFFFFFFFF},
  };
  uint32_t* from_pixels = nullptr;
  uint32_t* to_pixels = nullptr;
  HBITMAP from = MakeBitmap(2, 1, &from_pixels);
  HBITMAP to = MakeBitmap(2, 1, &to_pixels);
  ASSERT_NE(from, nullptr);
  ASSERT_NE(to, nullptr);
  HDC from_dc = CreateCompatibleDC(nullptr);
  HDC to_dc = CreateCompatibleDC(nullptr);
  SelectObject(from_dc, from);
  // Keeps the bitmap the context started with, which is needed later to deselect this one.
  HGDIOBJ stock = SelectObject(to_dc, to);
  for (const Case& test : cases) {
    from_pixels[0] = source;
    to_pixels[0] = destination;
    // The blit is one pixel wide, so this neighbour shows whether it wrote too far.
    to_pixels[1] = 0x12345678;
    ASSERT_TRUE(BitBlt(to_dc, 0, 0, 1, 1, from_dc, 0, 0, test.operation));
    EXPECT_EQ(to_pixels[0], test.expected) << std::hex << test.operation;
    EXPECT_EQ(to_pixels[1], 0x12345678u);
  }
  // A selected bitmap cannot be deleted; deselected it can.
  EXPECT_FALSE(DeleteObject(to));
  SelectObject(to_dc, stock);
  EXPECT_TRUE(DeleteObject(to));
  DeleteDC(to_dc);
  // The source bitmap is still selected here, so its context goes before it.
  DeleteDC(from_dc);
  DeleteObject(from);
}

TEST(BlitTest, KeepsToTheClipAndReadsAnOverlappingSourceFirst) {
  uint32_t* pixels = nullptr;
  HBITMAP bitmap = MakeBitmap(4, 1, &pixels);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  for (uint32_t i = 0; i < 4; ++i) pixels[i] = i + 1;
  // Copying onto itself one pixel to the right moves every pixel once.
  ASSERT_TRUE(BitBlt(dc, 1, 0, 3, 1, dc, 0, 0, SRCCOPY));
  // Copying forward in place would read its own writes and give {1, 1, 1, 1}.
  EXPECT_EQ(std::vector<uint32_t>(pixels, pixels + 4), (std::vector<uint32_t>{1, 1, 2, 3}));
  HRGN clip = CreateRectRgn(2, 0, 3, 1);
  // The context keeps its own copy of the region, so the clip still holds after the handle is
  // deleted.
  EXPECT_EQ(SelectClipRgn(dc, clip), SIMPLEREGION);
  DeleteObject(clip);
  // WHITENESS reads no source, so a null source context will do. Of the four pixels only the one
  // at x 2 is inside the clip.
  ASSERT_TRUE(BitBlt(dc, 0, 0, 4, 1, nullptr, 0, 0, WHITENESS));
  EXPECT_EQ(std::vector<uint32_t>(pixels, pixels + 4), (std::vector<uint32_t>{1, 1, 0xFFFFFFFF, 3}));
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.right, 3);
  // An operation that reads the source needs one.
  EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST(BitmapTest, MakesOnlyTopDownSectionsOfThePackedPixelOrMasks) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 33;
  info.bmiHeader.biHeight = -2;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 1;
  void* bits = nullptr;
  HBITMAP mask = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(mask, nullptr);
  BITMAP description = {};
  ASSERT_EQ(GetObjectA(mask, sizeof description, &description), static_cast<int>(sizeof description));
  EXPECT_EQ(description.bmWidthBytes, 8);  // 33 bits rounded up to 64
  EXPECT_EQ(description.bmBits, bits);
  DeleteObject(mask);
  info.bmiHeader.biHeight = 2;  // bottom-up
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  // Back to top-down, so that the depth of 16 bits is the only thing left to refuse.
  info.bmiHeader.biHeight = -2;
  info.bmiHeader.biBitCount = 16;
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

}  // namespace
