// The image control: the size it takes from its picture (or keeps when its
// location is locked), the frames of an animated GIF stepping at their own
// delays on a clock of the test's own (loops counted, palindromes turning
// back), the frame index clamped, the users told of changes, and the hit
// test that lets a click through a fully transparent pixel.
#include <string>
#include <vector>

#include "engine/pending_messages.h"
#include "image_test_support.h"
#include "images/image_rep.h"

namespace {

using image_test::AnimatedGif;
using image_test::ImageTest;
using image_test::PngOf;
using image_test::SetBytes;

double g_now = 0.0;
double TestClock(void*) { return g_now; }

class ImageControlTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    MakeScreen();
    g_now = 100.0;
    ZnScreenSetClock(&TestClock, nullptr);
  }
  void TearDown() override {
    ZnScreenSetClock(nullptr, nullptr);
    ImageTest::TearDown();
  }
  // Delivers what is due at each step of the clock; the frames shown after
  // each step until nothing is pending any more (at most the count given).
  std::string Play(ZnImage& image, double step, int steps) {
    std::string shown = std::to_string(image.GetCurrentFrame());
    for (int i = 0; i < steps && Znscreen->PendingMessages().Count() > 0; ++i) {
      g_now += step;
      double now = g_now;
      while (Znscreen->PendingMessages().DeliverDueMessage(&now, true)) {
      }
      shown.append(" ").append(std::to_string(image.GetCurrentFrame()));
    }
    return shown;
  }
  // An image on nothing, with the GIF, started as opening starts it.
  void Start(ZnImage& image, const Bytes& gif) {
    SetBytes(image, gif);
    image.ApplyRepGeometry();
    image.Open();
    image.OpenRep();
    image.ScheduleNextFrame();
  }
};

TEST_F(ImageControlTest, AnUnlockedImageTakesItsPictureSizeAroundItsCentreALockedOneKeepsItsRect) {
  ZnImage image;
  image.SetRectRaw({100, 100, 20, 10});
  SetBytes(image, PngOf(4, 2, std::vector<uint32_t>(8, 0xFF00FF00u)));
  image.ApplyRepGeometry();
  EXPECT_EQ(image.GetRect().x, 108);
  EXPECT_EQ(image.GetRect().y, 104);
  EXPECT_EQ(image.GetRect().width, 4);
  EXPECT_EQ(image.GetRect().height, 2);

  ZnImage locked;
  locked.SetRectRaw({100, 100, 20, 10});
  locked.SetFlagBits(true, kZnControlFlagLockLocation);
  SetBytes(locked, PngOf(4, 2, std::vector<uint32_t>(8, 0xFF00FF00u)));
  locked.ApplyRepGeometry();
  EXPECT_EQ(locked.GetRect().x, 100);
  EXPECT_EQ(locked.GetRect().width, 20);
  // Stretched to the rect: every pixel is the picture's green.
  for (uint32_t pixel : image_test::PixelsOf(locked)) ASSERT_EQ(pixel, 0xFF00FF00u);
}

TEST_F(ImageControlTest, FramesAdvanceAtTheirDelaysAndARepeatCountOfTwoPlaysTwoLoops) {
  ZnImage image;
  Start(image, AnimatedGif({25, 25}));
  ASSERT_EQ(image.GetFrameCount(), 2u);
  image.SetRepeatCount(2);
  image.SetCurrentFrame(0);
  image.ScheduleNextFrame();
  // Nothing moves before the first frame's 250 ms are up.
  g_now += 0.125;
  double now = g_now;
  Znscreen->PendingMessages().DeliverDueMessage(&now, true);
  EXPECT_EQ(image.GetCurrentFrame(), 0);
  g_now -= 0.125;
  EXPECT_EQ(Play(image, 0.25, 10), "0 1 0 1 0");
}

TEST_F(ImageControlTest, EachFrameWaitsItsOwnDelay) {
  ZnImage image;
  Start(image, AnimatedGif({25, 75, 25}));
  image.SetRepeatCount(-1);
  image.SetCurrentFrame(0);
  image.ScheduleNextFrame();
  // Steps of 250 ms: the second frame stays for three of them.
  EXPECT_EQ(Play(image, 0.25, 7), "0 1 1 1 2 0 1 1");
}

TEST_F(ImageControlTest, PalindromeFramesPlayBackAndForthForever) {
  ZnImage image;
  Start(image, AnimatedGif({25, 25, 25}));
  image.SetFlagBits(true, kZnImageFlagPalindrome);
  image.SetRepeatCount(-1);
  image.SetCurrentFrame(0);
  image.ScheduleNextFrame();
  EXPECT_EQ(Play(image, 0.25, 8), "0 1 2 1 0 1 2 1 0");
}

TEST_F(ImageControlTest, ReadingThePixelsOfARunningAnimationLeavesItRunning) {
  ZnImage image;
  Start(image, AnimatedGif({25, 25}));
  image.SetRepeatCount(-1);
  image.SetCurrentFrame(0);
  image.ScheduleNextFrame();
  image.OpenRep();
  image.CloseRep();
  EXPECT_EQ(Play(image, 0.25, 3), "0 1 0 1");
  // The last close stops it.
  image.CloseRep();
  EXPECT_EQ(Znscreen->PendingMessages().Count(), 0u);
}

TEST_F(ImageControlTest, TheCurrentFrameIsClampedAndAStillPictureStaysAtZero) {
  ZnImage image;
  SetBytes(image, AnimatedGif({25, 25, 25}));
  image.SetCurrentFrame(4);
  EXPECT_EQ(image.GetCurrentFrame(), 2);
  image.SetCurrentFrame(-3);
  EXPECT_EQ(image.GetCurrentFrame(), 0);
  ZnImage still;
  SetBytes(still, PngOf(1, 1, {0xFFFFFFFFu}));
  still.SetCurrentFrame(1);
  EXPECT_EQ(still.GetCurrentFrame(), 0);
  EXPECT_EQ(still.GetFrameCount(), 1u);
}

TEST_F(ImageControlTest, AHiddenImageWithoutUsersDoesNotStep) {
  ZnImage image;
  Start(image, AnimatedGif({25, 25}));
  // Setting the repeat count of an open animation shows the next frame.
  image.SetRepeatCount(-1);
  EXPECT_EQ(image.GetCurrentFrame(), 1);
  image.SetFlagBits(false, kZnObjectFlagVisible);
  g_now += 0.5;
  double now = g_now;
  while (Znscreen->PendingMessages().DeliverDueMessage(&now, true)) {
  }
  EXPECT_EQ(image.GetCurrentFrame(), 1);
  EXPECT_EQ(Znscreen->PendingMessages().Count(), 0u);
}

TEST_F(ImageControlTest, AClickOnAFullyTransparentPixelMissesTheImage) {
  ZnImage image;
  image.SetRectRaw({10, 20, 2, 1});
  SetBytes(image, PngOf(2, 1, {0xFFFF0000u, 0x00000000u}));
  image.ApplyRepGeometry();
  EXPECT_TRUE(image.IntersectsRect({10, 20, 1, 1}));
  EXPECT_FALSE(image.IntersectsRect({11, 20, 1, 1}));
  // A larger rectangle meets the image wherever it overlaps it.
  EXPECT_TRUE(image.IntersectsRect({11, 20, 2, 2}));
  // A selected image takes every point.
  image.Select();
  EXPECT_TRUE(image.IntersectsRect({11, 20, 1, 1}));
}

TEST_F(ImageControlTest, TheAngleTurnsTheRectAndIsReducedToADegreeOfTheCircle) {
  ZnImage image;
  image.SetRectRaw({0, 0, 4, 2});
  SetBytes(image, PngOf(4, 2, std::vector<uint32_t>(8, 0xFF0000FFu)));
  image.ApplyRepGeometry();
  image.SetAngle(-90);
  EXPECT_EQ(image.GetAngle(), 270);
  EXPECT_NE(image.GetFlags() & kZnImageFlagAngle, 0u);
  EXPECT_EQ(image.GetRect().width, 2);
  EXPECT_EQ(image.GetRect().height, 4);
  image.SetAngle(720);
  EXPECT_EQ(image.GetAngle(), 0);
  EXPECT_EQ(image.GetFlags() & kZnImageFlagAngle, 0u);
}

TEST_F(ImageControlTest, ACopySharesThePictureAndStartsAtFrameZero) {
  ZnImage image;
  SetBytes(image, AnimatedGif({25, 25}));
  image.SetCurrentFrame(1);
  image.SetHotSpot(3, 4);
  ZnImage copy(image);
  EXPECT_EQ(copy.GetRep(), image.GetRep());
  EXPECT_EQ(copy.GetCurrentFrame(), 0);
  EXPECT_EQ(copy.GetHotSpotX(), 3);
  EXPECT_EQ(copy.GetHotSpotY(), 4);
}

TEST_F(ImageControlTest, AFileThatCannotBeOpenedLeavesTheNameAndNoPicture) {
  ZnImage image;
  Held name(MakeString("/nonexistent/folder/missing.png"));
  EXPECT_FALSE(image.SetFileName(static_cast<ZnStringRef>(name.get())));
  EXPECT_EQ(image.GetRep(), nullptr);
  EXPECT_NE(image.GetFlags() & kZnImageFlagFileReference, 0u);
  EXPECT_EQ(objects_test::ValueText(image.GetFileName()), "/nonexistent/folder/missing.png");
  Held empty(MakeString(""));
  EXPECT_TRUE(image.SetFileName(static_cast<ZnStringRef>(empty.get())));
  EXPECT_EQ(image.GetFlags() & kZnImageFlagFileReference, 0u);
}

TEST_F(ImageControlTest, EditedPixelsAreStoredRunLengthUnlessTheyHavePartialAlpha) {
  ZnImage image;
  image.SetRectRaw({0, 0, 2, 1});
  ZnImageBitmap* bitmap = nullptr;
  ASSERT_TRUE(ZnImageBitmapCreate(2, 1, &bitmap));
  ZnImageBitmapSetPixel(bitmap, 0, 0, 0xFFFF0000u);
  ZnImageBitmapSetPixel(bitmap, 1, 0, 0x00000000u);
  ZnImageBitmapCheckTransparency(bitmap);
  Znpaintcompression = 6;
  ASSERT_TRUE(image.SetBitmap(bitmap, false));
  EXPECT_EQ(image.GetRep()->GetType(), static_cast<uint32_t>(kZnImageRepCompressed));
  EXPECT_EQ(image_test::PixelsOf(image), (std::vector<uint32_t>{0xFFFF0000u, 0x00000000u}));
  // One pixel of partial alpha makes it a PNG.
  ZnImageBitmapSetPixel(bitmap, 1, 0, 0x80000000u);
  ZnImageBitmapCheckTransparency(bitmap);
  ASSERT_TRUE(image.SetBitmap(bitmap, false));
  EXPECT_EQ(image.GetCompression(), static_cast<uint32_t>(kZnImageCompressionPNG));
  EXPECT_NE(image.GetFlags() & 0x60000u, 0u);
  ZnImageBitmapDestroy(bitmap);
}

}  // namespace
