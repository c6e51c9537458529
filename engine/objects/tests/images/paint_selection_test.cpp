// The paint selection on an image being painted: the select tool's
// marquee, moving and copying the lifted pixels, select all, paste, the
// flips and rotations of the selection or the whole bitmap, and the undo
// of a paint step.
#include <vector>

#include "engine/engine_globals.h"
#include "image_test_support.h"
#include "images/image_rep.h"
#include "objects/editable_image_rep.h"

namespace {

using image_test::ImageTest;
using image_test::PixelsOf;

// Pixels are 0xAARRGGBB with the alpha in the top byte, so these four are opaque; the plain 0 used
// in the tests below is a clear pixel.
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;

// The tool, the grid, the modifiers, the selection holder and the edited image are globals shared
// by all tests in the program. The images are locals of the tests and gone before TearDown, which
// clears both image pointers so that the next test doesn't start with them.
class PaintSelectionTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    saved_tool_ = Zntool;
    saved_compression_ = Znpaintcompression;
    Znpaintcompression = 6;
    Zngrid = false;
  }
  void TearDown() override {
    ZnPaintSetSelectionHolder(nullptr);
    ZnPaintSetEditedImage(nullptr);
    ZnPaintSetPreviousTool(0);
    Zntool = saved_tool_;
    Znpaintcompression = saved_compression_;
    Zngrid = true;
    Znmodifiers = 0;
    ImageTest::TearDown();
  }
  // The pixels row by row, being edited.
  static void Paint(ZnImage& image, int16_t x, int16_t y, uint16_t width, uint16_t height,
                    const std::vector<uint32_t>& pixels) {
    // The rectangle gets the size of the bitmap, so one card point is one pixel. The vector must
    // hold width × height entries.
    image.SetRectRaw({x, y, width, height});
    ZnImageBitmap* bitmap = nullptr;
    ASSERT_TRUE(ZnImageBitmapCreate(width, height, &bitmap));
    for (uint32_t row = 0; row < height; ++row)
      for (uint32_t column = 0; column < width; ++column)
        ZnImageBitmapSetPixel(bitmap, column, row, pixels[row * width + column]);
    ZnImageBitmapCheckTransparency(bitmap);
    ASSERT_TRUE(image.SetBitmap(bitmap, false));
    // Only the reference taken here is given up; the image goes on with the bitmap, as the editing
    // below shows.
    ZnImageBitmapDestroy(bitmap);
    // A failed ASSERT in a helper leaves only the helper, so the calling test still runs on after
    // it.
    ASSERT_TRUE(image.StartEditing());
    ASSERT_TRUE(image.IsEditing());
  }
  // A press at one card point and the release at another under the tool.
  static void Drag(ZnEditableImageRep* rep, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // The points are in card coordinates; they equal bitmap coordinates only for an image at 0,0.
    // No move is sent between press and release, so the release itself has to take in the last
    // point.
    rep->SetPoint(x1, y1);
    rep->MouseDown(1);
    rep->SetPoint(x2, y2);
    rep->MouseUp(1);
  }

  uint32_t saved_tool_ = 0;
  uint16_t saved_compression_ = 0;
};

TEST_F(PaintSelectionTest, SelectAllThenTwoFlipsTheSameWayLeavesTheBitmapAsItWas) {
  ZnImage image;
  const std::vector<uint32_t> pixels = {kRed, kGreen, kBlue, kWhite, kRed, kGreen};
  // The rows are red green blue over white red green. A horizontal flip reverses each row, a
  // vertical one swaps the rows. The pixels are read without CommitSelection, so a flip has to
  // show in the bitmap at once.
  Paint(image, 0, 0, 3, 2, pixels);
  Zntool = kZnPaintToolPencil;
  image.SelectAllPixels();
  EXPECT_EQ(Zntool, uint32_t{kZnPaintToolSelect});
  EXPECT_EQ(ZnPaintGetPreviousTool(), uint32_t{kZnPaintToolPencil});
  EXPECT_TRUE(image.GetEditableRep()->HasSelection());
  image.FlipSelection(true);
  EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{kBlue, kGreen, kRed, kGreen, kRed, kWhite}));
  image.FlipSelection(true);
  EXPECT_EQ(PixelsOf(image), pixels);
  image.FlipSelection(false);
  EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{kWhite, kRed, kGreen, kRed, kGreen, kBlue}));
}

TEST_F(PaintSelectionTest, APressOutsideTheSelectionAfterSelectAllReturnsToTheToolBefore) {
  ZnImage image;
  // The image covers 10 to 13 both ways, so the press at 9,9 misses it by one pixel at the corner.
  Paint(image, 10, 10, 4, 4, std::vector<uint32_t>(16, kRed));
  Zntool = kZnPaintToolBrush;
  image.SelectAllPixels();
  ZnEditableImageRep* rep = image.GetEditableRep();
  // Outside the bitmap's selection: the tool comes back and no marquee
  // starts.
  rep->SetPoint(9, 9);
  rep->MouseDown(1);
  EXPECT_EQ(Zntool, uint32_t{kZnPaintToolBrush});
  EXPECT_FALSE(rep->HasSelection());
  EXPECT_EQ(ZnPaintGetPreviousTool(), 0u);
  rep->MouseUp(1);
}

TEST_F(PaintSelectionTest, AClickThatDoesNotMoveSelectsOnePixelAndDropsItAtTheRelease) {
  ZnImage image;
  Paint(image, 0, 0, 5, 5, std::vector<uint32_t>(25, kRed));
  Zntool = kZnPaintToolSelect;
  ZnEditableImageRep* rep = image.GetEditableRep();
  rep->SetPoint(2, 2);
  rep->MouseDown(1);
  EXPECT_TRUE(rep->HasSelection());
  // The marquee counts the pixels at both its ends, so a press alone is already one pixel wide.
  EXPECT_EQ(rep->GetSelectionRect().width, 1);
  EXPECT_EQ(ZnPaintGetSelectionHolder(), &image);
  rep->MouseUp(1);
  EXPECT_FALSE(rep->HasSelection());
  EXPECT_EQ(ZnPaintGetSelectionHolder(), nullptr);
  EXPECT_EQ(PixelsOf(image), std::vector<uint32_t>(25, kRed));
}

TEST_F(PaintSelectionTest, DraggingTheSelectionMovesItsPixelsAndWithCommandCopiesThem) {
  // Each round starts from a new image: columns 0 to 2 red, 3 to 5 clear. After the commit columns
  // 3 to 5 are red in both rounds; columns 0 to 2 stay red only when the pixels were copied.
  for (bool command : {false, true}) {
    ZnImage image;
    std::vector<uint32_t> pixels(6 * 3, 0);
    for (uint32_t row = 0; row < 3; ++row)
      for (uint32_t column = 0; column < 3; ++column) pixels[row * 6 + column] = kRed;
    Paint(image, 0, 0, 6, 3, pixels);
    Zntool = kZnPaintToolSelect;
    ZnEditableImageRep* rep = image.GetEditableRep();
    Drag(rep, 0, 0, 2, 2);
    ASSERT_TRUE(rep->HasSelection());
    EXPECT_EQ(rep->GetSelectionRect().width, 3);
    // Set before the press and cleared after the release, so that only this drag runs with the
    // modifier.
    Znmodifiers = command ? 2 : 0;
    // Dragged three to the right, and kept inside the bitmap past its edge.
    Drag(rep, 1, 1, 9, 1);
    Znmodifiers = 0;
    EXPECT_EQ(rep->GetSelectionRect().x, 3);
    EXPECT_NE(rep->GetState() & kZnPaintStateLifted, 0u);
    rep->CommitSelection();
    const std::vector<uint32_t> result = PixelsOf(image);
    for (uint32_t row = 0; row < 3; ++row)
      for (uint32_t column = 0; column < 6; ++column)
        EXPECT_EQ(result[row * 6 + column], column >= 3 || command ? kRed : 0u) << command << column << row;
  }
}

TEST_F(PaintSelectionTest, PastedPixelsFloatInTheMiddleAndStampStraightColourOverTheBitmap) {
  ZnImage image;
  Paint(image, 0, 0, 4, 4, std::vector<uint32_t>(16, kWhite));
  Zntool = kZnPaintToolBrush;
  ZnImageBitmap* pasted = nullptr;
  ASSERT_TRUE(ZnImageBitmapCreate(2, 2, &pasted));
  // The colour is straight, not premultiplied: red stays at FF beside the alpha 80. Over white,
  // green and blue become 255 × (255 - 128) / 255 = 127.
  ZnImageBitmapFill(pasted, 0x80FF0000u);
  ZnImageBitmapCheckTransparency(pasted);
  ZnEditableImageRep* rep = image.GetEditableRep();
  rep->PasteBitmap(pasted);
  ZnImageBitmapDestroy(pasted);
  EXPECT_EQ(Zntool, uint32_t{kZnPaintToolSelect});
  // Centred: (4 - 2) / 2 = 1 both ways. The stamp therefore covers the pixels 5, 6, 9 and 10,
  // while 0 and 15 are corners outside it.
  EXPECT_EQ(rep->GetSelectionRect().x, 1);
  EXPECT_EQ(rep->GetSelectionRect().y, 1);
  // Floating, the bitmap under it is untouched.
  EXPECT_EQ(PixelsOf(image), std::vector<uint32_t>(16, kWhite));
  rep->CommitSelection();
  const std::vector<uint32_t> result = PixelsOf(image);
  // Half-transparent red over white: (255, 127, 127), opaque.
  EXPECT_EQ(result[5], 0xFFFF7F7Fu);
  EXPECT_EQ(result[10], 0xFFFF7F7Fu);
  EXPECT_EQ(result[0], kWhite);
  EXPECT_EQ(result[15], kWhite);
}

TEST_F(PaintSelectionTest, RotatingAWholeOpaqueImageByNinetyTurnsTheControlAboutItsCentre) {
  ZnImage image;
  std::vector<uint32_t> pixels(200 * 100, kGreen);
  pixels[199] = kRed;  // the top right corner
  Paint(image, 0, 0, 200, 100, pixels);
  // Nothing is selected, so the whole bitmap turns. The centre stays at 100,50: the new corner is
  // 100 - 50 = 50 and 50 - 100 = -50. The top right pixel ends up at the top left, a quarter turn
  // anticlockwise.
  image.RotateSelection(90);
  const ZnRectangle rect = image.GetRect();
  EXPECT_EQ(rect.x, 50);
  EXPECT_EQ(rect.y, -50);
  EXPECT_EQ(rect.width, 100);
  EXPECT_EQ(rect.height, 200);
  std::vector<uint32_t> turned = PixelsOf(image);
  ASSERT_EQ(turned.size(), 100u * 200u);
  EXPECT_EQ(turned[0], kRed);
  // The undo copy is the rotated bitmap: undo changes nothing.
  image.GetEditableRep()->Undo();
  EXPECT_EQ(PixelsOf(image), turned);
}

TEST_F(PaintSelectionTest, WithItsLocationLockedARotatedImageKeepsItsSize) {
  ZnImage image;
  image.SetFlagBits(true, kZnControlFlagLockLocation);
  Paint(image, 0, 0, 4, 2, std::vector<uint32_t>(8, kBlue));
  // The turned picture is 2 × 4 in a 4 × 2 area: one clear column is left on each side, and its
  // first and last rows are cut off.
  image.RotateSelection(90);
  EXPECT_EQ(image.GetRect().width, 4);
  EXPECT_EQ(image.GetRect().height, 2);
  // The middle 2 × 2 of the turned picture, centred; beside it is clear.
  EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{0, kBlue, kBlue, 0, 0, kBlue, kBlue, 0}));
}

TEST_F(PaintSelectionTest, RotatingAFullyTransparentSelectionLeavesItsAreaClear) {
  ZnImage image;
  std::vector<uint32_t> pixels(25, kRed);
  // A clear 3 × 3 hole in a red frame one pixel wide. Turned by 45 degrees the square reaches
  // beyond the hole, so the frame survives only if clear pixels don't overwrite what lies under
  // them.
  for (uint32_t row = 1; row < 4; ++row)
    for (uint32_t column = 1; column < 4; ++column) pixels[row * 5 + column] = 0;
  Paint(image, 0, 0, 5, 5, pixels);
  Zntool = kZnPaintToolSelect;
  Drag(image.GetEditableRep(), 1, 1, 3, 3);
  ASSERT_TRUE(image.GetEditableRep()->HasSelection());
  image.RotateSelection(45);
  image.GetEditableRep()->CommitSelection();
  EXPECT_EQ(PixelsOf(image), pixels);
  EXPECT_EQ(image.GetRect().width, 5);
}

TEST_F(PaintSelectionTest, UndoSwapsTheBitmapWithItsStateBeforeTheGestureAndBackAgain) {
  ZnImage image;
  Paint(image, 0, 0, 3, 1, std::vector<uint32_t>(3, 0));
  Zntool = kZnPaintToolPencil;
  Znpencolor = ZnColor{0xFFFF, 0, 0, 0};
  ZnEditableImageRep* rep = image.GetEditableRep();
  // The line ends at x = 3, one past the last pixel, and the part outside is dropped.
  Drag(rep, 0, 0, 3, 0);
  const std::vector<uint32_t> painted = PixelsOf(image);
  EXPECT_EQ(painted, std::vector<uint32_t>(3, kRed));
  rep->Undo();
  EXPECT_EQ(PixelsOf(image), std::vector<uint32_t>(3, 0u));
  // Undo swaps two states instead of going further back, so a second call works as a redo.
  rep->Undo();
  EXPECT_EQ(PixelsOf(image), painted);
  // Editing ends by storing the pixels in the stored form.
  image.EndEditing();
  EXPECT_FALSE(image.IsEditing());
  EXPECT_EQ(image.GetRep()->GetType(), uint32_t{kZnImageRepCompressed});
  // The same pixels come back from the compressed form, so storing them must lose nothing.
  EXPECT_EQ(PixelsOf(image), painted);
}

TEST_F(PaintSelectionTest, AFileReferenceCannotBeEdited) {
  ZnImage image;
  image.SetRectRaw({0, 0, 4, 4});
  // Paint can't be used here, since it gives the image a bitmap and expects editing to start. The
  // flip after the refusal must not start editing by itself either.
  image.SetFileName(ZnSTR("no such picture.png"));
  EXPECT_FALSE(image.StartEditing());
  image.FlipSelection(true);
  EXPECT_FALSE(image.IsEditing());
}

}  // namespace
