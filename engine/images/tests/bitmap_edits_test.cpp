// The paint tools' bitmap edits: the flood fill's coverage and the content
// bounds.
#include <string>

#include "image_test_support.h"
#include "images/bitmap_edits.h"

namespace {

// A bitmap from rows of characters: '#' an opaque black pixel, '.' a
// transparent one, any other letter an opaque colour of its own.
ZnImageBitmap* FromRows(const std::vector<std::string>& rows) {
  std::vector<uint32_t> pixels;
  for (const std::string& row : rows)
    for (char c : row) pixels.push_back(c == '.' ? 0u : c == '#' ? Opaque(0) : Opaque(uint32_t(uint8_t(c))));
  ZnImageBitmap* bitmap = MakeBitmap(uint32_t(rows[0].size()), uint32_t(rows.size()), pixels);
  ZnImageBitmapCheckTransparency(bitmap);
  return bitmap;
}

// The mask as rows of 'x' (255) and '.' (0).
std::vector<std::string> MaskRows(const std::vector<uint8_t>& mask, uint32_t width) {
  std::vector<std::string> rows;
  for (size_t at = 0; at < mask.size(); at += width) {
    std::string row;
    for (uint32_t x = 0; x < width; ++x) row += mask[at + x] == 255 ? 'x' : mask[at + x] == 0 ? '.' : '?';
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> Fill(const std::vector<std::string>& rows, int32_t x, int32_t y) {
  BitmapHolder bitmap(FromRows(rows));
  std::vector<uint8_t> mask(bitmap->width * bitmap->height, 0);
  const uint32_t target = ZnImageBitmapGetPixel(bitmap.bitmap, uint32_t(x), uint32_t(y));
  EXPECT_TRUE(ZnImageBitmapFloodFillMask(bitmap.bitmap, target, mask.data(), x, y));
  return MaskRows(mask, bitmap->width);
}

TEST(FloodFill, FillsTheFourConnectedRegionOfTheExactWord) {
  // The region goes round the box and into the notch beside it, but
  // neither into the box nor through the diagonal gap.
  const std::vector<std::string> rows = {
      "......#.",  //
      ".####.#.",  //
      ".#..#.#.",  //
      ".####..#",  //
      "......#.",  //
  };
  const std::vector<std::string> expected = {
      "xxxxxx..",  //
      "x....x..",  //
      "x....x..",  //
      "x....xx.",  //
      "xxxxxx..",  //
  };
  EXPECT_EQ(Fill(rows, 0, 0), expected);
  // The hollow inside the box is a region of its own.
  EXPECT_EQ(Fill(rows, 2, 2), (std::vector<std::string>{"........", "........", "..xx....", "........", "........"}));
}

TEST(FloodFill, ABitmapOfOneColourFillsWhole) {
  const std::vector<std::string> expected(4, "xxxxxx");
  EXPECT_EQ(Fill(std::vector<std::string>(4, "aaaaaa"), 3, 2), expected);
}

// A plain breadth-first fill to compare with.
std::vector<std::string> ReferenceFill(const std::vector<std::string>& rows, int32_t x, int32_t y) {
  std::vector<std::string> filled(rows.size(), std::string(rows[0].size(), '.'));
  std::vector<std::pair<int32_t, int32_t>> pending = {{x, y}};
  const char target = rows[size_t(y)][size_t(x)];
  while (!pending.empty()) {
    auto [px, py] = pending.back();
    pending.pop_back();
    if (py < 0 || px < 0 || py >= int32_t(rows.size()) || px >= int32_t(rows[0].size())) continue;
    if (rows[size_t(py)][size_t(px)] != target || filled[size_t(py)][size_t(px)] == 'x') continue;
    filled[size_t(py)][size_t(px)] = 'x';
    pending.insert(pending.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
  }
  return filled;
}

TEST(FloodFill, SpiralsAndCombsAreFollowedToTheirEnds) {
  // Spans that reach past the span they were found from turn back into
  // its row; the fill must reach every pocket.
  const std::vector<std::vector<std::string>> cases = {
      {
          "..........",  //
          ".########.",  //
          ".#......#.",  //
          ".#.####.#.",  //
          ".#.#..#.#.",  //
          ".#.#.##.#.",  //
          ".#.#....#.",  //
          ".#.######.",  //
          ".#.......#",  //
          ".#########",  //
      },
      {
          "#.#.#.#.#.",  //
          "#.#.#.#.#.",  //
          "..........",  //
          ".#.#.#.#.#",  //
          ".#.#.#.#.#",  //
      },
      {
          "....#....",  //
          ".##.#.##.",  //
          ".#..#..#.",  //
          ".#.###.#.",  //
          ".#.....#.",  //
          ".#######.",  //
      },
  };
  for (const std::vector<std::string>& rows : cases) {
    for (int32_t y = 0; y < int32_t(rows.size()); ++y)
      for (int32_t x = 0; x < int32_t(rows[0].size()); ++x) {
        if (rows[size_t(y)][size_t(x)] != '.') continue;
        EXPECT_EQ(Fill(rows, x, y), ReferenceFill(rows, x, y)) << "from " << x << "," << y;
      }
  }
}

TEST(FloodFill, APointOutsideOrOnAnotherWordFillsNothing) {
  BitmapHolder bitmap(FromRows({"ab", "ba"}));
  std::vector<uint8_t> mask(4, 0);
  EXPECT_TRUE(ZnImageBitmapFloodFillMask(bitmap.bitmap, Opaque('a'), mask.data(), 5, 0));
  EXPECT_TRUE(ZnImageBitmapFloodFillMask(bitmap.bitmap, Opaque('a'), mask.data(), 1, 0));
  EXPECT_EQ(MaskRows(mask, 2), (std::vector<std::string>{"..", ".."}));
}

TEST(ContentBounds, TrimsRowsAndColumnsAtOrBelowTheThreshold) {
  BitmapHolder bitmap(FromRows({".....", "..#..", ".#...", "....."}));
  const ZnRectangle bounds = ZnImageBitmapContentBounds(bitmap.bitmap, 0);
  EXPECT_EQ(bounds.x, 1);
  EXPECT_EQ(bounds.y, 1);
  EXPECT_EQ(bounds.width, 2);
  EXPECT_EQ(bounds.height, 2);
  // A faint pixel counts only above the threshold.
  ZnImageBitmapSetPixel(bitmap.bitmap, 4, 3, 0x10000000);
  EXPECT_EQ(ZnImageBitmapContentBounds(bitmap.bitmap, 0).width, 4);
  EXPECT_EQ(ZnImageBitmapContentBounds(bitmap.bitmap, 0x10).width, 2);
  BitmapHolder clear(FromRows({"...", "..."}));
  const ZnRectangle none = ZnImageBitmapContentBounds(clear.bitmap, 0);
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.height, 0);
  BitmapHolder opaque(FromRows({"ab", "cd"}));
  EXPECT_EQ(ZnImageBitmapContentBounds(opaque.bitmap, 0).width, 2);
}

}  // namespace
