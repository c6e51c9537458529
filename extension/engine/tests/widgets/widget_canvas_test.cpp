// Widgets painting through the canvas module: the painting widget of
// tests/widgets/painter.kmod fills and strokes on this canvas, which draws
// in the widget's own coordinates into the graphics context it was painted
// into, clipped to its frame; children paint in their own frames; and when
// a paint ends (well or not) the canvas current before it is current again.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/screen.h"
#include "extension/canvas_drawing.h"
#include "graphics/context.h"
#include "graphics/image.h"
#include "recording_drawing_context.h"
#include "render/drawing_context.h"
#include "widget_test_support.h"

namespace {

using widget_test::WidgetTest;

constexpr const char* kPainter = "test.widget.painter";

// Pixel words as the context stores them: alpha, red, green, blue from the
// high byte down.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// A white opaque bitmap of the size and a graphics context drawing into it.
class Bitmap {
 public:
  Bitmap(uint32_t width, uint32_t height) : width_(width), pixels_(size_t(width) * height, kWhite) {
    EXPECT_TRUE(ZnGContextCreateWithPixels(width, height, width * 4, pixels_.data(), false, &context_));
  }
  ~Bitmap() {
    if (context_ != nullptr) ZnGContextRelease(context_);
  }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  ZnGContextRef Context() const { return context_; }
  uint32_t At(uint32_t x, uint32_t y) const { return pixels_[size_t(y) * width_ + x]; }

 private:
  uint32_t width_;
  std::vector<uint32_t> pixels_;
  ZnGContextRef context_ = nullptr;
};

ZnValueRef NumberList(std::initializer_list<double> numbers) {
  std::vector<ZnValueRef> values;
  for (double number : numbers) {
    ZnNumberRef value = nullptr;
    EXPECT_TRUE(ZnNumberCreateWithReal(number, &value));
    values.push_back(value);
  }
  ZnProperListRef list = nullptr;
  EXPECT_TRUE(ZnProperListCreate(values.data(), static_cast<uint32_t>(values.size()), &list));
  for (ZnValueRef value : values) ZnValueRelease(value);
  return list;
}

void SetList(ZnWidgetBase* widget, const char* property, std::initializer_list<double> numbers) {
  Held list(NumberList(numbers));
  EXPECT_TRUE(widget->SetProperty(ZnNAME(property), list.get())) << property;
}

void SetText(ZnWidgetBase* widget, const char* property, const char* text) {
  Held string(MakeString(text));
  EXPECT_TRUE(widget->SetProperty(ZnNAME(property), string.get())) << property;
}

// The message of the error that asking for this canvas leaves, or
// "<a canvas>" when there is one.
std::string ThisCanvasError() {
  Held canvas;
  ZnCanvasThisCanvas(canvas.out());
  if (canvas.get() != nullptr) return "<a canvas>";
  return TakePendingErrorMessage();
}

// Where a rectangle's pixels are, and the colour each one must have.
struct Probe {
  uint32_t x, y;
  uint32_t color;
};

void ExpectPixels(const Bitmap& bitmap, std::initializer_list<Probe> probes) {
  for (const Probe& probe : probes) {
    EXPECT_EQ(bitmap.At(probe.x, probe.y), probe.color) << "at " << probe.x << "," << probe.y;
  }
}

// The painting widgets beside the recording ones, with a screen for the
// error that a failing paint reports.
class WidgetCanvas : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    widget_test::LoadModuleText(widget_test::ReadFile(KESTROVA_WIDGET_PAINTER));
    screen_ = std::make_unique<ZnScreen>();
    Znscreen = screen_.get();
  }
  // The engine's globals delete the screen they hold: it goes first.
  void TearDown() override {
    DeleteControls();
    Znscreen = nullptr;
    screen_.reset();
    WidgetTest::TearDown();
  }

  static ZnWidgetBase* PlacePainter(ZnWidgetBase* owner, float x, float y, float width, float height) {
    ZnWidgetRef child = nullptr;
    EXPECT_TRUE(ZnWidgetCreateChild(ZnNAME(kPainter), &child));
    auto* base = static_cast<ZnWidgetChild*>(ZnWidgetGetBase(child));
    base->SetFrame(x, y, width, height);
    EXPECT_TRUE(owner->Place(child, nullptr, false));
    ZnValueRelease(child);
    return base;
  }

  static bool Paint(ZnWidget* control, const Bitmap& bitmap) {
    return Znwidgetevents->Paint(control, bitmap.Context());
  }

  std::unique_ptr<ZnScreen> screen_;
};

TEST_F(WidgetCanvas, AWidgetFillsAndStrokesInItsOwnCoordinatesClippedToItsFrame) {
  Bitmap bitmap(60, 60);
  ZnWidget* control = MakeControl(kPainter, {10, 20, 30, 30});
  ZnWidgetBase* root = Root(control);
  SetList(root, "area", {5, 5, 15, 15});
  SetList(root, "fill", {1, 0, 0});
  // A line one pixel high along the widget's third row, running past both
  // sides of the frame.
  SetText(root, "outline", "M-20 2.5 H60");
  SetList(root, "stroke", {0, 0, 1});
  ASSERT_TRUE(Paint(control, bitmap)) << TakePendingErrorMessage();
  ExpectPixels(bitmap, {
                           // The rectangle: (5,5) to (15,15) of the widget, at (10,20) on the card.
                           {15, 25, kRed},
                           {24, 34, kRed},
                           {14, 25, kWhite},
                           {15, 24, kWhite},
                           {25, 30, kWhite},
                           {20, 35, kWhite},
                           // The line, across the frame and no further.
                           {10, 22, kBlue},
                           {39, 22, kBlue},
                           {9, 22, kWhite},
                           {40, 22, kWhite},
                           {20, 21, kWhite},
                           {20, 23, kWhite},
                       });
  EXPECT_EQ(ThisCanvasError(), "no current canvas");
}

TEST_F(WidgetCanvas, ChildrenPaintInTheirOwnFrames) {
  Bitmap bitmap(60, 60);
  ZnWidget* control = MakeControl(kPainter, {10, 10, 50, 50});
  ZnWidgetBase* root = Root(control);
  // A child at (20,15) in the control, its area larger than its frame; a
  // child of that at (2,2) in it.
  ZnWidgetBase* child = PlacePainter(root, 20, 15, 10, 10);
  SetList(child, "area", {-5, -5, 25, 25});
  SetList(child, "fill", {0, 1, 0});
  ZnWidgetBase* grandchild = PlacePainter(child, 2, 2, 3, 3);
  SetList(grandchild, "area", {0, 0, 3, 3});
  SetList(grandchild, "fill", {0, 0, 1});
  ASSERT_TRUE(Paint(control, bitmap)) << TakePendingErrorMessage();
  ExpectPixels(bitmap, {
                           // The child covers its frame, (30,25) to (40,35) on the card, exactly.
                           {30, 25, kGreen},
                           {39, 34, kGreen},
                           {31, 26, kGreen},
                           {29, 30, kWhite},
                           {40, 30, kWhite},
                           {35, 24, kWhite},
                           {35, 35, kWhite},
                           // The grandchild: (32,27) to (35,30).
                           {32, 27, kBlue},
                           {34, 29, kBlue},
                           {35, 29, kGreen},
                           {34, 30, kGreen},
                       });
  EXPECT_EQ(ThisCanvasError(), "no current canvas");
}

// The control draws as the card draws its controls: through a drawing
// context over the card's pixels, which hands its graphics context to the
// widgets.
TEST_F(WidgetCanvas, TheControlsDrawingPaintsItsWidgetsWhereItStandsOnTheCard) {
  std::vector<uint32_t> card(size_t(40) * 40, kWhite);
  ZnGraphicsContext drawing(40, 40, 40 * 4, card.data(), false);
  ZnWidget* control = MakeControl(kPainter, {8, 4, 20, 20});
  ZnWidgetBase* root = Root(control);
  SetList(root, "area", {0, 0, 20, 2});
  SetList(root, "fill", {1, 0, 0});
  ZnWidgetBase* child = PlacePainter(root, 10, 10, 4, 4);
  SetList(child, "area", {0, 0, 4, 4});
  SetList(child, "fill", {0, 1, 0});
  const ZnRectangle dirty = {0, 0, 40, 40};
  control->Draw(drawing, dirty, false, false);
  EXPECT_FALSE(ZnErrorIsPending()) << TakePendingErrorMessage();
  auto at = [&](uint32_t x, uint32_t y) { return card[size_t(y) * 40 + x]; };
  EXPECT_EQ(at(8, 4), kRed);
  EXPECT_EQ(at(27, 5), kRed);
  EXPECT_EQ(at(7, 4), kWhite);
  EXPECT_EQ(at(28, 4), kWhite);
  EXPECT_EQ(at(8, 6), kWhite);
  EXPECT_EQ(at(18, 14), kGreen);
  EXPECT_EQ(at(21, 17), kGreen);
  EXPECT_EQ(at(22, 17), kWhite);
  EXPECT_EQ(at(18, 18), kWhite);
  EXPECT_EQ(ThisCanvasError(), "no current canvas");
}

TEST_F(WidgetCanvas, APaintPutsBackTheCanvasThatWasCurrentBeforeIt) {
  Bitmap bitmap(20, 20), outer(4, 4);
  ZnWidget* control = MakeControl(kPainter, {0, 0, 20, 20});
  PlacePainter(Root(control), 5, 5, 5, 5);
  EXPECT_EQ(ThisCanvasError(), "no current canvas");
  ZnCanvasRef before = nullptr;
  ZnCanvasPushCurrent(outer.Context(), &before);
  EXPECT_EQ(before, nullptr);
  Held current;
  ZnCanvasThisCanvas(current.out());
  ASSERT_NE(current.get(), nullptr);
  ASSERT_TRUE(Paint(control, bitmap)) << TakePendingErrorMessage();
  Held after;
  ZnCanvasThisCanvas(after.out());
  EXPECT_EQ(after.get(), current.get());
  ZnCanvasPopCurrent(before);
  EXPECT_EQ(ThisCanvasError(), "no current canvas");
}

TEST_F(WidgetCanvas, AFailingPaintStillPutsTheCanvasBack) {
  Bitmap bitmap(20, 20);
  ZnWidget* control = MakeControl(kPainter, {0, 0, 20, 20});
  ZnWidgetBase* root = Root(control);
  SetList(root, "area", {0, 0, 4, 4});
  SetList(root, "fill", {1, 0, 0});
  SetText(root, "outline", "M0 0 Q");
  // The child paints although its owner failed.
  ZnWidgetBase* child = PlacePainter(root, 10, 10, 5, 5);
  SetList(child, "area", {0, 0, 5, 5});
  SetList(child, "fill", {0, 1, 0});
  EXPECT_FALSE(Paint(control, bitmap));
  EXPECT_FALSE(ZnErrorIsPending());
  ExpectPixels(bitmap, {{0, 0, kRed}, {3, 3, kRed}, {4, 4, kWhite}, {10, 10, kGreen}, {14, 14, kGreen}});
  EXPECT_EQ(ThisCanvasError(), "no current canvas");
}

}  // namespace

// A widget whose "OnPaint" saves the canvas state, moves and clips it, and
// begins a layer, closing none of them.
constexpr const char* kUnbalanced = R"(module test.widget.unbalanced widget
use com.kestrova.foreign
use __builtin__
use com.kestrova.canvas
import type undefined from __builtin__
import type List from __builtin__
import type Number from __builtin__
import type Rectangle from com.kestrova.canvas
import type Canvas from com.kestrova.canvas
import handler ZnCanvasThisCanvas from com.kestrova.canvas
import handler ZnCanvasSaveState from com.kestrova.canvas
import handler ZnCanvasTranslate from com.kestrova.canvas
import handler ZnCanvasRectangleMakeWithList from com.kestrova.canvas
import handler ZnCanvasClipToRect from com.kestrova.canvas
import handler ZnCanvasBeginLayer from com.kestrova.canvas

handler OnPaint() returns nothing
  local tCanvas as Canvas
  local tRectangle as Rectangle
  local tZero as Number
  local tTwo as Number
  local tFar as Number
  at 1
  invoke ZnCanvasThisCanvas %0 tCanvas
  invoke ZnCanvasSaveState %0 tCanvas
  assign_constant tFar 30
  invoke ZnCanvasTranslate %0 tCanvas tFar tFar
  assign_constant tZero 0
  assign_constant tTwo 2
  assign_list %1 tZero tZero tTwo tTwo
  invoke ZnCanvasRectangleMakeWithList %0 %1 tRectangle
  invoke ZnCanvasClipToRect %0 tRectangle tCanvas
  invoke ZnCanvasBeginLayer %0 tCanvas
  invoke ZnCanvasSaveState %0 tCanvas
  return
end handler
)";

// The paint closes what a handler left open, so that its children and what
// the context draws afterwards are where they belong, paint after paint.
TEST_F(WidgetCanvas, AHandlerThatLeavesStatesOpenDoesNotUnbalanceThePaint) {
  widget_test::LoadModuleText(kUnbalanced);
  Bitmap bitmap(40, 40);
  ZnWidget* control = MakeControl("test.widget.unbalanced", {0, 0, 40, 40});
  ZnWidgetBase* child = PlacePainter(Root(control), 5, 5, 10, 10);
  SetList(child, "area", {0, 0, 10, 10});
  SetList(child, "fill", {0, 1, 0});
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(Paint(control, bitmap)) << TakePendingErrorMessage();
    EXPECT_TRUE(ZnGContextIsValid(bitmap.Context()));
    ExpectPixels(bitmap, {{5, 5, kGreen}, {14, 14, kGreen}, {4, 5, kWhite}, {15, 15, kWhite}, {35, 35, kWhite}});
  }
  // The context is back at its own state: a fill covers the whole bitmap.
  ZnGContextSetFillRGBAColor(bitmap.Context(), 0, 0, 1, 1);
  ZnGContextAddRectangle(bitmap.Context(), ZnGRectangle{0, 0, 40, 40});
  ZnGContextFill(bitmap.Context());
  ExpectPixels(bitmap, {{0, 0, kBlue}, {39, 39, kBlue}, {31, 31, kBlue}});
  EXPECT_EQ(ThisCanvasError(), "no current canvas");
}

// A printing context that keeps the images it is asked to draw.
class PrintingContext : public objects_test::RecordingDrawingContext {
 public:
  struct Drawn {
    ZnGImageRef image;
    float x_scale, y_scale;
    int16_t sx, sy;
    uint16_t sw, sh;
    int16_t dx, dy;
  };
  ~PrintingContext() override {
    for (Drawn& drawn : images) ZnGImageRelease(drawn.image);
  }
  void DrawImage(const ZnImageDescriptor& image, int16_t sx, int16_t sy, uint16_t sw, uint16_t sh, int16_t dx,
                 int16_t dy) override {
    images.push_back({ZnGImageRetain(image.image), image.x_scale, image.y_scale, sx, sy, sw, sh, dx, dy});
  }
  std::vector<Drawn> images;
};

// Printed, the widget paints offscreen at the dirty rectangle's size into
// transparent pixels, which reach the printer as one image at the rectangle.
TEST_F(WidgetCanvas, APrintedWidgetIsPaintedOffscreenAndDrawnAsAnImage) {
  ZnWidget* control = MakeControl(kPainter, {10, 20, 30, 30});
  ZnWidgetBase* root = Root(control);
  SetList(root, "area", {5, 5, 15, 15});
  SetList(root, "fill", {1, 0, 0});
  PrintingContext printing;
  // The dirty rectangle covers the right part of the widget and beyond.
  const ZnRectangle dirty = {12, 20, 40, 30};
  control->Draw(printing, dirty, false, false);
  EXPECT_FALSE(ZnErrorIsPending()) << TakePendingErrorMessage();
  ASSERT_EQ(printing.images.size(), 1u);
  const PrintingContext::Drawn& drawn = printing.images[0];
  ASSERT_NE(drawn.image, nullptr);
  EXPECT_EQ(ZnGImageGetWidth(drawn.image), 40u);
  EXPECT_EQ(ZnGImageGetHeight(drawn.image), 30u);
  EXPECT_EQ(drawn.x_scale, 1.0f);
  EXPECT_EQ(drawn.y_scale, 1.0f);
  EXPECT_EQ(drawn.sx, 0);
  EXPECT_EQ(drawn.sy, 0);
  EXPECT_EQ(drawn.sw, 40);
  EXPECT_EQ(drawn.sh, 30);
  EXPECT_EQ(drawn.dx, 12);
  EXPECT_EQ(drawn.dy, 20);
  // The card's (15,25) to (25,35) in red, at (3,5) to (13,15) of the image;
  // the rest transparent.
  auto pixel = [&](uint32_t x, uint32_t y) {
    uint32_t value = 0xDEADBEEFu;
    EXPECT_TRUE(ZnGImageGetPixel(drawn.image, x, y, &value));
    return value;
  };
  EXPECT_EQ(pixel(3, 5), kRed);
  EXPECT_EQ(pixel(12, 14), kRed);
  EXPECT_EQ(pixel(2, 5), 0u);
  EXPECT_EQ(pixel(13, 14), 0u);
  EXPECT_EQ(pixel(3, 4), 0u);
  EXPECT_EQ(pixel(39, 29), 0u);
  // Nothing was drawn into the printer's own context.
  EXPECT_TRUE(printing.Calls("FillRect").empty());
  EXPECT_EQ(ThisCanvasError(), "no current canvas");
}

// An image from a path is looked for where the current widget's stack is:
// without a current widget there is nothing to resolve it for.
TEST_F(WidgetCanvas, AnImageFromAPathNeedsACurrentWidget) {
  Held path(MakeString("/no/such/picture.png")), image;
  ZnCanvasImageMakeWithPath(path.get(), image.out());
  EXPECT_EQ(image.get(), nullptr);
  EXPECT_EQ(TakePendingErrorMessage(), "Unable to create image from reference.");
}
