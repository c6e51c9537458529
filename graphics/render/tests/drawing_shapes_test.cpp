// What the drawing context's shapes put on the pixel grid, checked pixel
// for pixel without anti-aliasing: outlines through pixel centres, arcs
// and engine paths that agree point for point, dots, paths and images in
// one piece and in nine slices.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/context.h"
#include "graphics/image.h"
#include "render/drawing_context.h"
#include "render/engine_path.h"

namespace {

constexpr int kSize = 40;

// A drawing context over a white bitmap, drawing in black.
class Canvas {
 public:
  Canvas() : pixels_(kSize * kSize, 0xFFFFFFFF), context_(kSize, kSize, kSize * 4, pixels_.data(), false) {
    context_.SetInk(3);
    context_.SetOpacity(255);
    context_.SetForeground(ZnColor{0, 0, 0, 0});
  }
  ZnGraphicsContext& context() { return context_; }
  uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * kSize + x]; }
  bool Black(int x, int y) const { return (At(x, y) & 0xFFFFFF) == 0; }
  int CountBlack() const {
    int count = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) count += Black(x, y) ? 1 : 0;
    return count;
  }
  const std::vector<uint32_t>& pixels() const { return pixels_; }

 private:
  std::vector<uint32_t> pixels_;
  ZnGraphicsContext context_;
};

TEST(DrawingShapesTest, AHairlineRectangleIsExactlyTheRingOfPixelsTenToTwentyNine) {
  Canvas canvas;
  canvas.context().SetLineAttributes(0, 0, 1, 1);
  canvas.context().DrawRect(ZnRectangle{10, 10, 20, 20}, false);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      bool inside = x >= 10 && x <= 29 && y >= 10 && y <= 29;
      bool ring = inside && (x == 10 || x == 29 || y == 10 || y == 29);
      ASSERT_EQ(canvas.Black(x, y), ring) << x << "," << y;
    }
}

TEST(DrawingShapesTest, ArcAnglesAreLimitedAndStartsTakenModuloAFullTurn) {
  Canvas none;
  none.context().DrawArc(ZnRectangle{2, 2, 30, 30}, 0, 0, false);
  none.context().DrawArc(ZnRectangle{2, 2, 0, 30}, 0, 90, false);
  EXPECT_EQ(none.CountBlack(), 0);

  Canvas full;
  full.context().DrawArc(ZnRectangle{2, 2, 30, 20}, 0, 360, false);
  Canvas over;
  over.context().DrawArc(ZnRectangle{2, 2, 30, 20}, 0, 400, false);
  EXPECT_GT(full.CountBlack(), 0);
  EXPECT_EQ(full.pixels(), over.pixels());

  Canvas ninety;
  ninety.context().DrawArc(ZnRectangle{2, 2, 30, 30}, 90, 120, false);
  Canvas wrapped;
  wrapped.context().DrawArc(ZnRectangle{2, 2, 30, 30}, 450, 120, false);
  EXPECT_GT(ninety.CountBlack(), 0);
  EXPECT_EQ(ninety.pixels(), wrapped.pixels());
}

TEST(DrawingShapesTest, FilledArcsAndRoundedRectanglesMatchTheEnginePathsPointForPoint) {
  struct Case {
    uint16_t start;
    uint16_t angle;
  };
  // Whole quarters (the handle factor 36195/65536) and pieces of other
  // sweeps (4/3 · tan of a quarter of the sweep).
  const Case cases[] = {{0, 90}, {90, 180}, {30, 100}, {45, 360}, {300, 75}};
  for (const Case& test : cases) {
    Canvas arc;
    arc.context().FillArc(ZnRectangle{3, 4, 33, 29}, test.start, test.angle, false);
    Canvas path;
    ZnPath* pie = ZnPathCreatePie(ZnRectangle{3, 4, 33, 29}, test.start, test.angle, 0);
    path.context().FillPath(pie, false);
    pie->Release();
    EXPECT_GT(arc.CountBlack(), 0) << test.start;
    EXPECT_EQ(arc.pixels(), path.pixels()) << test.start << " " << test.angle;
  }
  // A corner argument c is a radius of c / 2 pixels; the engine path takes
  // the radius in pixels.
  Canvas round;
  round.context().FillRoundRect(ZnRectangle{2, 3, 34, 30}, 16, false);
  Canvas path;
  ZnPath* rounded = ZnPathCreateRoundRectangle(ZnRectangle{2, 3, 34, 30}, 8, 0);
  path.context().FillPath(rounded, false);
  rounded->Release();
  EXPECT_EQ(round.pixels(), path.pixels());
  EXPECT_FALSE(round.Black(2, 3));
  EXPECT_TRUE(round.Black(18, 3));
}

TEST(DrawingShapesTest, OnePointOfDrawLinesIsADotTheSizeOfTheLine) {
  ZnPoint point = {20, 20};
  Canvas hair;
  hair.context().SetLineAttributes(0, 0, 1, 1);
  hair.context().DrawLines(&point, 1, false);
  EXPECT_EQ(hair.CountBlack(), 1);
  EXPECT_TRUE(hair.Black(20, 20));
  Canvas wide;
  wide.context().SetLineAttributes(5, 0, 2, 0);
  wide.context().DrawLines(&point, 1, false);
  // A miter-joined square of side 5 around (20.625, 20.625), whatever the
  // cap and join that were set.
  EXPECT_TRUE(wide.Black(18, 18));
  EXPECT_TRUE(wide.Black(22, 22));
  EXPECT_FALSE(wide.Black(17, 20));
  EXPECT_FALSE(wide.Black(24, 20));
  EXPECT_GE(wide.CountBlack(), 25);
  EXPECT_LE(wide.CountBlack(), 36);
  // The state is put back: the next line is round-capped again.
  uint16_t width, style, cap, join;
  wide.context().GetLineAttributes(&width, &style, &cap, &join);
  EXPECT_EQ(cap, 2);
}

TEST(DrawingShapesTest, EnginePathsStrokeAndFillWithTheRuleAsked) {
  const uint8_t commands[] = {kZnPathMove, kZnPathLine, kZnPathLine, kZnPathLine, kZnPathClose,
                              kZnPathMove, kZnPathLine, kZnPathLine, kZnPathLine, kZnPathClose};
  auto v = [](int coordinate) { return coordinate * 256; };
  const int32_t values[] = {v(0),  v(0),  v(30), v(0),  v(30), v(30), v(0),  v(30),
                            v(10), v(10), v(20), v(10), v(20), v(20), v(10), v(20)};
  ZnPath* nested = ZnPathCreateWithData(commands, 10, values, 16);
  Canvas even_odd;
  even_odd.context().FillPath(nested, true);
  EXPECT_TRUE(even_odd.Black(5, 5));
  EXPECT_FALSE(even_odd.Black(15, 15));
  Canvas winding;
  winding.context().FillPath(nested, false);
  EXPECT_TRUE(winding.Black(15, 15));
  nested->Release();

  // A line on pixel centres strokes one row of pixels.
  Canvas stroked;
  stroked.context().SetLineAttributes(0, 0, 1, 1);
  ZnPath* line = ZnPathCreateLine(5, 7, 25, 7, 1);
  stroked.context().DrawPath(line);
  line->Release();
  EXPECT_TRUE(stroked.Black(15, 7));
  EXPECT_FALSE(stroked.Black(15, 6));
  EXPECT_FALSE(stroked.Black(15, 8));
  // A missing path draws nothing.
  stroked.context().DrawPath(nullptr);
  stroked.context().FillPath(nullptr, false);
}

// An image of the size whose four quadrant-ish parts of a 3 × 3 grid of
// cells (cell pixels) carry their own colours.
ZnGImageRef MakeGridImage(uint32_t cell, std::vector<uint32_t>* r_pixels) {
  static const uint32_t kColours[9] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF,
                                       0xFFFF00FF, 0xFF800000, 0xFF008000, 0xFF000080};
  uint32_t size = cell * 3;
  r_pixels->assign(size * size, 0);
  for (uint32_t y = 0; y < size; ++y)
    for (uint32_t x = 0; x < size; ++x) (*r_pixels)[y * size + x] = kColours[(y / cell) * 3 + x / cell];
  ZnGRaster raster = {kZnGRasterFormatARGB, size, size, size * 4, r_pixels->data()};
  ZnGImageRef image = nullptr;
  EXPECT_TRUE(ZnGImageCreateWithRasterCopy(raster, &image));
  return image;
}

TEST(DrawingShapesTest, NineSlicesKeepTheCornersAndStretchTheMiddle) {
  std::vector<uint32_t> source;
  ZnGImageRef image = MakeGridImage(3, &source);
  ZnImageDescriptor descriptor = {};
  descriptor.flags = ZnImageDescriptor::kHasTransform | ZnImageDescriptor::kHasCentre;
  descriptor.transform = ZnGAffineTransformMakeScale(3.0f, 2.0f);
  descriptor.centre = ZnGRectangle{3, 3, 3, 3};
  descriptor.image = image;
  Canvas canvas;
  canvas.context().DrawImage(descriptor, 0, 0, 9, 9, 5, 5);
  // Drawn 27 × 18 at (5, 5): corners 3 pixels, the middle 21 × 12.
  EXPECT_EQ(canvas.At(5, 5), 0xFFFF0000u);
  EXPECT_EQ(canvas.At(7, 7), 0xFFFF0000u);
  EXPECT_EQ(canvas.At(8, 8), 0xFF00FFFFu);
  EXPECT_EQ(canvas.At(28, 19), 0xFF00FFFFu);
  EXPECT_EQ(canvas.At(29, 20), 0xFF000080u);
  EXPECT_EQ(canvas.At(31, 22), 0xFF000080u);
  EXPECT_EQ(canvas.At(20, 6), 0xFF00FF00u);
  EXPECT_EQ(canvas.At(6, 15), 0xFFFFFF00u);
  EXPECT_EQ(canvas.At(32, 23), 0xFFFFFFFFu);

  // Plain drawing with no source offset draws the whole image, whatever
  // the size asked.
  ZnImageDescriptor plain = {};
  plain.image = image;
  Canvas whole;
  whole.context().DrawImage(plain, 0, 0, 2, 2, 1, 1);
  EXPECT_EQ(whole.At(1, 1), 0xFFFF0000u);
  EXPECT_EQ(whole.At(9, 9), 0xFF000080u);
  // With an offset only the asked part lands, at its place.
  Canvas part;
  part.context().DrawImage(plain, 3, 3, 3, 3, 10, 10);
  EXPECT_EQ(part.At(10, 10), 0xFF00FFFFu);
  EXPECT_EQ(part.At(12, 12), 0xFF00FFFFu);
  EXPECT_EQ(part.At(9, 9), 0xFFFFFFFFu);
  EXPECT_EQ(part.At(13, 13), 0xFFFFFFFFu);
  // Density 2 halves the drawn size about the image's corner.
  ZnImageDescriptor dense = plain;
  dense.x_scale = 2.0f;
  dense.y_scale = 2.0f;
  Canvas half;
  half.context().DrawImage(dense, 0, 0, 9, 9, 0, 0);
  EXPECT_EQ(half.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(half.At(3, 3), 0xFF000080u);
  EXPECT_EQ(half.At(5, 5), 0xFFFFFFFFu);
  ZnGImageRelease(image);
}

}  // namespace
