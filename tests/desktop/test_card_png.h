// Test cards of the desktop tests: window pixels (0xAARRGGBB) written as an
// RGB PNG file for a person to look at.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Converts one row at a time into a reused buffer, dropping alpha. `pixels` must hold width *
// height values, top row first. Returns false if the file can't be opened or libpng reports an
// error, which may leave a partial file behind.
inline bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so this must precede the writing calls below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(width) * 3);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t pixel = pixels[size_t(y) * width + x];
      // The casts keep the low byte: 0xFFC82878 becomes 200, 40, 120.
      row[x * 3] = uint8_t(pixel >> 16);
      row[x * 3 + 1] = uint8_t(pixel >> 8);
      row[x * 3 + 2] = uint8_t(pixel);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return true;
}
