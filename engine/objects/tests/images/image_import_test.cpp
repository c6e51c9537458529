// Importing a picture file into an image control: what the image takes
// (the compressed bytes or a decoded bitmap, the hot spot, the size unless
// it is locked, an animation's endless repeat, a name) and that a failed
// import leaves it as it was.
#include <string>
#include <vector>

#include "image_test_support.h"
#include "images/image_rep.h"

namespace {

using image_test::AnimatedGif;
using image_test::ImageTest;
using image_test::PngOf;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

class ImageImportTest : public ImageTest {
 protected:
  // Imports the bytes (and the mask's) as the file of that name.
  int32_t Import(ZnImage& image, const std::string& file_name, const Bytes& bytes, const Bytes* mask = nullptr) {
    // Both handles start null; mask_stream stays null when no mask is given, and in that state it
    // goes to the import and to the close below.
    ZnSystemFileHandle* stream = nullptr;
    ZnSystemFileHandle* mask_stream = nullptr;
    // The checks here are EXPECT, since an ASSERT returns without a value and does not compile in
    // a function that returns the status.
    EXPECT_TRUE(ZnSHandleCreateForData(bytes.data(), static_cast<uint32_t>(bytes.size()), &stream));
    if (mask != nullptr) {
      EXPECT_TRUE(ZnSHandleCreateForData(mask->data(), static_cast<uint32_t>(mask->size()), &mask_stream));
    }
    ZnStringRef name = nullptr;
    EXPECT_TRUE(ZnStringCreateWithCString(file_name.c_str(), &name));
    const int32_t status = image.Import(name, stream, mask_stream);
    ZnValueRelease(name);
    ZnSHandleClose(stream);
    ZnSHandleClose(mask_stream);
    return status;
  }
  // An image with no name and one whose name is empty both read as "", so a test cannot tell them
  // apart through this helper.
  static std::string NameOf(ZnImage& image) {
    return image.GetName() == nullptr ? "" : AsciiText(ZnNameGetString(image.GetName()));
  }
  // A failed ASSERT here returns from this helper only; the calling test runs on with the failure
  // recorded.
  static void Name(ZnImage& image, const char* name) { ASSERT_TRUE(image.SetNameFromCString(name)); }
};

TEST_F(ImageImportTest, TheImageTakesThePictureItsSizeAndANameFromTheFile) {
  // The last three fields are what the image must have after the import. A path ending in a slash
  // has nothing after it to serve as a name, hence the expected "".
  struct Case {
    const char* file;
    const char* own_name;  // null: none
    bool locked;
    const char* name;
    uint16_t width, height;
  } cases[] = {
      {"/pictures/holiday/beach.png", nullptr, false, "beach.png", 4, 2},
      {"beach.png", nullptr, false, "beach.png", 4, 2},
      {"pictures/", nullptr, false, "", 4, 2},
      {"/pictures/beach.png", "Logo", false, "Logo", 4, 2},
      {"/pictures/beach.png", nullptr, true, "beach.png", 20, 10},
  };
  const Bytes png = PngOf(4, 2, std::vector<uint32_t>(8, 0xFF00FF00u));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ZnImage image;
    // The starting size differs from the picture's 4 by 2, so a locked image that keeps 20 by 10
    // and an unlocked one that changes cannot be confused.
    image.SetRectRaw({100, 100, 20, 10});
    // Set away from 1,1 so that the check at the end proves the import replaced it.
    image.SetHotSpot(7, 7);
    if (c.own_name != nullptr) Name(image, c.own_name);
    if (c.locked) image.SetFlagBits(true, kZnControlFlagLockLocation);
    ASSERT_EQ(Import(image, c.file, png), 0);
    EXPECT_EQ(NameOf(image), c.name);
    EXPECT_EQ(image.GetRect().x, 100) << "the size changes, not the place";
    EXPECT_EQ(image.GetRect().width, c.width);
    EXPECT_EQ(image.GetRect().height, c.height);
    // Kept as the PNG's own bytes, with the hot spot a compressed picture
    // starts with.
    EXPECT_EQ(image.GetCompression(), kZnImageCompressionPNG);
    // The kind of compression is held in the flags as well, and both must agree after an import.
    EXPECT_EQ(image.GetFlags() & kZnImageFlagCompressionMask, kZnImageCompressionPNG);
    ZnDataRef data = nullptr;
    ASSERT_TRUE(image.GetCompressedData(&data));
    // Compared byte for byte: a PNG encoded again from the same pixels could differ here.
    EXPECT_EQ(Bytes(ZnDataGetBytePtr(data), ZnDataGetBytePtr(data) + ZnDataGetLength(data)), png);
    ZnValueRelease(data);
    EXPECT_EQ(image.GetHotSpotX(), 1);
    EXPECT_EQ(image.GetHotSpotY(), 1);
  }
}

TEST_F(ImageImportTest, ADecodedPictureBringsItsHotSpotItsNameAndItsMask) {
  const Bytes xbm = BytesOf(
      "#define arrow_width 4\n#define arrow_height 2\n#define arrow_x_hot 3\n#define arrow_y_hot 1\n"
      "static char arrow_bits[] = {\n 0x05,0x0b};\n");
  ZnImage image;
  // The file is called arrow.xbm while the defines inside it say arrow, so the name checked next
  // shows which of the two was used.
  ASSERT_EQ(Import(image, "/cursors/arrow.xbm", xbm), 0);
  EXPECT_EQ(NameOf(image), "arrow") << "the loader's name comes first";
  EXPECT_EQ(image.GetHotSpotX(), 3);
  EXPECT_EQ(image.GetHotSpotY(), 1);
  EXPECT_EQ(image.GetRect().width, 4);
  EXPECT_EQ(image.GetRect().height, 2);

  // A netpbm picture with its mask: the mask's white pixels turn clear.
  const Bytes ppm = BytesOf("P3\n3 1\n255\n255 0 0  0 255 0  0 0 255\n");
  // In a P1 bitmap 0 is white and 1 is black, so 0 1 1 clears the first pixel and keeps the other
  // two.
  const Bytes mask = BytesOf("P1\n3 1\n0 1 1\n");
  ZnImage masked;
  ASSERT_EQ(Import(masked, "/p/rgb.ppm", ppm, &mask), 0);
  EXPECT_EQ(NameOf(masked), "rgb.ppm");
  EXPECT_EQ(masked.GetHotSpotX(), 0) << "the loader's hot spot";
  std::vector<uint32_t> pixels = image_test::PixelsOf(masked);
  // Stops the test before the indexing below could run past a shorter result.
  ASSERT_EQ(pixels.size(), 3u);
  // Only the alpha is checked, so the test does not fix what colour a clear pixel holds.
  EXPECT_EQ(ZnImagePixelAlpha(pixels[0]), 0u);
  EXPECT_EQ(pixels[1], 0xFF00FF00u);
  EXPECT_EQ(pixels[2], 0xFF0000FFu);
}

TEST_F(ImageImportTest, APictureIsMeasuredFromItsHeader) {
  // A placeable metafile 2880 units wide and 720 high at 1440 an inch.
  Bytes wmf = Hex("d7 cd c6 9a 00 00 00 00 00 00 40 0b d0 02 a0 05");
  // Everything after the header is zero, so there is no drawing to measure and the size can come
  // from the header alone.
  wmf.resize(64, 0);
  ZnImage image;
  image.SetRectRaw({0, 0, 1, 1});
  ASSERT_EQ(Import(image, "chart.wmf", wmf), 0);
  EXPECT_EQ(image.GetCompression(), kZnImageCompressionPICT);
  // 2880 / 1440 is 2 inches and 720 / 1440 is half an inch; at 72 pixels an inch that gives 144 by
  // 36.
  EXPECT_EQ(image.GetRect().width, 144);
  EXPECT_EQ(image.GetRect().height, 36);
}

TEST_F(ImageImportTest, AnAnimationRepeatsForEverUnlessItsRepeatCountWasSet) {
  const Bytes gif = AnimatedGif({10, 20, 30});
  ZnImage image;
  ASSERT_EQ(Import(image, "spin.gif", gif), 0);
  EXPECT_EQ(image.GetFrameCount(), 3u);
  EXPECT_EQ(image.GetCurrentFrame(), 0);
  EXPECT_EQ(image.GetRepeatCount(), -1);
  // With several frames the import must also leave the next frame marked as due, or the animation
  // would not be under way.
  EXPECT_NE(image.GetState() & kZnImageStateFrameDue, 0u);

  ZnImage counted;
  counted.SetRepeatCount(2);
  // This flag, set along with the count, marks the 2 as chosen; without it the import below would
  // be the same case as the one above.
  ASSERT_NE(counted.GetFlags() & kZnImageFlagRepeatCountSet, 0u);
  ASSERT_EQ(Import(counted, "spin.gif", gif), 0);
  EXPECT_EQ(counted.GetRepeatCount(), 2);

  ZnImage still;
  // AnimatedGif writes its repeat block for a single frame too, so it is the number of frames that
  // keeps the count at 0 here.
  ASSERT_EQ(Import(still, "one.gif", AnimatedGif({10})), 0);
  EXPECT_EQ(still.GetRepeatCount(), 0);
  EXPECT_EQ(still.GetState() & kZnImageStateFrameDue, 0u);
}

TEST_F(ImageImportTest, AFailedImportAnswers2AndLeavesTheImageAsItWas) {
  const Bytes png = PngOf(4, 2, std::vector<uint32_t>(8, 0xFF00FF00u));
  const Bytes ppm = BytesOf("P3\n3 1\n255\n255 0 0  0 255 0  0 0 255\n");
  // Two pixels wide against the picture's three: each file is readable by itself, but they do not
  // fit together.
  const Bytes wrong_mask = BytesOf("P1\n2 1\n0 1\n");
  const Bytes cases[] = {BytesOf("not a picture at all, just words"), BytesOf("short"),
                         BytesOf("P3\n3 1\n255\n255 0 0\n")};
  // Runs one step past the array on purpose: i of 0 to 2 takes the bad files, and i of 3 takes the
  // good picture with the wrong mask.
  for (size_t i = 0; i <= sizeof cases / sizeof cases[0]; ++i) {
    SCOPED_TRACE(i);
    ZnImage image;
    image.SetRectRaw({10, 10, 30, 30});
    ASSERT_EQ(Import(image, "first.png", png), 0);
    // Has to follow the first import, which sets a hot spot of its own; 5,6 can then only survive
    // if the failed import leaves it alone.
    image.SetHotSpot(5, 6);
    ZnImageRep* rep = image.GetRep();
    const int32_t status = i < sizeof cases / sizeof cases[0] ? Import(image, "/x/bad.ppm", cases[i])
                                                              : Import(image, "/x/bad.ppm", ppm, &wrong_mask);
    EXPECT_EQ(status, 2);
    // The same pointer is expected, so putting an equal picture in its place would fail as well.
    EXPECT_EQ(image.GetRep(), rep);
    EXPECT_EQ(NameOf(image), "first.png");
    EXPECT_EQ(image.GetHotSpotX(), 5);
    EXPECT_EQ(image.GetHotSpotY(), 6);
    EXPECT_EQ(image.GetRect().width, 4);
    EXPECT_EQ(image.GetCompression(), kZnImageCompressionPNG);
  }
}

}  // namespace
