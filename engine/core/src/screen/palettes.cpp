// The default palette: ten system colours, the 6 × 6 × 6 colour cube, a
// ramp of twenty grays and ten more system colours.
#include "engine/color_names.h"

namespace {

// Computes a palette colour from its index: the head and tail are tables, while the cube and the
// gray ramp come from arithmetic. Entries are packed as 0xRRGGBB, and the second lookup widens the
// first one's result to 16-bit channels.
constexpr uint32_t ZnRgb(uint32_t red, uint32_t green, uint32_t blue) { return (red << 16) | (green << 8) | blue; }

constexpr uint32_t kZnPaletteHead[10] = {
    ZnRgb(0, 0, 0),     ZnRgb(128, 0, 0),     ZnRgb(0, 128, 0),     ZnRgb(128, 128, 0),   ZnRgb(0, 0, 128),
    ZnRgb(128, 0, 128), ZnRgb(0, 128, 128),   ZnRgb(192, 192, 192), ZnRgb(192, 220, 192), ZnRgb(166, 202, 240),
};

constexpr uint32_t kZnPaletteTail[10] = {
    ZnRgb(255, 246, 240), ZnRgb(160, 160, 164), ZnRgb(128, 128, 128), ZnRgb(255, 0, 0),   ZnRgb(0, 255, 0),
    ZnRgb(255, 255, 0),   ZnRgb(0, 0, 255),     ZnRgb(255, 0, 255),   ZnRgb(0, 255, 255), ZnRgb(255, 255, 255),
};

constexpr uint32_t kZnCubeFirst = 10;
constexpr uint32_t kZnRampFirst = kZnCubeFirst + 216;
constexpr uint32_t kZnTailFirst = kZnRampFirst + 20;

}  // namespace

uint32_t ZnColorGetDefaultPaletteEntry(uint32_t index) {
  if (index < kZnCubeFirst) return kZnPaletteHead[index];
  if (index < kZnRampFirst) {
    uint32_t cube = index - kZnCubeFirst;
    // Red varies slowest and blue fastest: index 100 gives cube 90, so steps 2, 3 and 0 and the
    // colour (102, 153, 0).
    return ZnRgb(cube / 36 * 51, cube / 6 % 6 * 51, cube % 6 * 51);
  }
  if (index < kZnTailFirst) {
    // Runs from 16 at index 226 to 244 at index 245.
    uint32_t level = 16 + 12 * (index - kZnRampFirst);
    return ZnRgb(level, level, level);
  }
  // The tail starts at 246, so this read stays inside its ten entries only while
  // kZnDefaultPaletteSize is at most 256.
  if (index < kZnDefaultPaletteSize) return kZnPaletteTail[index - kZnTailFirst];
  return 0;
}

ZnColor ZnColorGetDefaultPaletteColor(uint32_t index) {
  uint32_t entry = ZnColorGetDefaultPaletteEntry(index);
  // Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535 and 128 becomes
  // 0x8080.
  return ZnColor{static_cast<uint16_t>((entry >> 16 & 0xFF) * 257), static_cast<uint16_t>((entry >> 8 & 0xFF) * 257),
                 static_cast<uint16_t>((entry & 0xFF) * 257), 0};
}
