// The image record (tag 14): every kind of stored picture comes back from a
// save, a file reference by its name alone, an empty image as its hot spot,
// a repeat count only when one was set, run-length images with their
// palette in the control record's colours (and the object's own colours
// set aside and put back), planes of an old writer, and a center rect and
// quality in the extension block.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "image_test_support.h"
#include "images/image_rep.h"
#include "objects/byte_layer.h"
#include "objects/object_record.h"
#include "objects/stack_file.h"

namespace {

using image_test::AnimatedGif;
using image_test::ImageTest;
using image_test::PixelsOf;
using image_test::PngOf;
using image_test::SetBytes;

constexpr uint32_t kVersions[] = {2400, 5500, 7000, 8100};

class ImageRecordTest : public ImageTest {
 protected:
  // Saves, checks the tag, and loads the rest into a new image that must
  // read exactly the record.
  std::unique_ptr<ZnImage> RoundTrip(ZnImage& image, uint32_t version, Bytes* r_bytes = nullptr) {
    WriteHandle out;
    EXPECT_EQ(image.Save(out.get(), false, false, version), kZnIOStatusOk);
    Bytes bytes = out.Take();
    EXPECT_FALSE(bytes.empty());
    if (bytes.empty()) return nullptr;
    EXPECT_EQ(bytes[0], kZnStackFileTagImage);
    if (r_bytes != nullptr) *r_bytes = bytes;
    ReadHandle in(Concat({Bytes(bytes.begin() + 1, bytes.end()), Hex("ee")}));
    auto back = std::make_unique<ZnImage>();
    EXPECT_EQ(back->Load(in.get(), version), kZnIOStatusOk) << version;
    EXPECT_EQ(ZnIOGetRemaining(in.get()), 1u) << version;
    return back;
  }
};

// Frame 0 of the picture at its own size.
std::vector<uint32_t> NaturalPixels(ZnImage& image) {
  std::vector<uint32_t> pixels;
  ZnImageBitmap* bitmap = nullptr;
  if (image.GetRep() == nullptr || !ZnImageRepLockBitmap(image.GetRep(), 0, 1.0, &bitmap)) return pixels;
  for (uint32_t y = 0; y < bitmap->height; ++y)
    for (uint32_t x = 0; x < bitmap->width; ++x) pixels.push_back(ZnImageBitmapGetPixel(bitmap, x, y));
  ZnImageRepUnlockBitmap(image.GetRep(), 0, bitmap);
  return pixels;
}

bool Contains(const Bytes& bytes, const Bytes& part) {
  return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

TEST_F(ImageRecordTest, APngComesBackAsItsBytesWithCompressionPngAndNoMask) {
  const Bytes png = PngOf(2, 1, {0xFFFF0000u, 0x00000000u});
  for (uint32_t version : kVersions) {
    SCOPED_TRACE(version);
    ZnImage image;
    image.SetRectRaw({5, 6, 2, 1});
    ZnImageCompressed record = {};
    record.compression = kZnImageCompressionPNG;
    record.data = const_cast<uint8_t*>(png.data());
    record.data_size = static_cast<uint32_t>(png.size());
    ASSERT_TRUE(image.SetRepFromCompressed(record));
    Bytes bytes;
    auto back = RoundTrip(image, version, &bytes);
    ASSERT_NE(back, nullptr);
    // The size, the PNG, then a mask size of 0.
    EXPECT_TRUE(Contains(bytes, Concat({Bytes{0, 0, static_cast<uint8_t>(png.size() >> 8),
                                              static_cast<uint8_t>(png.size())},
                                        png, Hex("00 00 00 00")})));
    ASSERT_NE(back->GetRep(), nullptr);
    EXPECT_EQ(back->GetRep()->GetType(), static_cast<uint32_t>(kZnImageRepEncoded));
    EXPECT_EQ(back->GetCompression(), static_cast<uint32_t>(kZnImageCompressionPNG));
    EXPECT_EQ(back->GetFlags() & kZnImageFlagCompressionMask, static_cast<uint32_t>(kZnImageCompressionPNG));
    EXPECT_EQ(back->GetRepeatCount(), -1);
    const std::vector<uint32_t> pixels = PixelsOf(*back);
    ASSERT_EQ(pixels.size(), 2u);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(ZnImagePixelAlpha(pixels[1]), 0u);
  }
}

TEST_F(ImageRecordTest, AnExplicitRepeatCountIsWrittenBeforeTheDataSize) {
  ZnImage image;
  const Bytes gif = AnimatedGif({25, 25});
  ZnImageCompressed record = {};
  record.compression = kZnImageCompressionGIF;
  record.data = const_cast<uint8_t*>(gif.data());
  record.data_size = static_cast<uint32_t>(gif.size());
  ASSERT_TRUE(image.SetRepFromCompressed(record));
  image.SetRepeatCount(3);
  Bytes bytes;
  auto back = RoundTrip(image, 8100, &bytes);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(Contains(bytes, Concat({Hex("00 03 00 00"), Bytes{static_cast<uint8_t>(gif.size() >> 8),
                                                                static_cast<uint8_t>(gif.size())}})));
  EXPECT_EQ(back->GetRepeatCount(), 3);
  EXPECT_EQ(back->GetFrameCount(), 2u);
  EXPECT_NE(back->GetFlags() & kZnImageFlagRepeatCountSet, 0u);
}

TEST_F(ImageRecordTest, AFileReferenceKeepsOnlyItsName) {
  for (uint32_t version : kVersions) {
    SCOPED_TRACE(version);
    ZnImage image;
    Held name(MakeString("pictures/missing-logo.png"));
    image.SetFileName(static_cast<ZnStringRef>(name.get()));
    // A stored-picture flag left over is not written.
    image.SetFlagBits(true, kZnImageCompressionGIF);
    Bytes bytes;
    auto back = RoundTrip(image, version, &bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(Contains(bytes, Hex("'pictures/missing-logo.png'")));
    EXPECT_EQ(objects_test::ValueText(back->GetFileName()), "pictures/missing-logo.png");
    EXPECT_NE(back->GetFlags() & kZnImageFlagFileReference, 0u);
    EXPECT_EQ(back->GetFlags() & kZnImageFlagCompressionMask, 0u);
    EXPECT_EQ(back->GetRep(), nullptr);
  }
}

TEST_F(ImageRecordTest, AnEmptyImageWritesOnlyItsHotSpotAndAngle) {
  ZnImage image;
  image.SetHotSpot(7, 9);
  Bytes bytes;
  auto back = RoundTrip(image, 8100, &bytes);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetRep(), nullptr);
  EXPECT_EQ(back->GetHotSpotX(), 7);
  EXPECT_EQ(back->GetHotSpotY(), 9);
  // The record ends with the hot spot and no property sets.
  ZnImage turned;
  turned.SetHotSpot(1, 2);
  turned.SetAngle(45);
  auto turned_back = RoundTrip(turned, 8100);
  ASSERT_NE(turned_back, nullptr);
  EXPECT_EQ(turned_back->GetAngle(), 45);
}

TEST_F(ImageRecordTest, ARunLengthImageCarriesItsPaletteAndTheObjectKeepsItsOwnColours) {
  for (uint32_t version : kVersions) {
    SCOPED_TRACE(version);
    ZnImage image;
    image.SetRectRaw({0, 0, 3, 1});
    // Three opaque colours and a transparent pixel: a palette layout.
    ZnImageBitmap* bitmap = nullptr;
    ASSERT_TRUE(ZnImageBitmapCreate(4, 1, &bitmap));
    const uint32_t pixels[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00000000u};
    for (uint32_t x = 0; x < 4; ++x) ZnImageBitmapSetPixel(bitmap, x, 0, pixels[x]);
    ZnImageBitmapCheckTransparency(bitmap);
    Znpaintcompression = 6;
    ASSERT_TRUE(image.SetBitmap(bitmap, false));
    ZnImageBitmapDestroy(bitmap);
    ASSERT_EQ(image.GetRep()->GetType(), static_cast<uint32_t>(kZnImageRepCompressed));
    Held name(MakeString("tomato"));
    ASSERT_TRUE(image.SetColor(1, ZnColor{0xFF00, 0x6300, 0x4700, 0}, static_cast<ZnStringRef>(name.get())));
    auto back = RoundTrip(image, version);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(NaturalPixels(*back), (std::vector<uint32_t>(pixels, pixels + 4)));
    // The natural size differs from the control's: it is saved.
    EXPECT_NE(back->GetFlags() & kZnImageFlagNaturalSizeSaved, 0u);
    // Both keep their own colour, not the palette; files before 2700 have
    // no extension block to carry it.
    std::vector<ZnImage*> keepers = {&image};
    if (version >= 2700) keepers.push_back(back.get());
    for (ZnImage* each : keepers) {
      ZnColor color = {};
      EXPECT_TRUE(each->GetColor(1, &color));
      EXPECT_EQ(color.green, 0x6300);
      EXPECT_EQ(each->GetColorCount(), image.GetColorCount());
      EXPECT_EQ(objects_test::ValueText(each->GetColorName(1)), "tomato");
    }
  }
}

// An image whose colour bits a file gave it without colours or patterns.
struct ImageWithColorBits : ZnImage {
  explicit ImageWithColorBits(uint16_t bits) {
    ZnObjectRecord record;
    record.color_pattern_bits = bits;
    EXPECT_TRUE(ReplaceColors(record));
  }
};

TEST_F(ImageRecordTest, ColourBitsWithoutColoursComeBackAndAreWrittenOnce) {
  for (uint32_t version : {2700u, 5500u, 7000u, 8100u}) {
    SCOPED_TRACE(version);
    for (uint16_t bits : {uint16_t{0x0001}, uint16_t{0x0102}}) {
      ImageWithColorBits image(bits);
      ASSERT_EQ(image.GetColorPatternBits(), bits);
      Bytes first;
      auto back = RoundTrip(image, version, &first);
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(back->GetColorPatternBits(), bits);
      EXPECT_EQ(back->GetColorCount(), 0u);
      // The control record's colours are the (empty) palette: its bits
      // follow the id, the empty name and the flags.
      EXPECT_EQ(first[11], 0);
      EXPECT_EQ(first[12], 0);
      Bytes second;
      ASSERT_NE(RoundTrip(*back, version, &second), nullptr);
      EXPECT_EQ(first, second);
    }
  }
}

TEST_F(ImageRecordTest, FourPlanesOfAnOldWriterReadAsFourColours) {
  // Made by saving a four-colour run-length image, whose plane form is what
  // old writers wrote.
  ZnImage image;
  image.SetRectRaw({0, 0, 4, 1});
  ZnImageBitmap* bitmap = nullptr;
  ASSERT_TRUE(ZnImageBitmapCreate(4, 1, &bitmap));
  const uint32_t pixels[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  for (uint32_t x = 0; x < 4; ++x) ZnImageBitmapSetPixel(bitmap, x, 0, pixels[x]);
  ZnImageBitmapCheckTransparency(bitmap);
  Znpaintcompression = 6;
  ASSERT_TRUE(image.SetBitmap(bitmap, false));
  ZnImageBitmapDestroy(bitmap);
  const ZnImageCompressed* stored = ZnImageRepGetCompressedRecord(image.GetRep());
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->color_count, 4u);
  ASSERT_NE(stored->planes, nullptr);
  auto back = RoundTrip(image, 2400);
  ASSERT_NE(back, nullptr);
  const ZnImageCompressed* read = ZnImageRepGetCompressedRecord(back->GetRep());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->color_count, 4u);
  ASSERT_NE(read->planes, nullptr);
  EXPECT_EQ(PixelsOf(*back), (std::vector<uint32_t>(pixels, pixels + 4)));
}

TEST_F(ImageRecordTest, QualityAndCenterRectTravelInTheExtensionBlock) {
  ZnImage image;
  SetBytes(image, PngOf(3, 3, std::vector<uint32_t>(9, 0xFF123456u)));
  image.SetResizeQuality(kZnImageResizeBest);
  const ZnRectangle centre = {1, 1, 1, 1};
  image.SetCenterRect(&centre);
  auto back = RoundTrip(image, 8100);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetResizeQuality(), kZnImageResizeBest);
  ASSERT_TRUE(back->HasCenterRect());
  EXPECT_EQ(back->GetCenterRect().x, 1);
  EXPECT_EQ(back->GetCenterRect().width, 1);
  EXPECT_EQ(back->GetCompression(), static_cast<uint32_t>(kZnImageCompressionPNG));
}

TEST_F(ImageRecordTest, ARecordCutShortFailsWithoutLeavingAnything) {
  ZnImage image;
  SetBytes(image, PngOf(2, 2, std::vector<uint32_t>(4, 0xFF000000u)));
  image.SetColor(2, ZnColor{1, 2, 3, 0}, nullptr);
  WriteHandle out;
  ASSERT_EQ(image.Save(out.get(), false, false, 8100), kZnIOStatusOk);
  Bytes bytes = out.Take();
  for (size_t cut = 1; cut + 1 < bytes.size(); cut += 7) {
    ReadHandle in(Bytes(bytes.begin() + 1, bytes.begin() + static_cast<long>(cut)));
    ZnImage back;
    EXPECT_NE(back.Load(in.get(), 8100), kZnIOStatusOk) << cut;
    ZnExecDropPendingError();
  }
}

}  // namespace
