// What the image tests share: bitmaps made from pixel lists, and their
// pixels read back as lists.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "images/bitmap.h"

inline uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }
inline uint32_t Opaque(uint32_t rgb) { return 0xFF000000u | rgb; }

// A bitmap of the pixels, row after row, with its flags recomputed.
inline ZnImageBitmap* MakeBitmap(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels) {
  ZnImageBitmap* bitmap = nullptr;
  EXPECT_TRUE(ZnImageBitmapCreate(width, height, &bitmap));
  for (uint32_t i = 0; i < width * height; ++i) bitmap->pixels[i] = i < pixels.size() ? pixels[i] : 0;
  ZnImageBitmapCheckTransparency(bitmap);
  return bitmap;
}

inline std::vector<uint32_t> PixelsOf(const ZnImageBitmap* bitmap) {
  std::vector<uint32_t> pixels;
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    const uint32_t* row = ZnImageBitmapRow(bitmap, y);
    pixels.insert(pixels.end(), row, row + bitmap->width);
  }
  return pixels;
}

// Destroys a bitmap at the end of a scope.
struct BitmapHolder {
  ZnImageBitmap* bitmap = nullptr;
  BitmapHolder() = default;
  explicit BitmapHolder(ZnImageBitmap* b) : bitmap(b) {}
  BitmapHolder(const BitmapHolder&) = delete;
  BitmapHolder& operator=(const BitmapHolder&) = delete;
  ~BitmapHolder() { ZnImageBitmapDestroy(bitmap); }
  ZnImageBitmap* operator->() const { return bitmap; }
  ZnImageBitmap** operator&() { return &bitmap; }
};
