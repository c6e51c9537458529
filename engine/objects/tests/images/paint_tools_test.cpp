// The paint tools' gestures on an image's editable bitmap: every press
// takes a step of undo, even with a tool that draws nothing; the polygon
// keeps its gesture across presses until its first point, the other button
// or a double click ends it; a centred shape grows out from its start.
#include <vector>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "image_test_support.h"
#include "objects/editable_image_rep.h"
#include "objects/undo_list.h"
#include "runtime/interface_settings.h"

namespace {

using image_test::ImageTest;
using image_test::PixelsOf;

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

// A screen whose polygons may have a hundred points.
class PolygonScreen : public ZnScreen {
 public:
  uint16_t GetMaxPoints() override { return 100; }
};

class PaintToolsTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    Znscreen = &screen_;
    saved_tool_ = Zntool;
    Zngrid = false;
    Znpencolor = ZnColor{0xFFFF, 0, 0, 0};
    Znbrushcolor = ZnColor{0, 0, 0xFFFF, 0};
  }
  void TearDown() override {
    ZnExecContext context;
    ZnInterfaceSetFilled(context, false);
    ZnInterfaceSetCentered(context, false);
    ZnInterfaceSetLineSize(context, 0);
    ZnPaintSetEditedImage(nullptr);
    Zntool = saved_tool_;
    Zngrid = true;
    ImageTest::TearDown();
  }
  // A clear image being edited.
  static ZnEditableImageRep* Canvas(ZnImage& image, uint16_t width, uint16_t height) {
    image.SetRectRaw({0, 0, width, height});
    EXPECT_TRUE(image.StartEditing());
    return image.GetEditableRep();
  }
  static uint32_t Count(const std::vector<uint32_t>& pixels, uint32_t pixel) {
    uint32_t count = 0;
    for (uint32_t each : pixels) count += each == pixel ? 1 : 0;
    return count;
  }

  PolygonScreen screen_;
  uint32_t saved_tool_ = 0;
};

TEST_F(PaintToolsTest, APressWithAToolThatDrawsNothingStillTakesAStepOfUndo) {
  ZnImage image;
  ZnEditableImageRep* rep = Canvas(image, 4, 4);
  ASSERT_NE(ZnUndoList::Get(), nullptr);
  ZnUndoList::Get()->Clear();
  for (uint32_t tool : {kZnPaintToolDropper, kZnPaintToolLasso, kZnPaintToolText}) {
    Zntool = tool;
    rep->SetPoint(1, 1);
    EXPECT_TRUE(rep->MouseDown(1));
    rep->MouseUp(1);
    EXPECT_FALSE(ZnUndoList::Get()->IsEmpty()) << tool;
    EXPECT_NE(rep->GetState() & kZnPaintStateModified, 0u);
    EXPECT_EQ(ZnPaintGetEditedImage(), &image);
    EXPECT_EQ(PixelsOf(image), std::vector<uint32_t>(16, 0u));
  }
  // The list's undo goes back to the picture.
  ZnUndoList::Get()->Clear();
}

TEST_F(PaintToolsTest, ThePolygonGoesOnAcrossPressesUntilItsFirstPointClosesIt) {
  ZnImage image;
  ZnEditableImageRep* rep = Canvas(image, 12, 12);
  Zntool = kZnPaintToolPolygon;
  const int16_t points[][2] = {{1, 1}, {9, 1}, {9, 9}, {1, 1}};
  for (const auto& point : points) {
    rep->SetPoint(point[0], point[1]);
    EXPECT_TRUE(rep->MouseDown(1));
    if (&point != &points[3]) {
      EXPECT_TRUE(rep->IsDragging());
    }
    EXPECT_TRUE(rep->MouseUp(1));
  }
  EXPECT_FALSE(rep->IsDragging());
  // The three edges are there, the diagonal back to the start included.
  const std::vector<uint32_t> pixels = PixelsOf(image);
  EXPECT_EQ(pixels[5 * 12 + 5], kRed) << "on the closing edge";
  EXPECT_EQ(pixels[1 * 12 + 5] | pixels[0 * 12 + 5], kRed) << "on the top edge";
  EXPECT_EQ(pixels[10 * 12 + 2], 0u) << "below the diagonal, outside";
}

TEST_F(PaintToolsTest, TheOtherButtonOrADoubleClickEndsThePolygonWithoutClosingIt) {
  for (bool double_click : {false, true}) {
    ZnImage image;
    ZnEditableImageRep* rep = Canvas(image, 12, 12);
    Zntool = kZnPaintToolPolygon;
    rep->SetPoint(1, 1);
    rep->MouseDown(1);
    rep->MouseUp(1);
    rep->SetPoint(9, 1);
    rep->MouseDown(1);
    rep->MouseUp(1);
    rep->SetPoint(9, 9);
    if (double_click) {
      EXPECT_TRUE(rep->MouseDoubleDown(1));
      EXPECT_TRUE(rep->MouseDoubleUp(1));
    } else {
      rep->MouseDown(3);
    }
    EXPECT_FALSE(rep->IsDragging());
    const std::vector<uint32_t> pixels = PixelsOf(image);
    EXPECT_EQ(pixels[5 * 12 + 5], 0u) << "no closing edge";
    EXPECT_EQ(pixels[5 * 12 + 8] | pixels[5 * 12 + 9], kRed) << "the right edge";
  }
}

TEST_F(PaintToolsTest, ACentredRectangleGrowsOutFromItsStart) {
  ZnImage image;
  ZnEditableImageRep* rep = Canvas(image, 30, 20);
  ZnExecContext context;
  ZnInterfaceSetCentered(context, true);
  ZnInterfaceSetFilled(context, true);
  ZnInterfaceSetLineSize(context, 0);
  Zntool = kZnPaintToolRectangle;
  rep->SetPoint(10, 10);
  rep->MouseDown(1);
  rep->SetPoint(20, 15);
  rep->MouseUp(1);
  const std::vector<uint32_t> pixels = PixelsOf(image);
  // (0, 5) to (20, 15), both corners in.
  EXPECT_EQ(Count(pixels, kBlue), 21u * 11u);
  EXPECT_EQ(pixels[5 * 30 + 0], kBlue);
  EXPECT_EQ(pixels[15 * 30 + 20], kBlue);
  EXPECT_EQ(pixels[4 * 30 + 0], 0u);
  EXPECT_EQ(pixels[15 * 30 + 21], 0u);
}

TEST_F(PaintToolsTest, TheBucketOutsideTheImageFillsNothingAndOnOneColourFillsAll) {
  ZnImage image;
  ZnEditableImageRep* rep = Canvas(image, 5, 4);
  Zntool = kZnPaintToolBucket;
  rep->SetPoint(7, 1);
  rep->MouseDown(1);
  rep->MouseUp(1);
  EXPECT_EQ(PixelsOf(image), std::vector<uint32_t>(20, 0u));
  rep->SetPoint(2, 2);
  rep->MouseDown(1);
  rep->MouseUp(1);
  EXPECT_EQ(PixelsOf(image), std::vector<uint32_t>(20, kBlue));
  // With the right button the bucket clears the region.
  rep->MouseDown(3);
  rep->MouseUp(3);
  EXPECT_EQ(PixelsOf(image), std::vector<uint32_t>(20, 0u));
}

}  // namespace
