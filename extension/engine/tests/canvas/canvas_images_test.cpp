// Images of the canvas module: made from pixels, encoded data, paths and
// resource files, their sizes, and their pixels read back.
#include <gtest/gtest.h>

#include <string>

#include "canvas_test_support.h"
#include "extension/canvas_drawing.h"
#include "images/image_rep.h"

namespace {

// Makes images by way of raw pixels, encoded bytes, paths and resource names, then checks size,
// pixels or the error left behind. This helper and BytesOf turn strings into data values and back,
// so expected pixels can be written as literals. The failure tests look at the error text and
// often at its type too, because several makers fail for different reasons. One test installs a
// path resolver for the whole process, and it must take it away again before others run.
ZnValueRef Bytes(const std::string& bytes) {
  ZnDataRef data = nullptr;
  ZnDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), &data);
  return data;
}

// The length comes from the data and not from a terminator, so zero bytes inside the pixels are
// kept.
std::string BytesOf(ZnValueRef data) {
  auto* d = static_cast<ZnDataRef>(data);
  return std::string(reinterpret_cast<const char*>(ZnDataGetBytePtr(d)), ZnDataGetLength(d));
}

}  // namespace

TEST(CanvasImages, PixelsRoundTrip) {
  // The explicit length of 8 is needed because a zero byte would otherwise end the literal after
  // its first byte. Alpha comes first in each pixel, so these are an opaque blue and an opaque red
  // one.
  const std::string pixels("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8);
  Held data(Bytes(pixels));
  Held image;
  ZnCanvasImageMakeWithPixels(2, 1, data, image.slot());
  ASSERT_NE(image.get(), nullptr) << TestTakeError();
  uint32_t width = 0, height = 0;
  ZnCanvasImageGetWidth(image, &width);
  ZnCanvasImageGetHeight(image, &height);
  EXPECT_EQ(width, 2u);
  EXPECT_EQ(height, 1u);
  Held back;
  ZnCanvasImageGetPixels(image, back.slot());
  ASSERT_NE(back.get(), nullptr) << TestTakeError();
  EXPECT_EQ(BytesOf(back), pixels);
}

TEST(CanvasImages, SizeListsRoundToTheNearestWhole) {
  // Twelve bytes are exactly 3 × 1 pixels of four bytes, which is what the width of 2.7 needs once
  // it is rounded to 3.
  Held data(Bytes(std::string(12, '\x7F')));
  Held size(TestNumberList({2.7, 1}));
  Held image;
  ZnCanvasImageMakeWithPixelsWithSizeAsList(size, data, image.slot());
  ASSERT_NE(image.get(), nullptr) << TestTakeError();
  uint32_t width = 0;
  ZnCanvasImageGetWidth(image, &width);
  EXPECT_EQ(width, 3u);

  // The list rule checks only the count; a negative width then fails as
  // pixels.
  Held three(TestNumberList({1, 1, 1}));
  Held none;
  ZnCanvasImageMakeWithPixelsWithSizeAsList(three, data, none.slot());
  EXPECT_EQ(none.get(), nullptr);
  ZnTypeInfoRef type = nullptr;
  EXPECT_EQ(TestTakeError(&type), "image size parameter must be a list of 2 integers greater than 0.");
  EXPECT_EQ(type, kZnCanvasImageSizeListFormatErrorTypeInfo);
  // Two numbers satisfy the list rule, and -2.5 is still negative after rounding either way, so
  // the failure comes from the pixel step with its own error text.
  Held negative(TestNumberList({-2.5, 1}));
  ZnCanvasImageMakeWithPixelsWithSizeAsList(negative, data, none.slot());
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(TestTakeError(&type), "Unable to create image with pixels.");
}

TEST(CanvasImages, PixelsOutsideTheLimitsAreRefused) {
  Held data(Bytes(std::string(8, '\0')));
  // The rows give a negative width, a negative height, one very long side and a very large area.
  // In the last, 20000 × 20000 pixels of four bytes come to 1.6 billion bytes, a number that still
  // fits 32 bits, so a check for overflow alone would not refuse it.
  const std::pair<int32_t, int32_t> sizes[] = {{-1, 1}, {1, -2}, {70000, 1}, {20000, 20000}};
  for (const auto& [width, height] : sizes) {
    Held image;
    ZnCanvasImageMakeWithPixels(width, height, data, image.slot());
    EXPECT_EQ(image.get(), nullptr);
    ZnTypeInfoRef type = nullptr;
    EXPECT_EQ(TestTakeError(&type), "Unable to create image with pixels.");
    EXPECT_EQ(type, kZnCanvasImageRepPixelsErrorTypeInfo);
  }
}

// A netpbm picture, 3 by 2, one colour a pixel.
TEST(CanvasImages, EncodedDataGivesItsPicture) {
  std::string ppm = "P6\n3 2\n255\n";
  // The blue byte rises from 0x30 to 0x35, so each pixel is different and a mistake in their order
  // would show.
  for (int i = 0; i < 6; ++i) ppm += std::string{char(0x10), char(0x20), char(0x30 + i)};
  Held data(Bytes(ppm));
  Held image;
  ZnCanvasImageMakeWithData(data, image.slot());
  ASSERT_NE(image.get(), nullptr) << TestTakeError();
  uint32_t width = 0, height = 0;
  ZnCanvasImageGetWidth(image, &width);
  ZnCanvasImageGetHeight(image, &height);
  EXPECT_EQ(width, 3u);
  EXPECT_EQ(height, 2u);
  Held pixels;
  ZnCanvasImageGetPixels(image, pixels.slot());
  ASSERT_NE(pixels.get(), nullptr) << TestTakeError();
  // The picture has three bytes a pixel, but the pixels read back have four: 3 × 2 × 4 = 24, with
  // an opaque alpha put in front of each colour.
  EXPECT_EQ(BytesOf(pixels).size(), 24u);
  EXPECT_EQ(BytesOf(pixels).substr(0, 8), std::string("\xFF\x10\x20\x30\xFF\x10\x20\x31", 8));
}

// Bytes that are no picture fail when made or, at the latest, when their
// size is asked for.
TEST(CanvasImages, DataThatIsNoPictureFails) {
  Held data(Bytes("not a picture at all"));
  Held image;
  ZnCanvasImageMakeWithData(data, image.slot());
  if (image.get() == nullptr) {
    ZnTypeInfoRef type = nullptr;
    EXPECT_EQ(TestTakeError(&type), "Unable to create image from data.");
    EXPECT_EQ(type, kZnCanvasImageRepDataErrorTypeInfo);
    return;
  }
  // The 99 is a marker: on failure the getter must leave the variable as it was and report through
  // the error.
  uint32_t width = 99;
  ZnCanvasImageGetWidth(image, &width);
  EXPECT_EQ(width, 99u);
  EXPECT_EQ(TestTakeError(), "Unable to get image geometry.");
  Held pixels;
  ZnCanvasImageGetPixels(image, pixels.slot());
  EXPECT_EQ(pixels.get(), nullptr);
  EXPECT_EQ(TestTakeError(), "Unable to lock image pixels.");
}

// Outside a widget's handler there is no host to resolve a path for, and
// outside a module's call no resource folder.
TEST(CanvasImages, PathsNeedAHostAndResourcesAModule) {
  Held path(TestString("picture.png"));
  Held image;
  ZnCanvasImageMakeWithPath(path, image.slot());
  EXPECT_EQ(image.get(), nullptr);
  ZnTypeInfoRef type = nullptr;
  EXPECT_EQ(TestTakeError(&type), "Unable to create image from reference.");
  EXPECT_EQ(type, kZnCanvasImageRepReferencedErrorTypeInfo);
  // A resource file that cannot be found for lack of a module gives the same error text as a path
  // without a host, so the text does not tell the two apart.
  ZnCanvasImageMakeWithResourceFile(path, image.slot());
  EXPECT_EQ(image.get(), nullptr);
  EXPECT_EQ(TestTakeError(&type), "Unable to create image from reference.");
}

TEST(CanvasImages, AnInstalledResolverMakesPathImages) {
  // The lambda captures nothing, so it can be passed as a plain function. It ignores the path and
  // answers with a single ARGB pixel, which is why the width is 1 below.
  ZnCanvasSetImagePathResolver([](ZnStringRef, ZnImageRep** r_rep) {
    ZnDataRef data = nullptr;
    ZnDataCreateWithBytes("\xFF\x01\x02\x03", 4, &data);
    bool made = ZnImageRepCreateWithPixels(data, 1, 1, kZnImagePixelsARGB, false, r_rep);
    // The data is released whether or not the rep was made. The rep has to keep what it needs from
    // it, as it is used after this function returns.
    ZnValueRelease(data);
    return made;
  });
  Held path(TestString("dot"));
  Held image;
  ZnCanvasImageMakeWithPath(path, image.slot());
  // The resolver is removed before the assertion, because a failed ASSERT leaves the test at once
  // and would keep it installed for later tests, including those that expect paths to fail.
  ZnCanvasSetImagePathResolver(nullptr);
  ASSERT_NE(image.get(), nullptr) << TestTakeError();
  uint32_t width = 0;
  ZnCanvasImageGetWidth(image, &width);
  EXPECT_EQ(width, 1u);
}
