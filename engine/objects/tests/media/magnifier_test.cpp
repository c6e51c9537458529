// The magnifier control: with no image in magnify mode it draws nothing
// and ignores the mouse; with one it shows the magnified area at its own
// top left, hands its mouse to the image's paint tool (tracking from the
// first move after a release), and closing it (or its window) takes the
// image out of magnify mode.
#include <memory>
#include <vector>

#include "engine/engine_globals.h"
#include "images/image_test_support.h"
#include "objects/card.h"
#include "objects/editable_image_rep.h"
#include "objects/magnifier.h"
#include "objects/stack.h"
#include "render/drawing_context.h"

namespace {

using image_test::ImageTest;
using image_test::PixelsOf;

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kGreen = 0xFF00FF00u;
// No test paints this colour, so a pixel that still holds it was never drawn on.
constexpr uint32_t kUntouched = 0xFF123456u;
constexpr int kSize = 40;

class Canvas {
 public:
  // The context draws straight into the vector's memory, with rows of kSize * 4 bytes, so At sees
  // each draw at once.
  Canvas() : pixels_(kSize * kSize, kUntouched), context_(kSize, kSize, kSize * 4, pixels_.data(), true) {}
  ZnDrawingContext& context() { return context_; }
  uint32_t At(int x, int y) const { return pixels_[y * kSize + x]; }
  bool Untouched() const {
    for (uint32_t pixel : pixels_)
      if (pixel != kUntouched) return false;
    return true;
  }

 private:
  // Must stay declared before context_, which is built from its data pointer, and must not be
  // resized afterwards.
  std::vector<uint32_t> pixels_;
  ZnGraphicsContext context_;
};

// Sets up two stacks: the path's own, whose card holds a 2 by 1 image, and "Magnify", whose card
// holds the magnifier. The tests never hand one to the other; OpenMagnifier on the image has to
// find and open the second.
class MagnifierTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    MakeScreen();
    saved_tool_ = Zntool;
    Zngrid = false;
    magnify_ = path().AddStack("Magnify", "");
    ZnCard* card = path().AddCard(magnify_, 5002, "");
    magnifier_ = new ZnMagnifier;
    // Eight times the image's 2 by 1 size, so one image pixel fills an 8 by 8 square: columns 10
    // to 17 show the red one, 18 to 25 the blue one.
    magnifier_->SetRectRaw({10, 10, 16, 8});
    magnifier_->SetId(magnify_->NewObjectId());
    fixture::Place(card, magnifier_);
    image_ = new ZnImage;
    image_->SetId(path().stack->NewObjectId());
    path().card->AddChild(image_, nullptr);
    image_->SetRectRaw({4, 6, 2, 1});
    ZnImageBitmap* bitmap = nullptr;
    ASSERT_TRUE(ZnImageBitmapCreate(2, 1, &bitmap));
    ZnImageBitmapSetPixel(bitmap, 0, 0, kRed);
    ZnImageBitmapSetPixel(bitmap, 1, 0, kBlue);
    ZnImageBitmapCheckTransparency(bitmap);
    ASSERT_TRUE(image_->SetBitmap(bitmap, false));
    ZnImageBitmapDestroy(bitmap);
    path().stack->Open();
    path().stack->SetMode(1);
    if (!image_->IsOpen()) image_->Open();
  }
  // GoogleTest runs this even when an ASSERT in SetUp fails; magnify_ is set before the first of
  // those, so the loops have a stack to ask. Magnify mode ends first, while both stacks still
  // exist, and the loops close a stack until it reports closed, however often it was opened.
  void TearDown() override {
    if (ZnImageGetMagnified() != nullptr) ZnImageGetMagnified()->CloseMagnifier(false);
    ZnPaintSetEditedImage(nullptr);
    while (magnify_->IsOpen()) magnify_->Close();
    while (path().stack->IsOpen()) path().stack->Close();
    Zntool = saved_tool_;
    Zngrid = true;
    ImageTest::TearDown();
  }
  // Reads the image's own state bit, which is kept apart from the global ZnImageGetMagnified; the
  // closing test checks that both are cleared.
  bool Magnified() const { return (image_->GetState() & kZnImageStateMagnified) != 0; }

  ZnStack* magnify_ = nullptr;
  ZnMagnifier* magnifier_ = nullptr;
  ZnImage* image_ = nullptr;
  uint32_t saved_tool_ = 0;
};

TEST_F(MagnifierTest, WithNoImageMagnifiedItDrawsNothingAndIgnoresTheMouse) {
  magnifier_->Open();
  Canvas canvas;
  magnifier_->Draw(canvas.context(), {0, 0, kSize, kSize}, false, false);
  EXPECT_TRUE(canvas.Untouched());
  // The point lies inside the magnifier's rectangle, so the refusal comes from the missing image
  // and not from the position.
  EXPECT_FALSE(magnifier_->MouseMove(12, 12));
  EXPECT_FALSE(magnifier_->IsTracking());
  for (uint32_t button : {1u, 2u, 3u}) {
    EXPECT_FALSE(magnifier_->MouseDown(button));
    EXPECT_FALSE(magnifier_->MouseUp(button, 0));
    EXPECT_FALSE(magnifier_->MouseDoubleDown(button));
    EXPECT_FALSE(magnifier_->MouseDoubleUp(button));
  }
  EXPECT_FALSE(magnifier_->FocusNext(0));
  EXPECT_FALSE(magnifier_->FocusPrevious(0));
}

TEST_F(MagnifierTest, ItShowsTheMagnifiedAreaAtItsTopLeft) {
  // Opening magnify mode also opens the Magnify window and its magnifier, so no call to Open is
  // needed here.
  image_->OpenMagnifier(1, 0);
  ASSERT_EQ(ZnImageGetMagnified(), image_);
  Canvas canvas;
  magnifier_->Draw(canvas.context(), {0, 0, kSize, kSize}, false, false);
  for (int y = 10; y < 18; ++y)
    for (int x = 10; x < 26; ++x) ASSERT_EQ(canvas.At(x, y), x < 18 ? kRed : kBlue) << x << "," << y;
  // These are the nearest pixels outside the rectangle: one left of column 10, one right of column
  // 25 and one below row 17.
  EXPECT_EQ(canvas.At(9, 10), kUntouched);
  EXPECT_EQ(canvas.At(26, 17), kUntouched);
  EXPECT_EQ(canvas.At(10, 18), kUntouched);
}

TEST_F(MagnifierTest, ItsMouseGoesToThePaintToolFromTheFirstMove) {
  image_->OpenMagnifier(1, 0);
  Zntool = kZnPaintToolPencil;
  Znpencolor = ZnColor{0, 0xFFFF, 0, 0};
  EXPECT_FALSE(magnifier_->IsTracking());
  // The second magnified pixel, in card coordinates of the magnifier.
  EXPECT_TRUE(magnifier_->MouseMove(10 + 12, 10 + 3));
  // The move alone started tracking, before any button went down.
  EXPECT_TRUE(magnifier_->IsTracking());
  EXPECT_EQ(magnify_->GetCursor(), ZnStack::From(image_->GetStackObject())->GetCursor());
  EXPECT_TRUE(magnifier_->MouseDown(1));
  EXPECT_TRUE(image_->IsEditing());
  EXPECT_TRUE(magnifier_->MouseUp(1, 0));
  // The offset (12, 3) at eight to one is 12 / 8 = 1 and 3 / 8 = 0, so the pencil hits pixel (1,
  // 0) and the red one at (0, 0) stays.
  EXPECT_EQ(PixelsOf(*image_), (std::vector<uint32_t>{kRed, kGreen}));
  // No polygon is being drawn: the pencil takes no double clicks.
  EXPECT_FALSE(magnifier_->MouseDoubleDown(1));
  EXPECT_FALSE(magnifier_->MouseDoubleUp(1));
  magnifier_->MouseRelease();
  EXPECT_FALSE(magnifier_->IsTracking());
}

TEST_F(MagnifierTest, ClosingItEndsMagnifyModeAndLeavesItsWindowOpen) {
  magnifier_->Open();
  EXPECT_EQ(ZnMagnifier::GetOpen(), magnifier_);
  image_->OpenMagnifier(1, 0);
  ASSERT_TRUE(Magnified());
  ASSERT_TRUE(magnify_->IsOpen());
  // Three records must be cleared together: the image's state bit, the global magnified image and
  // the global open magnifier. The Draw below then finds no image to show.
  magnifier_->Close();
  EXPECT_FALSE(Magnified());
  EXPECT_EQ(ZnImageGetMagnified(), nullptr);
  EXPECT_EQ(ZnMagnifier::GetOpen(), nullptr);
  EXPECT_TRUE(magnify_->IsOpen()) << "the magnifier does not close its own window";
  Canvas canvas;
  magnifier_->Draw(canvas.context(), {0, 0, kSize, kSize}, false, false);
  EXPECT_TRUE(canvas.Untouched());
}

TEST_F(MagnifierTest, ClosingTheMagnifyWindowEndsMagnifyMode) {
  image_->OpenMagnifier(1, 0);
  ASSERT_TRUE(magnify_->IsOpen());
  EXPECT_EQ(ZnMagnifier::GetOpen(), magnifier_) << "opening the window opens its magnifier";
  while (magnify_->IsOpen()) magnify_->Close();
  EXPECT_FALSE(Magnified());
  EXPECT_EQ(ZnMagnifier::GetOpen(), nullptr);
}

}  // namespace
