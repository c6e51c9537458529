// Surfaces for the graphics-context tests: a context over pixels of the
// test's own, cairo over pixels of the same layout as the oracle of
// anti-aliased drawing, comparisons with a tolerance, and test cards written
// as PNG files under the build folder for a person to look at.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/context.h"

// Starts the library for each test and ends it after.
class GraphicsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ZnGInitialize()); }
  void TearDown() override { ZnGFinalize(); }
};

inline constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Premultiplied 32-bit pixels, row after row, and a context drawing into them.
class Surface {
 public:
  Surface(uint32_t width, uint32_t height, uint32_t fill = 0) : width_(width), height_(height), pixels_(width * height, fill) {
    EXPECT_TRUE(ZnGContextCreateWithPixels(width, height, width * 4, pixels_.data(), true, &context_));
  }
  ~Surface() { ZnGContextRelease(context_); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  ZnGContextRef operator*() const { return context_; }
  uint32_t At(uint32_t x, uint32_t y) const { return pixels_[y * width_ + x]; }
  std::vector<uint32_t>& Pixels() { return pixels_; }
  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }

 private:
  uint32_t width_, height_;
  std::vector<uint32_t> pixels_;
  ZnGContextRef context_ = nullptr;
};

// cairo drawing into pixels of the same layout (cairo's ARGB32 is
// premultiplied 0xAARRGGBB in native order, as ours). With a supersampling
// factor above 1 cairo draws that many times larger and every pixel is the
// mean of its block: cairo's estimate of the exact area each shape covers
// (its own anti-aliasing samples 15 sub-rows and is biased by up to 13 of
// 255 along shallow edges, which the mean brings below 1).
class CairoSurface {
 public:
  CairoSurface(int width, int height, uint32_t fill = 0, int supersample = 1)
      : width_(width), height_(height), factor_(supersample) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * factor_, height * factor_);
    cr_ = cairo_create(surface_);
    // Curves followed far more closely than any test's tolerance needs.
    cairo_set_tolerance(cr_, 0.001);
    cairo_scale(cr_, factor_, factor_);
    Fill(fill);
  }
  ~CairoSurface() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  CairoSurface(const CairoSurface&) = delete;
  CairoSurface& operator=(const CairoSurface&) = delete;

  cairo_t* operator*() const { return cr_; }
  // Without supersampling: the pixels as given.
  void SetPixels(const std::vector<uint32_t>& pixels) {
    cairo_surface_flush(surface_);
    uint8_t* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) std::memcpy(data + size_t(y) * stride, &pixels[size_t(y) * width_], size_t(width_) * 4);
    cairo_surface_mark_dirty(surface_);
  }
  std::vector<uint32_t> Pixels() {
    cairo_surface_flush(surface_);
    std::vector<uint32_t> out(size_t(width_) * height_);
    const uint8_t* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    int n = factor_ * factor_;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        uint32_t sums[4] = {0, 0, 0, 0};
        for (int j = 0; j < factor_; ++j) {
          const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y * factor_ + j) * stride);
          for (int i = 0; i < factor_; ++i) {
            uint32_t p = row[x * factor_ + i];
            for (int c = 0; c < 4; ++c) sums[c] += (p >> (c * 8)) & 0xff;
          }
        }
        uint32_t p = 0;
        for (int c = 0; c < 4; ++c) p |= ((sums[c] + n / 2) / n) << (c * 8);
        out[size_t(y) * width_ + x] = p;
      }
    }
    return out;
  }

 private:
  void Fill(uint32_t fill) {
    uint8_t* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_ * factor_; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
      for (int x = 0; x < width_ * factor_; ++x) row[x] = fill;
    }
    cairo_surface_mark_dirty(surface_);
  }
  int width_, height_, factor_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// The largest difference of any channel of any pixel.
inline int MaxChannelDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int worst = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    for (int shift = 0; shift < 32; shift += 8) {
      int d = int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff);
      worst = std::max(worst, d < 0 ? -d : d);
    }
  }
  return worst;
}

// Where the largest difference is, for failure messages.
inline std::string WorstPixel(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, uint32_t width) {
  int worst = -1;
  size_t at = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    for (int shift = 0; shift < 32; shift += 8) {
      int d = std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff));
      if (d > worst) {
        worst = d;
        at = i;
      }
    }
  }
  char text[96];
  std::snprintf(text, sizeof text, "worst at (%zu, %zu): %08x against %08x", at % width, at / width, a[at], b[at]);
  return text;
}

// Writes premultiplied pixels as a straight-alpha RGBA PNG file.
inline bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(width) * 4);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t p = pixels[size_t(y) * width + x];
      uint32_t a = p >> 24;
      auto straight = [a](uint32_t c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
      row[x * 4 + 0] = uint8_t(straight((p >> 16) & 0xff));
      row[x * 4 + 1] = uint8_t(straight((p >> 8) & 0xff));
      row[x * 4 + 2] = uint8_t(straight(p & 0xff));
      row[x * 4 + 3] = uint8_t(a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return true;
}

// A test card: ours on the left, cairo's on the right, in one PNG file in
// the build folder's test-cards folder.
inline void WriteTestCard(const std::string& name, const std::vector<uint32_t>& ours, const std::vector<uint32_t>& theirs,
                          uint32_t width, uint32_t height) {
  std::filesystem::create_directories(KESTROVA_TEST_CARD_DIR);
  std::vector<uint32_t> card(size_t(width) * 2 * height, 0);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      card[size_t(y) * width * 2 + x] = ours[size_t(y) * width + x];
      if (!theirs.empty()) card[size_t(y) * width * 2 + width + x] = theirs[size_t(y) * width + x];
    }
  }
  EXPECT_TRUE(WritePng(std::string(KESTROVA_TEST_CARD_DIR) + "/" + name + ".png", card, width * 2, height));
}
