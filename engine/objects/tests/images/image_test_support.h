// What the image control tests share: the libraries started around each
// test with the picture library, pictures made in memory (PNG through the
// library's writer, small GIFs of one pixel a frame written out by hand)
// and the image's pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "images/bitmap.h"
#include "images/images_startup.h"
#include "images/png.h"
#include "objects/image.h"
#include "objects_test_support.h"
#include "stack_file_test_support.h"

namespace image_test {

class ImageTest : public objects_test::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    ZnImagesInitialize();
  }
  void TearDown() override {
    ZnImagesFinalize();
    ObjectsTest::TearDown();
  }
};

// PNG bytes of a picture whose pixels are given row by row (0xAARRGGBB).
inline Bytes PngOf(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels) {
  ZnImageBitmap* bitmap = nullptr;
  EXPECT_TRUE(ZnImageBitmapCreate(width, height, &bitmap));
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) ZnImageBitmapSetPixel(bitmap, x, y, pixels[y * width + x]);
  ZnImageBitmapCheckTransparency(bitmap);
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnImageBitmapEncodePNG(bitmap, &data));
  ZnImageBitmapDestroy(bitmap);
  Bytes bytes(ZnDataGetBytePtr(data), ZnDataGetBytePtr(data) + ZnDataGetLength(data));
  ZnValueRelease(data);
  return bytes;
}

// A 1 × 1 GIF of as many frames as delays (hundredths of a second), frame
// i showing colour index i % 2 of a black and white table.
inline Bytes AnimatedGif(const std::vector<uint16_t>& delays) {
  Bytes gif = Hex("'GIF89a' 01 00 01 00 80 00 00 ff ff ff 00 00 00");
  gif = Concat({gif, Hex("21 ff 0b 'NETSCAPE2.0' 03 01 00 00 00")});
  for (size_t i = 0; i < delays.size(); ++i) {
    const uint16_t delay = delays[i];
    gif = Concat({gif, Bytes{0x21, 0xf9, 0x04, 0x00, static_cast<uint8_t>(delay & 0xff), static_cast<uint8_t>(delay >> 8),
                             0x00, 0x00},
                  Hex("2c 00 00 00 00 01 00 01 00 00"), i % 2 == 0 ? Hex("02 02 44 01 00") : Hex("02 02 4c 01 00")});
  }
  return Concat({gif, Hex("3b")});
}

inline void SetBytes(ZnImage& image, const Bytes& bytes) {
  ASSERT_TRUE(image.SetRepFromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

// The straight pixels at the control's size.
inline std::vector<uint32_t> PixelsOf(ZnImage& image) {
  std::vector<uint32_t> pixels;
  ZnImageBitmap* bitmap = nullptr;
  if (!image.LockBitmap(false, true, nullptr, &bitmap)) return pixels;
  for (uint32_t y = 0; y < bitmap->height; ++y)
    for (uint32_t x = 0; x < bitmap->width; ++x) pixels.push_back(ZnImageBitmapGetPixel(bitmap, x, y));
  image.UnlockBitmap();
  return pixels;
}

}  // namespace image_test
