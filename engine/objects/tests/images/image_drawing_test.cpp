// Drawing images: on a card's context at its place (a stretched image with
// its nine-part centre kept), as another object's picture centred on a
// point or placed in a rectangle by a position code; cropping beyond the
// picture; and the fill pattern the use list shares per image.
#include <vector>

#include "image_test_support.h"
#include "render/drawing_context.h"
#include "render/fill_pattern.h"

namespace {

using image_test::ImageTest;
using image_test::PngOf;
using image_test::SetBytes;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// A drawing context over a cleared 20 × 10 buffer of its own.
class Canvas {
 public:
  Canvas() : pixels_(20 * 10, 0), context_(20, 10, 20 * 4, pixels_.data(), true) {}
  ZnDrawingContext& context() { return context_; }
  uint32_t At(int x, int y) const { return pixels_[y * 20 + x]; }
  // The columns of row y that are not transparent, as a text of '#' and '.'.
  std::string Row(int y) const {
    std::string row;
    for (int x = 0; x < 20; ++x) row += At(x, y) >> 24 != 0 ? '#' : '.';
    return row;
  }

 private:
  std::vector<uint32_t> pixels_;
  ZnGraphicsContext context_;
};

// A 2 × 2 picture, red on top and blue below.
void MakePicture(ZnImage& image) {
  SetBytes(image, PngOf(2, 2, {kRed, kRed, kBlue, kBlue}));
  image.ApplyRepGeometry();
}

TEST_F(ImageTest, AnImageDrawsItsPictureAtItsPlaceStretchedToItsRect) {
  ZnImage image;
  image.SetRectRaw({3, 2, 2, 2});
  MakePicture(image);
  Canvas canvas;
  image.Draw(canvas.context(), {0, 0, 20, 10}, false, false);
  EXPECT_EQ(canvas.At(3, 2), kRed);
  EXPECT_EQ(canvas.At(4, 3), kBlue);
  EXPECT_EQ(canvas.At(5, 2), 0u);
  // Locked to a larger rect, the picture is stretched over it.
  image.SetFlagBits(true, kZnControlFlagLockLocation);
  image.SetRectRaw({0, 0, 4, 8});
  Canvas stretched;
  image.Draw(stretched.context(), {0, 0, 20, 10}, false, false);
  EXPECT_EQ(stretched.At(3, 0), kRed);
  EXPECT_EQ(stretched.At(3, 3), kRed);
  EXPECT_EQ(stretched.At(0, 4), kBlue);
  EXPECT_EQ(stretched.At(3, 7), kBlue);
  EXPECT_EQ(stretched.At(4, 0), 0u);
  // Only the dirty part is drawn.
  Canvas dirty;
  image.Draw(dirty.context(), {0, 4, 20, 6}, false, false);
  EXPECT_EQ(dirty.At(0, 3), 0u);
  EXPECT_EQ(dirty.At(0, 4), kBlue);
}

TEST_F(ImageTest, AFileThatCouldNotBeOpenedDrawsThePlaceholderAndAnEmptyImageNothing) {
  ZnImage empty;
  empty.SetRectRaw({0, 0, 4, 4});
  Canvas nothing;
  empty.Draw(nothing.context(), {0, 0, 20, 10}, false, false);
  EXPECT_EQ(nothing.Row(1), "....................");
  ZnImage missing;
  missing.SetRectRaw({0, 0, 4, 4});
  Held name(MakeString("/nonexistent/missing.png"));
  missing.SetFileName(static_cast<ZnStringRef>(name.get()));
  Canvas placeholder;
  missing.Draw(placeholder.context(), {0, 0, 20, 10}, false, false);
  // The grey stipple: every other pixel of the rect.
  EXPECT_NE(placeholder.Row(1).substr(0, 4), "....");
  EXPECT_NE(placeholder.Row(1).substr(0, 4), "####");
  EXPECT_EQ(placeholder.Row(1).substr(4), "................");
}

TEST_F(ImageTest, PositionCodesPlaceThePictureInARectangle) {
  ZnImage image;
  MakePicture(image);
  struct Case {
    uint32_t position;
    int x, y;
  };
  // The rectangle 2,2 16 × 6: where the picture's top left lands.
  const Case cases[] = {{1, 2, 4}, {2, 9, 2}, {3, 16, 4}, {4, 9, 6}, {5, 2, 2},
                        {6, 16, 2}, {7, 2, 6}, {8, 16, 6}, {9, 9, 4}};
  for (const Case& each : cases) {
    Canvas canvas;
    image.DrawInRect(canvas.context(), {2, 2, 16, 6}, each.position);
    EXPECT_EQ(canvas.At(each.x, each.y), kRed) << each.position;
    EXPECT_EQ(canvas.At(each.x + 1, each.y + 1), kBlue) << each.position;
    EXPECT_EQ(canvas.At(each.x, each.y - 1) >> 24, 0u) << each.position;
  }
  for (uint32_t stretched : {10u, 11u, 12u}) {
    Canvas canvas;
    image.DrawInRect(canvas.context(), {2, 2, 16, 6}, stretched);
    EXPECT_EQ(canvas.At(2, 2), kRed);
    EXPECT_EQ(canvas.At(17, 4), kRed);
    EXPECT_EQ(canvas.At(17, 5), kBlue);
    EXPECT_EQ(canvas.At(2, 7), kBlue);
    EXPECT_EQ(canvas.At(18, 7) >> 24, 0u);
  }
  Canvas centred;
  centred.context().SetInk(7);
  image.DrawCenteredAt(centred.context(), 10, 5, true);
  EXPECT_EQ(centred.At(9, 4), kRed);
  EXPECT_EQ(centred.At(10, 5), kBlue);
  // The context's ink comes back.
  EXPECT_EQ(centred.context().GetInk(), 7);
}

TEST_F(ImageTest, CroppingBeyondThePictureLeavesTheRestTransparent) {
  ZnImage image;
  image.SetRectRaw({10, 10, 2, 2});
  MakePicture(image);
  image.SetHotSpot(1, 1);
  ASSERT_TRUE(image.Crop({11, 9, 3, 2}));
  EXPECT_EQ(image.GetRect().x, 11);
  EXPECT_EQ(image.GetRect().y, 9);
  EXPECT_EQ(image.GetRect().width, 3);
  EXPECT_EQ(image.GetRect().height, 2);
  // Row 0 lies above the old picture; row 1 holds its top right pixel.
  const std::vector<uint32_t> pixels = image_test::PixelsOf(image);
  ASSERT_EQ(pixels.size(), 6u);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(pixels[x] >> 24, 0u) << x;
  EXPECT_EQ(pixels[3], kRed);
  EXPECT_EQ(pixels[4] >> 24, 0u);
  EXPECT_EQ(pixels[5] >> 24, 0u);
  // The hot spot at the old centre moves to the new one.
  EXPECT_EQ(image.GetHotSpotX(), 1);
  EXPECT_EQ(image.GetHotSpotY(), 1);
  ZnImage empty;
  empty.SetRectRaw({0, 0, 4, 4});
  ASSERT_TRUE(empty.Crop({0, 0, 0, 2}));
  EXPECT_EQ(empty.GetRect().width, 1);
}

TEST_F(ImageTest, AnImageAsAPatternIsSharedAndCounted) {
  ZnImage image;
  image.SetRectRaw({0, 0, 2, 2});
  MakePicture(image);
  ZnPattern* pattern = nullptr;
  ASSERT_TRUE(image.CreatePattern(&pattern));
  ASSERT_NE(pattern, nullptr);
  ZnPatternRelease(pattern);
  // No image by that id: nothing.
  EXPECT_EQ(ZnImageUseList::AcquireById(4242, path().button), nullptr);
  EXPECT_EQ(ZnImageUseList::Count(), 0u);

  // An image of the card, named by its id from the card's button: both
  // users share one pattern, which goes with the last release.
  auto* shown = new ZnImage;
  shown->SetId(4243);
  shown->SetRectRaw({0, 0, 2, 2});
  MakePicture(*shown);
  path().card->AddChild(shown, nullptr);
  ZnPattern* first = ZnImageUseList::AcquireById(4243, path().button);
  ZnPattern* second = ZnImageUseList::AcquireById(4243, path().button);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(ZnImageUseList::Count(), 1u);
  ZnImageUseList::Release(&first);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(ZnImageUseList::Count(), 1u);
  ZnImageUseList::Release(&second);
  EXPECT_EQ(ZnImageUseList::Count(), 0u);
  ZnPattern* none = nullptr;
  ZnImageUseList::Release(&none);
  // What is still held goes when the list is cleared.
  ZnPattern* held = ZnImageUseList::AcquireById(4243, path().button);
  ASSERT_NE(held, nullptr);
  ZnImageUseList::Clear();
  EXPECT_EQ(ZnImageUseList::Count(), 0u);
}


// What the screen locks to pack an image: the pixels at the size the
// control shows, one lock at a time; anything but an image locks nothing.
TEST_F(ImageTest, TheScreenLocksAnImagesPixelsAtTheSizeItShows) {
  ZnImage image;
  image.SetRectRaw({0, 0, 2, 2});
  MakePicture(image);
  ZnImageBitmap* bitmap = nullptr;
  ASSERT_TRUE(ZnImageLockBitmapOf(&image, &bitmap));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->width, 2u);
  EXPECT_EQ(bitmap->height, 2u);
  EXPECT_EQ(ZnImageBitmapGetPixel(bitmap, 1, 0), kRed);
  EXPECT_EQ(ZnImageBitmapGetPixel(bitmap, 0, 1), kBlue);
  ZnImageBitmap* again = nullptr;
  EXPECT_FALSE(ZnImageLockBitmapOf(&image, &again));
  ZnImageUnlockBitmapOf(&image);
  // Shown larger, it is locked at the larger size.
  image.SetRectRaw({0, 0, 4, 2});
  ASSERT_TRUE(ZnImageLockBitmapOf(&image, &bitmap));
  EXPECT_EQ(bitmap->width, 4u);
  ZnImageUnlockBitmapOf(&image);
  EXPECT_FALSE(ZnImageLockBitmapOf(path().button, &bitmap));
  EXPECT_FALSE(ZnImageLockBitmapOf(nullptr, &bitmap));
  ZnImage empty;
  empty.SetRectRaw({0, 0, 2, 2});
  EXPECT_FALSE(ZnImageLockBitmapOf(&empty, &bitmap));
}

}  // namespace
