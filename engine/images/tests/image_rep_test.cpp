// Representations: sharing by key, the frame cache and its limit, bitmap
// and drawing locks, the kinds over files, bytes, records and pixels.
#include <cstring>

#include "foundation/data.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "image_test_support.h"
#include "images/image_rep.h"
#include "images/png.h"
#include "images/rle.h"
#include "peer_tools.h"

namespace {

// Makes a new string that the caller must release with ZnValueRelease. Two calls with equal text
// give separately created strings, which the lookup tests rely on to show that keys are matched by
// their text.
ZnStringRef Text(const std::string& text) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithCString(text.c_str(), &string));
  return string;
}

Bytes PngOf(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height) {
  BitmapHolder bitmap(MakeBitmap(width, height, pixels));
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnImageBitmapEncodePNG(bitmap.bitmap, &data));
  // The bytes are copied out before the release below, because the pointer belongs to the data and
  // must not be used after it.
  Bytes bytes(ZnDataGetBytePtr(data), ZnDataGetBytePtr(data) + ZnDataGetLength(data));
  ZnValueRelease(data);
  return bytes;
}

class ImageReps : public testing::Test {
 protected:
  // The cache is initialised before each test, since the usage checks compare absolute numbers and
  // expect to start from 0.
  void SetUp() override { ZnImageRepCacheInitialize(); }
  // The limit outlives a test. One test sets it to 0, and without this the tests after it would
  // run with frames being trimmed.
  void TearDown() override { ZnImageRepCacheSetLimit(kZnImageCacheDefaultLimit); }

  // A file representation of a PNG written into the folder.
  ZnImageRep* FileRep(const std::string& name, const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height) {
    EXPECT_TRUE(WriteFileBytes(folder_ / name, PngOf(pixels, width, height)));
    ZnStringRef path = Text(folder_ / name);
    ZnImageRep* rep = nullptr;
    EXPECT_TRUE(ZnImageRepFindOrCreateWithFile(path, &rep));
    // The path string is the helper's own and ends here. The representation goes to the caller,
    // who owes one ZnImageRepRelease for it.
    ZnValueRelease(path);
    return rep;
  }

  ScratchFolder folder_;
};

TEST_F(ImageReps, TwoImagesNamingOneFileShareItsRepresentation) {
  ZnImageRep* first = FileRep("a.png", {Opaque(1)}, 1, 1);
  // A second string with the same text as the one FileRep used and released, so the match cannot
  // come from comparing string pointers.
  ZnStringRef path = Text(folder_ / "a.png");
  ZnImageRep* second = nullptr;
  ASSERT_TRUE(ZnImageRepFindOrCreateWithFile(path, &second));
  EXPECT_EQ(first, second);
  // Both calls handed out a reference to one object, so the count is 2 and two releases are needed
  // below.
  EXPECT_EQ(first->references_, 2u);
  ZnImageRep* found = nullptr;
  ASSERT_TRUE(ZnImageRepFind(path, &found));
  EXPECT_EQ(found, first);
  EXPECT_EQ(first->references_, 2u) << "finding does not retain";
  EXPECT_EQ(first->GetType(), uint32_t(kZnImageRepFile));
  ZnValueRelease(path);
  ZnImageRepRelease(second);
  ZnImageRepRelease(first);
  // The lookup after the last release uses a newly made string, as the earlier one has been
  // released as well.
  path = Text(folder_ / "a.png");
  EXPECT_FALSE(ZnImageRepFind(path, &found)) << "the last release took it out of the list";
  ZnValueRelease(path);
}

TEST_F(ImageReps, TheCompressionIsKnownBeforeAnyPixelIsDecoded) {
  ZnImageRep* rep = FileRep("c.png", {Opaque(1), Opaque(2)}, 2, 1);
  EXPECT_EQ(rep->GetCompression(), kZnImageCompressionPNG);
  uint32_t width = 0, height = 0;
  ASSERT_TRUE(ZnImageRepGetGeometry(rep, &width, &height));
  EXPECT_EQ(width, 2u);
  EXPECT_EQ(ZnImageRepCacheGetUsage(), 0u) << "headers decode no pixels";
  ZnImageRepRelease(rep);
}

TEST_F(ImageReps, DrawingFramesArePremultipliedAndCounted) {
  // The first pixel is half-transparent red and the second is opaque, so the drawing frame has to
  // differ from the file in the first one.
  ZnImageRep* rep = FileRep("d.png", {Argb(128, 255, 0, 0), Opaque(0xFF)}, 2, 1);
  ZnGImageFrame frame = {};
  ASSERT_TRUE(ZnImageRepLockFrame(rep, 0, 1.0, &frame));
  EXPECT_EQ(frame.x_scale, 1.0f);
  uint32_t pixel = 0;
  ASSERT_TRUE(ZnGImageGetPixel(frame.image, 0, 0, &pixel));
  // Premultiplying scales the colour by alpha: 255 × 128 / 255 = 128 for red, while alpha itself
  // stays 128.
  EXPECT_EQ(pixel, Argb(128, 128, 0, 0));
  // A 2 × 1 frame counts as 8 bytes a row times 1 row plus a fixed 32, which is 40. A 1 × 1 frame
  // comes to 36 in the same way, and the limit test below uses both figures.
  EXPECT_EQ(ZnImageRepCacheGetUsage(), 1u * (8 * 1 + 32));
  // Starts at 99 so that the 0 read back shows the call wrote it.
  uint32_t duration = 99;
  ASSERT_TRUE(ZnImageRepGetFrameDuration(rep, 0, &duration));
  EXPECT_EQ(duration, 0u);
  EXPECT_FALSE(ZnImageRepGetFrameDuration(rep, 1, &duration));
  EXPECT_FALSE(ZnImageRepLockFrame(rep, 1, 1.0, &frame)) << "beyond the frame count";
  ZnImageRepUnlockFrame(rep, 0, &frame);
  // The flush comes after the unlock, when nobody is using the frame any more, and so it can bring
  // the usage down to 0.
  ZnImageRepCacheFlushAll();
  EXPECT_EQ(ZnImageRepCacheGetUsage(), 0u);
  ASSERT_TRUE(ZnImageRepLockFrame(rep, 0, 1.0, &frame)) << "flushed frames decode again";
  ZnImageRepUnlockFrame(rep, 0, &frame);
  ZnImageRepRelease(rep);
  // This time nothing was flushed: releasing the last reference is what takes the decoded frame
  // out of the count.
  EXPECT_EQ(ZnImageRepCacheGetUsage(), 0u);
}

TEST_F(ImageReps, WithALimitOfZeroEachConversionTrimsTheOthersButNotItself) {
  // The pictures have different sizes, 36 and 40 in the cache, so the total alone tells which of
  // them is still decoded.
  ZnImageRep* a = FileRep("a.png", {Opaque(1)}, 1, 1);
  ZnImageRep* b = FileRep("b.png", {Opaque(2), Opaque(3)}, 2, 1);
  ZnGImageFrame frame = {};
  ASSERT_TRUE(ZnImageRepLockFrame(a, 0, 1.0, &frame));
  ZnImageRepUnlockFrame(a, 0, &frame);
  EXPECT_EQ(ZnImageRepCacheGetUsage(), 36u);
  ZnImageRepCacheSetLimit(0);
  EXPECT_EQ(ZnImageRepCacheGetUsage(), 36u) << "setting the limit only stores it";
  ASSERT_TRUE(ZnImageRepLockFrame(b, 0, 1.0, &frame));
  // Had a stayed, the total would be 36 + 40 = 76. The frame just converted is kept even though it
  // is over the limit by itself, because the caller is about to use it.
  EXPECT_EQ(ZnImageRepCacheGetUsage(), 40u) << "a was trimmed, b kept";
  uint32_t pixel = 0;
  ASSERT_TRUE(ZnGImageGetPixel(frame.image, 1, 0, &pixel));
  EXPECT_EQ(pixel, Opaque(3));
  ZnImageRepUnlockFrame(b, 0, &frame);
  ASSERT_TRUE(ZnImageRepLockFrame(a, 0, 1.0, &frame));
  // The same the other way round: decoding a again pushes out b, which was unlocked, and leaves
  // 36.
  EXPECT_EQ(ZnImageRepCacheGetUsage(), 36u);
  ZnImageRepUnlockFrame(a, 0, &frame);
  ZnImageRepRelease(a);
  ZnImageRepRelease(b);
}

TEST_F(ImageReps, AnEditedBitmapBecomesWhatIsDrawn) {
  ZnImageRep* rep = FileRep("e.png", {Opaque(1), Opaque(2)}, 2, 1);
  ZnImageBitmap* bitmap = nullptr;
  // No drawing frame exists yet, so the bitmap edited here is the one the later frame lock
  // converts.
  ASSERT_TRUE(ZnImageRepLockBitmap(rep, 0, 1.0, &bitmap));
  EXPECT_EQ(rep->references_, 2u) << "a locked bitmap holds the representation";
  bitmap->pixels[1] = Opaque(0xABCDEF);
  // The copy has the same fields, pixel pointer included, but another address. The unlock goes by
  // the address of the bitmap and not by what is in it.
  ZnImageBitmap other = *bitmap;
  ZnImageRepUnlockBitmap(rep, 0, &other);
  EXPECT_EQ(rep->references_, 2u) << "a pointer that is not the frame's bitmap changes nothing";
  ZnImageRepUnlockBitmap(rep, 0, bitmap);
  EXPECT_EQ(rep->references_, 1u);
  ZnGImageFrame frame = {};
  ASSERT_TRUE(ZnImageRepLockFrame(rep, 0, 1.0, &frame));
  uint32_t pixel = 0;
  ASSERT_TRUE(ZnGImageGetPixel(frame.image, 1, 0, &pixel));
  // The pixel is opaque, so premultiplying leaves it as it was and the edited value can be
  // compared directly.
  EXPECT_EQ(pixel, Opaque(0xABCDEF));
  ZnImageRepUnlockFrame(rep, 0, &frame);
  // With drawing frames there, a bitmap lock decodes afresh.
  ASSERT_TRUE(ZnImageRepLockBitmap(rep, 0, 1.0, &bitmap));
  // The edit is gone from this bitmap: it shows 2, the value in the file, and not 0xABCDEF. An
  // edit therefore lasts only as long as the frames made from it.
  EXPECT_EQ(bitmap->pixels[1], Opaque(2));
  ZnImageRepUnlockBitmap(rep, 0, bitmap);
  ZnImageRepRelease(rep);
}

TEST_F(ImageReps, AFileThatOpensNowhereFailsEveryLockAndStaysListed) {
  ZnStringRef path = Text(folder_ / "missing.png");
  ZnImageRep* rep = nullptr;
  // Creating the representation succeeds although there is no such file. The failure appears when
  // the geometry or a frame is asked for.
  ASSERT_TRUE(ZnImageRepFindOrCreateWithFile(path, &rep));
  uint32_t width = 0, height = 0;
  EXPECT_FALSE(ZnImageRepGetGeometry(rep, &width, &height));
  ZnGImageFrame frame = {};
  EXPECT_FALSE(ZnImageRepLockFrame(rep, 0, 1.0, &frame));
  EXPECT_EQ(rep->GetFrameCount(), 0u);
  ZnImageRep* found = nullptr;
  // Failed locks do not remove the entry, so it can be found until its last reference is released.
  EXPECT_TRUE(ZnImageRepFind(path, &found));
  ZnValueRelease(path);
  ZnImageRepRelease(rep);
}

TEST_F(ImageReps, APathThatIsAURLIsFetchedOnce) {
  ASSERT_TRUE(WriteFileBytes(folder_ / "u.png", PngOf({Opaque(7)}, 1, 1)));
  ZnStringRef url = Text("binfile:" + (folder_ / "u.png"));
  ZnImageRep* rep = nullptr;
  // The same string is given for both of the first two arguments.
  ASSERT_TRUE(ZnImageRepCreateWithFile(url, url, &rep));
  ZnImageBitmap* bitmap = nullptr;
  ASSERT_TRUE(ZnImageRepLockBitmap(rep, 0, 1.0, &bitmap));
  EXPECT_EQ(bitmap->pixels[0], Opaque(7));
  ZnImageRepUnlockBitmap(rep, 0, bitmap);
  // The bytes were kept: the file may go.
  std::filesystem::remove(folder_ / "u.png");
  // Flushing drops the decoded frames, so the lock below has to decode again, with the file
  // already removed.
  ZnImageRepCacheFlushAll();
  ZnGImageFrame frame = {};
  EXPECT_TRUE(ZnImageRepLockFrame(rep, 0, 1.0, &frame));
  ZnImageRepUnlockFrame(rep, 0, &frame);
  ZnValueRelease(url);
  ZnImageRepRelease(rep);
}

TEST_F(ImageReps, EncodedBytesRecordsAndPictures) {
  // The second pixel is 0, fully transparent, so the encoded picture has an alpha channel to
  // carry.
  Bytes png = PngOf({Opaque(5), 0}, 2, 1);
  ZnImageRep* encoded = nullptr;
  ASSERT_TRUE(ZnImageRepCreateWithBytes(png.data(), uint32_t(png.size()), &encoded));
  png.assign(png.size(), 0);  // the representation has a copy of its own
  EXPECT_EQ(encoded->GetType(), uint32_t(kZnImageRepEncoded));
  EXPECT_EQ(encoded->GetCompression(), kZnImageCompressionPNG);
  ZnImageBitmap* bitmap = nullptr;
  ASSERT_TRUE(ZnImageRepLockBitmap(encoded, 0, 1.0, &bitmap));
  EXPECT_EQ(bitmap->pixels[0], Opaque(5));
  ZnImageRepUnlockBitmap(encoded, 0, bitmap);
  ZnImageRepRelease(encoded);

  BitmapHolder source(MakeBitmap(3, 1, {Opaque(1), 0, Opaque(1)}));
  ZnImageCompressed* record = nullptr;
  ASSERT_TRUE(ZnImageCompressBitmapRLE(source.bitmap, &record));
  ZnImageRep* stored = nullptr;
  ASSERT_TRUE(ZnImageRepCreateWithCompressed(record, &stored));
  // The record is freed as soon as the representation exists, so the lock below cannot depend on
  // the caller keeping it.
  ZnImageCompressedFree(record);
  EXPECT_EQ(stored->GetType(), uint32_t(kZnImageRepCompressed));
  // A stored record reports compression 0, unlike the encoded PNG bytes above, which report their
  // file format.
  EXPECT_EQ(stored->GetCompression(), 0u);
  ASSERT_TRUE(ZnImageRepLockBitmap(stored, 0, 1.0, &bitmap));
  EXPECT_EQ(PixelsOf(bitmap), (std::vector<uint32_t>{Opaque(1), 0, Opaque(1)}));
  ZnImageRepUnlockBitmap(stored, 0, bitmap);
  ZnImageRepRelease(stored);

  // Sixteen bytes of header followed by 48 zeros: there is no drawing in it, so the size checked
  // below can come from the header alone.
  Bytes placeable(64, 0);
  const uint8_t header[16] = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 144, 0, 72, 0, 144, 0};
  std::memcpy(placeable.data(), header, sizeof header);
  ZnImageRep* picture = nullptr;
  ASSERT_TRUE(ZnImageRepCreateWithPictBytes(placeable.data(), uint32_t(placeable.size()), &picture));
  uint32_t width = 0, height = 0;
  ASSERT_TRUE(ZnImageRepGetGeometry(picture, &width, &height));
  EXPECT_EQ(width, 72u);
  EXPECT_EQ(height, 36u);
  EXPECT_EQ(picture->GetCompression(), kZnImageCompressionPICT);
  ZnGImageFrame frame = {};
  EXPECT_FALSE(ZnImageRepLockFrame(picture, 0, 1.0, &frame)) << "pictures are drawn, not decoded";
  ZnImageRepRelease(picture);
}

TEST_F(ImageReps, RawPixelsInEveryOrderAndShortData) {
  // Eight bytes are two pixels. The values all differ, so a swapped channel shows up in the
  // result.
  const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ZnDataRef data = nullptr;
  ASSERT_TRUE(ZnDataCreateWithBytes(bytes, 8, &data));
  // The four bytes of the first pixel are 1, 2, 3, 4 and the bitmap word is alpha, red, green,
  // blue from the top. RGBA makes 4 the alpha and gives 0x04010203, ABGR makes 1 the alpha and 4
  // the red and gives 0x01040302. Native takes the word as it lies in memory, which is 0x04030201
  // on a little-endian machine.
  struct Case {
    uint32_t format;
    uint32_t first;
  } cases[] = {{kZnImagePixelsNative, 0x04030201}, {kZnImagePixelsRGBA, 0x04010203},
               {kZnImagePixelsABGR, 0x01040302}, {kZnImagePixelsARGB, 0x01020304}};
  for (const Case& c : cases) {
    ZnImageRep* rep = nullptr;
    // A 2 × 2 picture needs 16 bytes and gets 8. Creation accepts that, and the short data matters
    // only when the pixels are read.
    ASSERT_TRUE(ZnImageRepCreateWithPixels(data, 2, 2, c.format, false, &rep));
    EXPECT_EQ(rep->GetType(), uint32_t(kZnImageRepPixels));
    ZnImageBitmap* bitmap = nullptr;
    ASSERT_TRUE(ZnImageRepLockBitmap(rep, 0, 1.0, &bitmap));
    EXPECT_EQ(bitmap->pixels[0], c.first);
    // Two words for four pixels: the missing ones have alpha 1.
    EXPECT_EQ(bitmap->pixels[2], 0x01000000u);
    EXPECT_EQ(bitmap->pixels[3], 0x01000000u);
    ZnImageRepUnlockBitmap(rep, 0, bitmap);
    ZnImageRepRelease(rep);
  }
  ZnValueRelease(data);
}

}  // namespace
