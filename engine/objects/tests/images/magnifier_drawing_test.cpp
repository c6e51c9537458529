// What the magnifier shows: the card's drawing of the magnified area of an
// image, each pixel a square of eight, a press in it painting the image at
// the point it shows, and the dropper taking the colour shown there.
#include <memory>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/screen_hooks.h"
#include "image_test_support.h"
#include "objects/card.h"
#include "objects/editable_image_rep.h"
#include "objects/stack.h"

namespace {

using image_test::ImageTest;
using image_test::PixelsOf;

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

// A screen whose one-pixel snapshots are of one colour and remember where
// they were taken.
class PixelScreen : public ZnScreen {
 public:
  // The result is no real bitmap but the address of the pixel field, so only the hooks in
  // kPixelSnapshots may read or free it.
  ZnImageBitmap* Snapshot(const ZnRectangle& area, uint32_t, ZnNameRef, const ZnPoint*) override {
    last_area = area;
    return reinterpret_cast<ZnImageBitmap*>(&pixel);
  }
  uint32_t pixel = 0xFF00FF00u;
  ZnRectangle last_area{-1, -1, 0, 0};
};

// These must be in force together with PixelScreen: the first turns its pointer back into the
// colour, and the second frees nothing because the pixel belongs to the screen.
const ZnEngineScreenHooks kPixelSnapshots = {
    .read_snapshot_pixel = [](ZnImageBitmap* snapshot) { return *reinterpret_cast<uint32_t*>(snapshot); },
    .free_snapshot = [](ZnImageBitmap*) {},
};

class MagnifierDrawingTest : public ImageTest {
 protected:
  void SetUp() override {
    // The base comes first, as it starts the libraries that the stack and image below rely on.
    ImageTest::SetUp();
    screen_ = std::make_unique<PixelScreen>();
    Znscreen = screen_.get();
    ZnEngineSetScreenHooks(&kPixelSnapshots);
    saved_tool_ = Zntool;
    Zngrid = false;
    path().AddStack("Magnify", "");
    image_ = new ZnImage;
    image_->SetId(path().stack->NewObjectId());
    path().card->AddChild(image_, nullptr);
    // At 4,6 on the card, so card coordinates and image coordinates differ and a mix-up between
    // them shows.
    image_->SetRectRaw({4, 6, 2, 1});
    ZnImageBitmap* bitmap = nullptr;
    ASSERT_TRUE(ZnImageBitmapCreate(2, 1, &bitmap));
    ZnImageBitmapSetPixel(bitmap, 0, 0, kRed);
    ZnImageBitmapSetPixel(bitmap, 1, 0, kBlue);
    ZnImageBitmapCheckTransparency(bitmap);
    ASSERT_TRUE(image_->SetBitmap(bitmap, false));
    // The bitmap is still the caller's after SetBitmap and has to be destroyed here.
    ZnImageBitmapDestroy(bitmap);
    // Open and editable, so that the card draws the image and the paint
    // tools are in force.
    path().stack->Open();
    path().stack->SetMode(1);
    if (!image_->IsOpen()) image_->Open();
  }
  void TearDown() override {
    // The magnifier and the edited image are let go while the stack is still open, before the loop
    // below closes it.
    if (ZnImageGetMagnified() != nullptr) ZnImageGetMagnified()->CloseMagnifier(false);
    ZnPaintSetEditedImage(nullptr);
    while (path().stack->IsOpen()) path().stack->Close();
    Zntool = saved_tool_;
    Zngrid = true;
    ZnEngineSetScreenHooks(nullptr);
    ImageTest::TearDown();
  }

  ZnImage* image_ = nullptr;
  uint32_t saved_tool_ = 0;
};

TEST_F(MagnifierDrawingTest, TheAreaIsShownWithEachPixelMadeASquareOfEight) {
  ZnImageBitmap* shown = nullptr;
  EXPECT_FALSE(ZnImageRenderMagnified(&shown)) << "nothing is magnified yet";
  image_->OpenMagnifier(1, 0);
  ASSERT_EQ(ZnImageGetMagnified(), image_);
  ASSERT_TRUE(ZnImageRenderMagnified(&shown));
  // Two pixels by one, at eight times the size, make 16 by 8.
  ASSERT_EQ(shown->width, 16u);
  ASSERT_EQ(shown->height, 8u);
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 16; ++x)
      ASSERT_EQ(ZnImageBitmapGetPixel(shown, x, y), x < 8 ? kRed : kBlue) << x << "," << y;
  // The rendered bitmap belongs to the caller.
  ZnImageBitmapDestroy(shown);
}

TEST_F(MagnifierDrawingTest, APressInTheMagnifierPaintsThePixelItShows) {
  image_->OpenMagnifier(1, 0);
  Zntool = kZnPaintToolPencil;
  Znpencolor = ZnColor{0, 0xFFFF, 0, 0};
  // The second magnified pixel, in the magnifier's own coordinates.
  ZnImageMagnifierMouseMove(12, 3);
  EXPECT_TRUE(ZnImageMagnifierMouseDown(1));
  EXPECT_TRUE(image_->IsEditing());
  EXPECT_TRUE(ZnImageMagnifierMouseUp(1));
  // The pencil's 16-bit green of 0xFFFF becomes 0xFF in the pixel, and the red neighbour is
  // untouched.
  EXPECT_EQ(PixelsOf(*image_), (std::vector<uint32_t>{kRed, 0xFF00FF00u}));
}

TEST_F(MagnifierDrawingTest, TheDropperTakesTheColourOnTheScreenAtThePointShown) {
  fixture::SetScript(path().card,
                     "on colorChanged\n  global gLog\n  put \"changed\" after gLog\nend colorChanged\n");
  image_->OpenMagnifier(1, 0);
  Zntool = kZnPaintToolDropper;
  // Starts black, so the green found later must have come from the dropper.
  Znpencolor = ZnColor{0, 0, 0, 0};
  ZnImageMagnifierMouseMove(12, 3);
  EXPECT_TRUE(ZnImageMagnifierMouseDown(1));
  const auto* screen = static_cast<PixelScreen*>(Znscreen);
  // The image's second pixel, at 5,6 on the card.
  EXPECT_EQ(screen->last_area.x, 5);
  EXPECT_EQ(screen->last_area.y, 6);
  EXPECT_EQ(Znpencolor.red, 0);
  // The screen's pixel is green while the image's own pixel there is blue, which shows that the
  // colour is read from the screen.
  EXPECT_EQ(Znpencolor.green, 0xFFFF);
  EXPECT_EQ(Log(), "changed");
  EXPECT_FALSE(image_->IsEditing()) << "the dropper paints nothing";
  EXPECT_EQ(PixelsOf(*image_), (std::vector<uint32_t>{kRed, kBlue}));
}

TEST_F(MagnifierDrawingTest, ThePenColorReadsTheColourTheDropperTook) {
  fixture::SetScript(path().card,
                     "on colorChanged\n  global gLog\n  put the penColor after gLog\nend colorChanged\n");
  image_->OpenMagnifier(1, 0);
  Zntool = kZnPaintToolDropper;
  Znpencolor = ZnColor{0, 0, 0, 0};
  ZnImageMagnifierMouseMove(12, 3);
  EXPECT_TRUE(ZnImageMagnifierMouseDown(1));
  // The handler reads the penColor while it runs, so the new colour must be in place before the
  // message is sent. Each channel is given as 0 to 255, so 0xFFFF reads as 255.
  EXPECT_EQ(Log(), "0,255,0");
}

TEST_F(MagnifierDrawingTest, APressInTheBandRoundTheAreaDragsItInsideTheImage) {
  image_->SetRectRaw({0, 0, 48, 48});
  image_->OpenMagnifier(24, 24);
  ZnRectangle area = ZnImageGetMagnifiedArea();
  // The area is 32 wide and centred on the point: 24 - 16 is 8, so it covers 8 to 39 both ways.
  ASSERT_EQ(area.x, 8);
  ASSERT_EQ(area.width, 32);
  EXPECT_FALSE(image_->StartMagnifierDrag(20, 20)) << "inside the area";
  EXPECT_FALSE(image_->StartMagnifierDrag(60, 3)) << "beyond the band";
  // 3,3 is outside the area but within five pixels of its corner, which counts as the band.
  ASSERT_TRUE(image_->StartMagnifierDrag(3, 3));
  // The drag moves by the distance from the press: 7 - 3 is 4 and 5 - 3 is 2, taking 8,8 to 12,10.
  EXPECT_TRUE(image_->ContinueMagnifierDrag(7, 5));
  area = ZnImageGetMagnifiedArea();
  EXPECT_EQ(area.x, 12);
  EXPECT_EQ(area.y, 10);
  // Held inside the image.
  EXPECT_TRUE(image_->ContinueMagnifierDrag(40, -40));
  area = ZnImageGetMagnifiedArea();
  // Across, 8 + 37 would be 45, but 48 - 32 leaves 16 as the furthest left edge; upwards, 8 - 43
  // stops at 0.
  EXPECT_EQ(area.x, 16);
  EXPECT_EQ(area.y, 0);
  EXPECT_TRUE(image_->EndMagnifierDrag());
  // Once the drag has ended, a further move is refused.
  EXPECT_FALSE(image_->ContinueMagnifierDrag(0, 0));
}

}  // namespace
