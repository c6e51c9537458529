// Pixels for the ink and kernel tests: packing, random premultiplied pixels
// with the alphas 0 and 255 well represented, and pixman as the oracle for
// the operators it shares with the inks.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <random>
#include <vector>

inline constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

class PixelSource {
 public:
  explicit PixelSource(uint32_t seed) : engine_(seed) {}

  uint32_t Byte() { return std::uniform_int_distribution<uint32_t>(0, 255)(engine_); }

  // A premultiplied pixel: one in eight fully transparent, one in eight opaque.
  uint32_t Premultiplied() {
    uint32_t pick = Byte() & 7;
    uint32_t a = pick == 0 ? 0 : pick == 1 ? 255 : Byte();
    auto channel = [&] { return std::uniform_int_distribution<uint32_t>(0, a)(engine_); };
    uint32_t r = channel(), g = channel(), b = channel();
    return Argb(a, r, g, b);
  }

  uint32_t Opaque() { return Argb(255, Byte(), Byte(), Byte()); }

  std::vector<uint32_t> Premultiplied(size_t count) {
    std::vector<uint32_t> pixels(count);
    for (uint32_t& p : pixels) p = Premultiplied();
    return pixels;
  }

 private:
  std::mt19937 engine_;
};

// pixman_image_composite32(op, src, mask, dst) over one row of count pixels;
// mask_alpha below 255 adds a solid mask of that alpha.
inline void PixmanCompositeRow(pixman_op_t op, uint32_t* dst, const uint32_t* src, int count, uint8_t mask_alpha = 255) {
  pixman_image_t* source =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, count, 1, const_cast<uint32_t*>(src), count * 4);
  pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, count, 1, dst, count * 4);
  pixman_image_t* mask = nullptr;
  if (mask_alpha != 255) {
    pixman_color_t color = {0, 0, 0, static_cast<uint16_t>(mask_alpha * 257)};
    mask = pixman_image_create_solid_fill(&color);
  }
  pixman_image_composite32(op, source, mask, target, 0, 0, 0, 0, 0, 0, count, 1);
  if (mask != nullptr) pixman_image_unref(mask);
  pixman_image_unref(source);
  pixman_image_unref(target);
}
