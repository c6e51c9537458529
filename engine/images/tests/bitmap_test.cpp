// Pixel buffers: flags, premultiplying, rectangles, graphics views, palette
// images, stored records and the signature tests.
#include <cstring>

#include "foundation/data.h"
#include "foundation/value.h"
#include "image_test_support.h"
#include "images/compressed.h"
#include "images/image_data.h"
#include "images/indexed.h"

namespace {

// Exercises the pixel buffer functions on tiny bitmaps whose results can be worked out by hand.
// Pixels are 32-bit words with alpha on top, and two flags travel with them: has_transparency for
// pixels that are not opaque and has_alpha for partial alpha. Several passes go by these flags, so
// the tests check how they are set as well as the pixels. The later tests take bitmaps into
// graphics images and palette images and back, then cover stored records and the file signatures.
// BitmapHolder keeps the bitmaps of a test, while images, frames, records and data objects are
// released by hand.
TEST(Bitmaps, AnEmptyBitmapIsValidAndEveryPassLeavesItAlone) {
  BitmapHolder bitmap;
  ASSERT_TRUE(ZnImageBitmapCreate(0, 0, &bitmap));
  EXPECT_EQ(bitmap->stride, 0u);
  ZnImageBitmapCheckTransparency(bitmap.bitmap);
  ZnImageBitmapPremultiply(bitmap.bitmap);
  ZnImageBitmapUnpremultiply(bitmap.bitmap);
  EXPECT_FALSE(ZnImageBitmapHasTransparency(bitmap.bitmap));
  // With no pixels at all, even (0, 0) lies outside, and a read outside gives 0.
  EXPECT_EQ(ZnImageBitmapGetPixel(bitmap.bitmap, 0, 0), 0u);
  BitmapHolder copy;
  ASSERT_TRUE(ZnImageBitmapCopy(bitmap.bitmap, &copy));
  ZnImageIndexed* indexed = nullptr;
  // No pixels means no colours, and the conversion still succeeds with an empty table.
  ASSERT_TRUE(ZnImageIndexedFromBitmapExact(bitmap.bitmap, false, &indexed));
  EXPECT_EQ(indexed->color_count, 0u);
  ZnImageIndexedFree(indexed);
  ZnGImageRef image = nullptr;
  ASSERT_TRUE(ZnImageBitmapCopyAsGImage(bitmap.bitmap, false, &image));
  ZnGImageRelease(image);
}

TEST(Bitmaps, TheTransparencyCheckStopsAtTheFirstPartialAlpha) {
  BitmapHolder opaque(MakeBitmap(2, 1, {Opaque(1), Opaque(2)}));
  EXPECT_FALSE(opaque->has_transparency);
  // Alpha 0 is transparency but not partial alpha, so the two flags part here: a hole sets
  // has_transparency and leaves has_alpha false.
  BitmapHolder holes(MakeBitmap(2, 1, {Opaque(1), 0}));
  EXPECT_TRUE(holes->has_transparency);
  EXPECT_FALSE(holes->has_alpha);
  // The partial pixel stands before the hole. Alpha 7 settles both flags at once, since a partial
  // pixel is also a transparent one.
  BitmapHolder partial(MakeBitmap(3, 1, {Opaque(1), Argb(7, 1, 1, 1), 0}));
  bool has_alpha = false;
  EXPECT_TRUE(ZnImageBitmapGetTransparency(partial.bitmap, &has_alpha));
  EXPECT_TRUE(has_alpha);
  EXPECT_FALSE(ZnImageBitmapGetTransparency(nullptr, &has_alpha));
}

TEST(Bitmaps, PremultiplyRoundTrips) {
  // Red 255 at alpha 128 becomes 128 and comes back whole. Red 200 at alpha 1 gives 200 / 255 =
  // 0.78, rounded to 1, which comes back as 255, so low alphas lose colour. At alpha 0 the colour
  // is gone for good and the word is 0.
  BitmapHolder bitmap(MakeBitmap(4, 1, {Argb(128, 255, 0, 0), Argb(1, 200, 0, 0), Argb(0, 9, 9, 9), Opaque(0x123456)}));
  ZnImageBitmapPremultiply(bitmap.bitmap);
  EXPECT_EQ(PixelsOf(bitmap.bitmap), (std::vector<uint32_t>{Argb(128, 128, 0, 0), Argb(1, 1, 0, 0), 0, Opaque(0x123456)}));
  ZnImageBitmapUnpremultiply(bitmap.bitmap);
  EXPECT_EQ(PixelsOf(bitmap.bitmap), (std::vector<uint32_t>{Argb(128, 255, 0, 0), Argb(1, 255, 0, 0), 0, Opaque(0x123456)}));
  // The rounding is the graphics library's: c × a / 255 to nearest.
  for (uint32_t a = 0; a < 256; a += 5) {
    // The steps of 5 and 3 both divide 255, so the ends of each range are compared too: 0 and 255
    // for the alpha and for the channel.
    for (uint32_t c = 0; c < 256; c += 3) {
      ASSERT_EQ(ZnImagePixelPremultiply(Argb(a, c, c, c)), ZnGPixelPremultiply(Argb(a, c, c, c))) << a << " " << c;
    }
  }
}

TEST(Bitmaps, PremultiplyingAnOpaqueBitmapChangesNothing) {
  // The flags say opaque, so the alpha bytes below 255 are not looked at.
  BitmapHolder bitmap(MakeBitmap(2, 1, {Opaque(0x808080), Opaque(0x808080)}));
  // Writing through pixels leaves the flags as they were. Had the pass gone by this pixel's alpha,
  // 200 at alpha 17 would have become 13.
  bitmap->pixels[1] = Argb(17, 200, 200, 200);
  ZnImageBitmapPremultiply(bitmap.bitmap);
  ZnImageBitmapUnpremultiply(bitmap.bitmap);
  EXPECT_EQ(bitmap->pixels[1], Argb(17, 200, 200, 200));
}

TEST(Bitmaps, FixAndClampedUnpremultiply) {
  BitmapHolder bitmap(MakeBitmap(3, 1, {Argb(100, 150, 50, 100), Argb(0, 3, 3, 3), Opaque(0xFFFFFF)}));
  // In a premultiplied pixel no channel may exceed the alpha. Red 150 is cut to 100, while 50 and
  // 100 already fit; at alpha 0 the limit is 0 and the whole word is cleared.
  ZnImageBitmapFixPremultiplied(bitmap.bitmap);
  EXPECT_EQ(PixelsOf(bitmap.bitmap), (std::vector<uint32_t>{Argb(100, 100, 50, 100), 0, Opaque(0xFFFFFF)}));
  // The fix has just cut this pixel, so the excessive red is put back for the clamped pass.
  bitmap->pixels[0] = Argb(100, 150, 50, 100);
  ZnImageBitmapUnpremultiplyClamped(bitmap.bitmap);
  // Red gives 150 × 255 / 100 = 382, held at 255 so that it cannot spill into the next channel.
  // Green gives 127.5 and is rounded down to 127.
  EXPECT_EQ(bitmap->pixels[0], Argb(100, 255, 127, 255));
}

TEST(Bitmaps, MasksGoBothWays) {
  BitmapHolder bitmap(MakeBitmap(10, 1, {}));
  ZnImageBitmapFill(bitmap.bitmap, Opaque(0x00FF00));
  // The highest bit is the leftmost pixel: 0xA0 is 1010 0000, and the second bit of 0x40 is pixel
  // 8 + 1 = 9.
  const uint8_t mask[2] = {0xA0, 0x40};  // pixels 0, 2 and 9
  ZnImageBitmapSetAlphaFromMask(bitmap.bitmap, mask, 2);
  EXPECT_TRUE(bitmap->has_transparency);
  EXPECT_EQ(bitmap->pixels[0], Opaque(0x00FF00));
  // A clear bit takes away the alpha and keeps the colour, which is why ZnImageBitmapSetAlpha can
  // bring the green back below.
  EXPECT_EQ(bitmap->pixels[1], 0x0000FF00u);
  // Starting from set bits shows that clear ones are written as well, including the six bits after
  // pixel 9 that stand for no pixel.
  uint8_t back[2] = {0xFF, 0xFF};
  ZnImageBitmapMaskToBits(bitmap.bitmap, back, 2, 0);
  EXPECT_EQ(back[0], 0xA0);
  EXPECT_EQ(back[1], 0x40);
  ZnImageBitmapSetAlpha(bitmap.bitmap);
  EXPECT_EQ(bitmap->pixels[1], Opaque(0x00FF00));
  EXPECT_FALSE(bitmap->has_transparency);
}

TEST(Bitmaps, RectanglesAreCutToBothBitmaps) {
  BitmapHolder source(MakeBitmap(3, 3, {Opaque(1), Opaque(2), Opaque(3), Opaque(4), Opaque(5), Opaque(6), Opaque(7),
                                         Opaque(8), Opaque(9)}));
  BitmapHolder target(MakeBitmap(2, 2, {0, 0, 0, 0}));
  // The source comes first here, but the target comes first in ZnImageBitmapCopyRectClipped. The 5
  // × 5 request from (1, 1) is cut to the 2 × 2 pixels that exist.
  ZnImageBitmapCopyRect(source.bitmap, target.bitmap, 1, 1, 0, 0, 5, 5);
  EXPECT_EQ(PixelsOf(target.bitmap), (std::vector<uint32_t>{Opaque(5), Opaque(6), Opaque(8), Opaque(9)}));
  EXPECT_FALSE(target->has_transparency) << "the flags are recomputed";

  BitmapHolder clipped(MakeBitmap(2, 2, {0, 0, 0, 0}));
  // The target point comes before the source point. Source column 0 would land on column -1 and is
  // dropped, so target row 1 receives columns 1 and 2 of source row 0, the values 2 and 3.
  ZnImageBitmapCopyRectClipped(clipped.bitmap, source.bitmap, ZnImagePackPoint(-1, 1), ZnImagePackPoint(0, 0),
                               ZnImagePackPoint(3, 3));
  EXPECT_EQ(PixelsOf(clipped.bitmap), (std::vector<uint32_t>{0, 0, Opaque(2), Opaque(3)}));

  BitmapHolder part;
  // Unlike the copies above, the new bitmap keeps the size asked for. What lies outside the
  // source, column -1 and row 3, is transparent black, and 7 is the one pixel inside.
  ASSERT_TRUE(ZnImageBitmapCopySubImage(source.bitmap, ZnRectangle{-1, 2, 2, 2}, &part));
  EXPECT_EQ(PixelsOf(part.bitmap), (std::vector<uint32_t>{0, Opaque(7), 0, 0}));

  std::vector<uint32_t> buffer(4, 0);
  // The 8 is the buffer's row length in bytes, two pixels of four bytes.
  ZnImageBitmapCopyRectToBuffer(source.bitmap, 1, 0, 2, 2, 8, buffer.data());
  EXPECT_EQ(buffer, (std::vector<uint32_t>{Opaque(2), Opaque(3), Opaque(5), Opaque(6)}));
  const uint32_t foreign[2] = {Argb(128, 255, 255, 255), Opaque(0)};
  // Overwrites the 7 and the 8 in the bottom row. The source was opaque until now, so has_alpha
  // shows that the flags follow the new pixels.
  ZnImageBitmapCopyFromBuffer(source.bitmap, ZnRectangle{0, 2, 2, 1}, foreign, 8);
  EXPECT_TRUE(source->has_alpha);
  // The request is 3 × 5 pixels, but the buffer holds four words. Cutting it to columns 0 and 1 of
  // row 2 keeps the writes inside, and the first pixel that exists goes to buffer[0], with no room
  // left for column -1.
  ZnImageBitmapCopyRectPremultiplied(source.bitmap, -1, 2, 3, 5, 8, buffer.data());
  EXPECT_EQ(buffer[0], Argb(128, 128, 128, 128));
}

TEST(Bitmaps, GraphicsViewsAndAdoption) {
  BitmapHolder bitmap(MakeBitmap(2, 1, {Argb(128, 255, 0, 0), Opaque(0xFF)}));
  ZnGRaster raster;
  // The raster is a view of the bitmap's own pixels, and its format follows from the transparency:
  // partial alpha gives the unpremultiplied format here, an opaque bitmap the one without alpha
  // below.
  ZnImageBitmapGetRaster(bitmap.bitmap, false, &raster);
  EXPECT_EQ(raster.format, uint32_t(kZnGRasterFormatUnpremultipliedARGB));
  EXPECT_EQ(raster.pixels, static_cast<void*>(bitmap->pixels));
  ZnImageBitmapSetAlpha(bitmap.bitmap);
  ZnImageBitmapGetRaster(bitmap.bitmap, true, &raster);
  EXPECT_EQ(raster.format, uint32_t(kZnGRasterFormatxRGB));

  ZnImageFrame frame = {MakeBitmap(2, 1, {Argb(128, 255, 0, 0), Opaque(0xFF)}), 0, 1, 1};
  // The address is kept now because the adoption sets frame.bitmap to null. From then on the
  // pixels belong to the image and may be read until it is released.
  uint32_t* pixels = frame.bitmap->pixels;
  ZnGImageRef image = nullptr;
  ASSERT_TRUE(ZnImageFrameAdoptAsGImage(&frame, false, &image));
  EXPECT_EQ(frame.bitmap, nullptr);
  ASSERT_TRUE(ZnGImageGetRaster(image, &raster));
  EXPECT_EQ(raster.pixels, static_cast<void*>(pixels)) << "the buffer moved into the image";
  // The adoption premultiplies in place, so red 255 at alpha 128 reads 128 through the old
  // address.
  EXPECT_EQ(pixels[0], Argb(128, 128, 0, 0));

  ZnGImageFrame drawn = {image, 2, 2};
  const uint32_t duration = 40;
  ZnImageFrame* frames = nullptr;
  // The way back undoes the premultiplying, and the scale of 2 and the duration arrive in the new
  // frame.
  ASSERT_TRUE(ZnGImageFramesToImageFrames(&drawn, &duration, 1, &frames));
  EXPECT_EQ(PixelsOf(frames[0].bitmap), (std::vector<uint32_t>{Argb(128, 255, 0, 0), Opaque(0xFF)}));
  EXPECT_EQ(frames[0].duration, 40u);
  EXPECT_EQ(frames[0].x_scale, 2.0f);
  EXPECT_TRUE(frames[0].bitmap->has_alpha);
  ZnImageBitmapArrayFree(frames, 1);
  ZnGImageRelease(image);
}

TEST(PaletteImages, ExactConversionOf256ColoursAndATransparentOne) {
  std::vector<uint32_t> pixels;
  // 256 different greys fill the table exactly. Entries are handed out in order of appearance, so
  // shade 7 gets index 7.
  for (uint32_t i = 0; i < 256; ++i) pixels.push_back(Opaque(i * 0x010101));
  BitmapHolder full(MakeBitmap(256, 1, pixels));
  ZnImageIndexed* image = nullptr;
  ASSERT_TRUE(ZnImageIndexedFromBitmapExact(full.bitmap, false, &image));
  EXPECT_EQ(image->color_count, 256u);
  EXPECT_FALSE(ZnImageIndexedHasTransparency(image));
  // Table channels have 16 bits: 8-bit values are multiplied by 257, which takes 255 to 65535.
  EXPECT_EQ(image->colors[7].red, 7 * 257);
  EXPECT_EQ(image->indices[7], 7);
  ZnImageIndexedFree(image);

  pixels.push_back(0);
  BitmapHolder more(MakeBitmap(257, 1, pixels));
  EXPECT_FALSE(ZnImageIndexedFromBitmapExact(more.bitmap, false, &image)) << "no room for the transparent entry";
  // With true, a transparent pixel that finds the table full is given index 0 and the conversion
  // succeeds.
  ASSERT_TRUE(ZnImageIndexedFromBitmapExact(more.bitmap, true, &image));
  EXPECT_EQ(image->indices[256], 0);
  ZnImageIndexedFree(image);

  // Now the last pixel is opaque and no grey, a 257th colour. The true argument helps transparent
  // pixels, not this one, nor the partial alpha below.
  pixels.back() = Opaque(0x123457);
  BitmapHolder too_many(MakeBitmap(257, 1, pixels));
  EXPECT_FALSE(ZnImageIndexedFromBitmapExact(too_many.bitmap, true, &image));
  BitmapHolder partial(MakeBitmap(1, 1, {Argb(3, 0, 0, 0)}));
  EXPECT_FALSE(ZnImageIndexedFromBitmapExact(partial.bitmap, true, &image));
}

TEST(PaletteImages, TransparentEntriesAndTheWayBack) {
  BitmapHolder bitmap(MakeBitmap(3, 1, {0, Opaque(0xFF0000), 0x00123456}));
  ZnImageIndexed* image = nullptr;
  ASSERT_TRUE(ZnImageIndexedFromBitmapExact(bitmap.bitmap, false, &image));
  EXPECT_EQ(image->color_count, 2u);
  EXPECT_EQ(image->transparent_index, 0u);
  EXPECT_EQ(image->colors[0].red, 0xFFFF) << "the transparent entry is white";
  EXPECT_EQ(image->indices[2], 0) << "every fully transparent pixel shares it";
  BitmapHolder back;
  ASSERT_TRUE(ZnImageIndexedToBitmap(image, &back));
  // The colour bits of 0x00123456 do not survive, since both transparent pixels went through the
  // one shared entry.
  EXPECT_EQ(PixelsOf(back.bitmap), (std::vector<uint32_t>{0, Opaque(0xFF0000), 0}));
  EXPECT_TRUE(back->has_transparency);
  EXPECT_TRUE(ZnImageIndexedAddTransparent(image)) << "one is there already";
  EXPECT_EQ(image->color_count, 2u);
  ZnImageIndexedFree(image);
  ZnImageIndexedFree(nullptr);
}

TEST(StoredRecords, CopiesAreDeep) {
  ZnImageCompressed* record = nullptr;
  ASSERT_TRUE(ZnImageCompressedCreate(kZnImageCompressionRLE, &record));
  record->width = 3;
  record->height = 2;
  record->color_count = 2;
  ASSERT_TRUE(ZnMemoryAllocateCopy("abc", 3, reinterpret_cast<void**>(&record->data)));
  record->data_size = 3;
  ASSERT_TRUE(ZnMemoryNewArray(2, record->colors));
  record->colors[1] = {1, 2, 3};
  // Just the second plane gets bytes, so the copy has to cope with a null plane beside a filled
  // one.
  ASSERT_TRUE(ZnMemoryNewArray(2, record->planes));
  ASSERT_TRUE(ZnMemoryNewArray(2, record->plane_sizes));
  ASSERT_TRUE(ZnMemoryAllocateCopy("xy", 2, reinterpret_cast<void**>(&record->planes[1])));
  record->plane_sizes[1] = 2;
  ZnImageCompressed* copy = nullptr;
  ASSERT_TRUE(ZnImageCompressedCopy(record, &copy));
  // The original goes before the copy is read, so a buffer shared between the two would be caught
  // here.
  ZnImageCompressedFree(record);
  EXPECT_EQ(copy->width, 3u);
  EXPECT_EQ(std::memcmp(copy->data, "abc", 3), 0);
  EXPECT_EQ(copy->colors[1].blue, 3);
  EXPECT_EQ(copy->planes[0], nullptr);
  EXPECT_EQ(std::memcmp(copy->planes[1], "xy", 2), 0);
  ZnImageCompressedFree(copy);
  ZnImageCompressedFree(nullptr);
}

// Makes a data object from literal bytes, which the caller must release. The check is an EXPECT
// because ASSERT cannot be used in a function that returns a value.
ZnDataRef DataOf(std::initializer_list<uint8_t> bytes) {
  std::vector<uint8_t> copy(bytes);
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnDataCreateWithBytes(copy.data(), uint32_t(copy.size()), &data));
  return data;
}

TEST(SignatureTests, EachNeedsItsBytes) {
  struct Case {
    ZnDataRef data;
    bool jpeg, png, gif, bmp;
  } cases[] = {
      {DataOf({0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0, 0}), false, false, false, false},  // exactly 8: too short
      {DataOf({0xFF, 0xD8, 0xFF, 0xDB, 0, 0, 0, 0, 0}), true, false, false, false},
      {DataOf({0xFF, 0xD8, 0xFF, 0xE1, 0, 0, 0, 0, 0}), false, false, false, false},
      {DataOf({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), false, true, false, false},
      {DataOf({'G', 'I', 'F', '8', '9', 'a'}), false, false, true, false},
      {DataOf({'G', 'I', 'F', '8', '8', 'a'}), false, false, false, false},
      {DataOf({'B', 'M'}), false, false, false, true},
  };
  for (const Case& c : cases) {
    // Each sample meets all four tests, so a signature claimed by the wrong format fails too. The
    // JPEG test wants more than 8 bytes and looks at the fourth: 0xDB passes and 0xE1 does not at
    // the same length. The PNG, GIF and BMP samples pass with nothing after the signature.
    EXPECT_EQ(ZnImageDataIsJPEG(c.data), c.jpeg);
    EXPECT_EQ(ZnImageDataIsPNG(c.data), c.png);
    EXPECT_EQ(ZnImageDataIsGIF(c.data), c.gif);
    EXPECT_EQ(ZnImageDataIsBMP(c.data), c.bmp);
    ZnValueRelease(c.data);
  }
}

}  // namespace
