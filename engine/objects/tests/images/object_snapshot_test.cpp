// An object drawn alone into a bitmap: a control of a card that is not
// open is opened for the drawing and left closed, the area is cut to a
// region (nothing outside it), mapped onto a size and scaled, and a stack
// gives nothing.
#include <gtest/gtest.h>

#include "message_path_fixture.h"
#include "image_test_support.h"
#include "objects/card.h"
#include "objects/stack.h"

namespace {

using image_test::ImageTest;
using image_test::PngOf;
using image_test::SetBytes;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

class ObjectSnapshotTest : public ImageTest {
 protected:
  // A 2 × 2 picture (red over blue) at 10,20 on a card of its own that is
  // not open.
  ZnImage* ImageOnClosedCard() {
    closed_card_ = path().AddCard(path().stack, 2000, "");
    auto* image = new ZnImage;
    image->SetId(2001);
    image->SetRectRaw({10, 20, 2, 2});
    SetBytes(*image, PngOf(2, 2, {kRed, kRed, kBlue, kBlue}));
    image->ApplyRepGeometry();
    fixture::Place(closed_card_, image);
    return image;
  }

  ZnCard* closed_card_ = nullptr;
};

uint32_t PixelOf(const ZnImageBitmap* bitmap, uint32_t x, uint32_t y) { return ZnImageBitmapRow(bitmap, y)[x]; }

TEST_F(ObjectSnapshotTest, AControlOfAClosedCardIsDrawnAndLeftClosed) {
  ZnImage* image = ImageOnClosedCard();
  ASSERT_FALSE(closed_card_->IsOpen());
  ZnImageBitmap* bitmap = image->Snapshot(nullptr, nullptr, 1.0f, false);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->width, 2u);
  EXPECT_EQ(bitmap->height, 2u);
  EXPECT_EQ(PixelOf(bitmap, 0, 0), kRed);
  EXPECT_EQ(PixelOf(bitmap, 1, 1), kBlue);
  ZnImageBitmapDestroy(bitmap);
  EXPECT_FALSE(closed_card_->IsOpen());
  EXPECT_FALSE(image->IsOpen());
}

TEST_F(ObjectSnapshotTest, TheAreaIsCutToTheRegionMappedOntoTheSizeAndScaled) {
  ZnImage* image = ImageOnClosedCard();
  // The bottom row only.
  const ZnRectangle bottom = {0, 21, 100, 100};
  ZnImageBitmap* cut = image->Snapshot(&bottom, nullptr, 1.0f, false);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->width, 2u);
  EXPECT_EQ(cut->height, 1u);
  EXPECT_EQ(PixelOf(cut, 0, 0), kBlue);
  ZnImageBitmapDestroy(cut);
  // A region that misses the image gives nothing.
  const ZnRectangle elsewhere = {50, 50, 10, 10};
  EXPECT_EQ(image->Snapshot(&elsewhere, nullptr, 1.0f, false), nullptr);
  // Mapped onto 4 × 6, then twice that at scale 2.
  const ZnPoint size = {4, 6};
  ZnImageBitmap* sized = image->Snapshot(nullptr, &size, 1.0f, false);
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(sized->width, 4u);
  EXPECT_EQ(sized->height, 6u);
  EXPECT_EQ(PixelOf(sized, 0, 0), kRed);
  EXPECT_EQ(PixelOf(sized, 3, 5), kBlue);
  ZnImageBitmapDestroy(sized);
  ZnImageBitmap* scaled = image->Snapshot(nullptr, &size, 2.0f, false);
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(scaled->width, 8u);
  EXPECT_EQ(scaled->height, 12u);
  ZnImageBitmapDestroy(scaled);
}

TEST_F(ObjectSnapshotTest, AStackGivesNothing) { EXPECT_EQ(path().stack->Snapshot(nullptr, nullptr, 1.0f, false), nullptr); }

}  // namespace
