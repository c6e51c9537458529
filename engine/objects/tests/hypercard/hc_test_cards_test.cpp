// Decoded HyperCard pictures written as PNG test cards
// (build/<config>/test-cards/hypercard-*.png) for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "hc_stack_writer.h"
#include "hypercard/hc_bitmap.h"
#include "hypercard/hc_importer.h"
#include "test_card_png.h"

namespace {

bool Bit(const ZnHCBits& bits, int32_t x, int32_t y) {
  return (bits.bits[size_t(y) * bits.row_bytes + size_t(x) / 8] >> (7 - x % 8) & 1) != 0;
}

bool WriteCard(const std::string& name, const ZnHCBits& bits) {
  std::filesystem::create_directories(KESTROVA_TEST_CARD_DIR);
  std::vector<uint32_t> pixels(size_t(bits.width) * size_t(bits.height));
  for (int32_t y = 0; y < bits.height; ++y)
    for (int32_t x = 0; x < bits.width; ++x)
      pixels[size_t(y) * size_t(bits.width) + size_t(x)] = Bit(bits, x, y) ? 0xFF000000 : 0xFFFFFFFF;
  return WritePng(std::string(KESTROVA_TEST_CARD_DIR) + "/hypercard-" + name + ".png", pixels, uint32_t(bits.width),
                  uint32_t(bits.height));
}

TEST(HCTestCards, RunningXorDrawsATriangle) {
  // Row r holds one set bit at column r; mode 0x8C runs it on to the right edge.
  std::vector<uint8_t> stream = {0x8C};
  for (int row = 0; row < 64; ++row) {
    stream.push_back(0xC1);  // eight data bytes
    for (int byte = 0; byte < 8; ++byte) stream.push_back(byte == row / 8 ? uint8_t(0x80 >> (row % 8)) : 0);
  }
  ZnHCPatternBytes patterns;
  ZnHCBits bits = ZnHCDecodeBitmap(64, 64, {stream.data(), stream.size()}, patterns);
  for (int32_t row = 0; row < 64; ++row) {
    EXPECT_TRUE(Bit(bits, row, row));
    EXPECT_TRUE(Bit(bits, 63, row));
    if (row > 0) {
      EXPECT_FALSE(Bit(bits, row - 1, row));
    }
  }
  EXPECT_TRUE(WriteCard("triangle", bits));
}

TEST(HCTestCards, PatternsAndStripes) {
  // Eight rows of the pattern bytes twice, black and white bands, the first
  // pattern byte replaced by F0, then eight copies of the row above.
  std::vector<uint8_t> stream = {0xA8, 0x84, 0xA8, 0x84, 0xA8, 0x82, 0xA8, 0x81, 0xA8, 0x83, 0xF0, 0xA8, 0x85};
  ZnHCPatternBytes patterns;
  ZnHCBits bits = ZnHCDecodeBitmap(96, 48, {stream.data(), stream.size()}, patterns);
  EXPECT_TRUE(Bit(bits, 0, 0));    // AA
  EXPECT_FALSE(Bit(bits, 0, 1));   // 55
  EXPECT_TRUE(Bit(bits, 50, 20));  // black
  EXPECT_FALSE(Bit(bits, 50, 28)); // white
  EXPECT_TRUE(Bit(bits, 2, 32));   // F0
  EXPECT_FALSE(Bit(bits, 2, 33));  // 55 again
  EXPECT_TRUE(Bit(bits, 1, 45));   // the row above, 55
  EXPECT_FALSE(Bit(bits, 0, 45));
  EXPECT_TRUE(WriteCard("patterns", bits));
}

}  // namespace
