// The drawing context's state operations and rectangles on a bitmap, and
// the engine regions with their conversions.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/context.h"
#include "render/drawing_context.h"
#include "render/engine_regions.h"

namespace {

// Side of the square test bitmap in pixels. A row takes kSize * 4 bytes and coordinates run from 0
// to 39.
constexpr int kSize = 40;

// A drawing context over a white bitmap, drawing in black.
class Canvas {
 public:
  // The context draws straight into the vector's memory, so pixels_ has to be declared before
  // context_: it is built first and destroyed last. Resizing the vector later would leave the
  // context with a stale pointer.
  Canvas() : pixels_(kSize * kSize, 0xFFFFFFFF), context_(kSize, kSize, kSize * 4, pixels_.data(), false) {
    context_.SetInk(3);
    context_.SetOpacity(255);
    context_.SetForeground(ZnColor{0, 0, 0, 0});
  }
  ZnGraphicsContext& context() { return context_; }
  // The mask drops the alpha byte, so an untouched pixel reads 0xFFFFFF. Black asks for exactly 0,
  // so a grey edge pixel counts as not black. Coordinates are not range-checked.
  uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * kSize + x] & 0xFFFFFF; }
  bool Black(int x, int y) const { return At(x, y) == 0; }

 private:
  std::vector<uint32_t> pixels_;
  ZnGraphicsContext context_;
};

TEST(DrawingContextTest, InksSelectTheirBlendModesAndRememberTheValueGiven) {
  struct Case {
    uint8_t ink;
    int32_t blend;
  };
  // Several inks share a blend mode (3, 16, 17, 29 and the unlisted 200 all give 2), so the ink
  // cannot be worked back from the mode. That is why GetInk is checked against the value that was
  // set.
  const Case cases[] = {{0, 28},  {3, 2},   {15, 43}, {16, 2},  {17, 2},  {18, 44}, {25, 51},
                        {26, 0},  {29, 2},  {37, 10}, {46, 21}, {47, 20}, {49, 23}, {200, 2}};
  Canvas canvas;
  for (const Case& test : cases) {
    EXPECT_EQ(ZnGraphicsContext::BlendModeForInk(test.ink), test.blend) << int(test.ink);
    canvas.context().SetInk(test.ink);
    EXPECT_EQ(canvas.context().GetInk(), test.ink);
  }
}

TEST(DrawingContextTest, AHairlineRectangleRunsThroughPixelCentres) {
  Canvas canvas;
  canvas.context().SetLineAttributes(0, 0, 1, 1);
  canvas.context().DrawRect(ZnRectangle{10, 10, 20, 20}, false);
  // A width of 20 from x = 10 puts the right-hand line on pixel 10 + 20 - 1 = 29, so 30 is already
  // outside, as 9 is on the left.
  EXPECT_TRUE(canvas.Black(10, 15));
  EXPECT_TRUE(canvas.Black(29, 15));
  EXPECT_TRUE(canvas.Black(20, 10));
  EXPECT_TRUE(canvas.Black(20, 29));
  EXPECT_FALSE(canvas.Black(9, 15));
  EXPECT_FALSE(canvas.Black(30, 15));
  EXPECT_FALSE(canvas.Black(20, 20));
  // Filling: the whole rectangle, or inset by half a pixel inside.
  Canvas filled;
  filled.context().FillRect(ZnRectangle{5, 5, 10, 10}, false);
  EXPECT_TRUE(filled.Black(5, 5));
  EXPECT_TRUE(filled.Black(14, 14));
  EXPECT_FALSE(filled.Black(15, 15));
  // The first rectangle covers pixels 20 and 21 both ways, the second only pixel 30. Pixel (25,
  // 25) lies between them and would turn black if the batch were filled as one bounding box.
  ZnRectangle rects[] = {{20, 20, 2, 2}, {30, 30, 1, 1}};
  filled.context().FillRects(rects, 2);
  EXPECT_TRUE(filled.Black(21, 21));
  EXPECT_TRUE(filled.Black(30, 30));
  EXPECT_FALSE(filled.Black(25, 25));
}

TEST(DrawingContextTest, DashesWaitForTheDashedStyleAndAZeroLengthIsAHair) {
  Canvas solid;
  const uint8_t dashes[] = {4, 4};
  // The dashes are set while the style is still 0, so the first line comes out solid. They are
  // kept, and take effect once SetLineAttributes passes style 1, without a second SetDashes call.
  solid.context().SetDashes(0, dashes, 2);
  solid.context().DrawLine(0, 5, 39, 5);
  // Butt caps end the line at the last pixel's centre.
  for (int x = 0; x < 39; ++x) EXPECT_TRUE(solid.Black(x, 5)) << x;
  solid.context().SetLineAttributes(1, 1, 1, 1);
  solid.context().DrawLine(0, 10, 39, 10);
  // Four on and four off from the start of the line: pixel 1 is in the first dash, 5 in the gap
  // and 9 in the second dash.
  EXPECT_TRUE(solid.Black(1, 10));
  EXPECT_FALSE(solid.Black(5, 10));
  EXPECT_TRUE(solid.Black(9, 10));
  // A zero length is a hair of a dash, not a solid line.
  const uint8_t hairs[] = {0, 4};
  solid.context().SetDashes(0, hairs, 2);
  solid.context().DrawLine(0, 15, 39, 15);
  EXPECT_FALSE(solid.Black(2, 15));
  uint16_t width = 0;
  uint16_t style = 0;
  uint16_t cap = 0;
  uint16_t join = 0;
  solid.context().GetLineAttributes(&width, &style, &cap, &join);
  EXPECT_EQ(style, 1);
  // Cap bits 4 and 8 are not kept.
  solid.context().SetLineAttributes(1, 1, 2 | 4, 0);
  solid.context().GetLineAttributes(&width, &style, &cap, &join);
  EXPECT_EQ(cap, 2);
}

TEST(DrawingContextTest, ANonIntegralTransformAlwaysAntialiases) {
  std::vector<uint32_t> pixels(kSize * kSize, 0xFFFFFFFF);
  ZnGContextRef graphics = nullptr;
  ASSERT_TRUE(ZnGContextCreateWithPixels(kSize, kSize, kSize * 4, pixels.data(), false, &graphics));
  ZnGContextScaleCTM(graphics, 1.5f, 1.5f);
  {
    // The inner scope ends the wrapper before the graphics context it was built on is released and
    // before the pixels are read.
    ZnGraphicsContext context(graphics);
    context.SetInk(3);
    context.SetOpacity(255);
    context.SetForeground(ZnColor{0, 0, 0, 0});
    context.SetAntialias(0);
    // 1 to 2 at 1.5 covers device 1.5 to 3: half of pixel 1.
    context.FillRect(ZnRectangle{1, 1, 1, 1}, false);
  }
  ZnGContextRelease(graphics);
  // The low byte is enough, since black over white gives a grey with equal channels. A hard edge
  // would leave exactly 0 or 255; the strict bounds accept any blend in between, whatever its
  // rounding.
  uint32_t partial = pixels[1 * kSize + 1] & 0xFF;
  EXPECT_GT(partial, 0u);
  EXPECT_LT(partial, 255u);
}

TEST(DrawingContextTest, SetClipRoundsOutToDevicePixelsAndGetClipReadsIt) {
  Canvas canvas;
  canvas.context().SetClip(ZnRectangle{5, 6, 7, 8});
  ZnRectangle clip = canvas.context().GetClip();
  EXPECT_EQ(clip.x, 5);
  EXPECT_EQ(clip.y, 6);
  EXPECT_EQ(clip.width, 7);
  EXPECT_EQ(clip.height, 8);
  // The clip spans x 5 to 11 and y 6 to 13. A fill of the whole bitmap therefore starts at (5, 6),
  // while (4, 6) and (12, 14) stay white.
  canvas.context().FillRect(ZnRectangle{0, 0, 40, 40}, false);
  EXPECT_TRUE(canvas.Black(5, 6));
  EXPECT_FALSE(canvas.Black(4, 6));
  EXPECT_FALSE(canvas.Black(12, 14));
}

TEST(DrawingContextTest, ArcsAndRoundedCornersStayInsideTheirRectangles) {
  Canvas canvas;
  // The circle has radius 10 around (10, 10). The centre of pixel (0, 0) is about 13.4 away, so
  // the corners stay white.
  canvas.context().FillArc(ZnRectangle{0, 0, 20, 20}, 0, 360, false);
  EXPECT_TRUE(canvas.Black(10, 10));
  EXPECT_FALSE(canvas.Black(0, 0));
  EXPECT_FALSE(canvas.Black(19, 19));
  // A corner argument of 20 means a radius of 10, half the side, so the square becomes a circle:
  // its corner pixel is cut off but the middle of its top edge, (30, 20), is reached.
  canvas.context().FillRoundRect(ZnRectangle{20, 20, 20, 20}, 20, false);
  EXPECT_TRUE(canvas.Black(30, 30));
  EXPECT_FALSE(canvas.Black(20, 20));
  EXPECT_TRUE(canvas.Black(30, 20));
  // A sweep of 0, or an empty rectangle, draws nothing.
  Canvas empty;
  empty.context().FillArc(ZnRectangle{0, 0, 20, 20}, 0, 0, false);
  empty.context().FillArc(ZnRectangle{0, 0, 0, 20}, 0, 90, false);
  // ASSERT leaves the test at the first painted pixel, where EXPECT could report up to 1600
  // failures.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) ASSERT_FALSE(empty.Black(x, y));
  // Start 450 is start 90: the quarter pie from 90 to 180 degrees fills
  // the top left quarter only.
  Canvas pie;
  // Angles run counter-clockwise from the right with y pointing down, so 90 is the top and 180 the
  // left. Around the centre (20, 20), pixel (25, 10) is past the start edge and (10, 30) past the
  // end edge.
  pie.context().FillArc(ZnRectangle{0, 0, 40, 40}, 450, 90, false);
  EXPECT_TRUE(pie.Black(10, 10));
  EXPECT_FALSE(pie.Black(25, 10));
  EXPECT_FALSE(pie.Black(10, 30));
}

TEST(EngineRegionsTest, RectanglesConvertAsTheDrawingCodeNeedsThem) {
  ZnRectangle scaled = ZnRectangleTransform(ZnRectangle{10, 10, 20, 20}, ZnGAffineTransformMakeScale(1.5f, 1.5f));
  EXPECT_TRUE(ZnRectangleEqual(scaled, ZnRectangle{15, 15, 30, 30}));
  // Edges are rounded outwards: 10 * 1.25 = 12.5 goes down to 12 and 30 * 1.25 = 37.5 goes up to
  // 38, giving a width of 26 although 20 * 1.25 is 25.
  scaled = ZnRectangleTransform(ZnRectangle{10, 10, 20, 20}, ZnGAffineTransformMakeScale(1.25f, 1.25f));
  EXPECT_TRUE(ZnRectangleEqual(scaled, ZnRectangle{12, 12, 26, 26}));
  // 30000 * 2 = 60000 does not fit a signed 16-bit coordinate; it stops at 32767 instead of
  // wrapping to a negative position.
  ZnRectangle far = ZnRectangleTransform(ZnRectangle{30000, 0, 10, 10}, ZnGAffineTransformMakeScale(2.0f, 1.0f));
  EXPECT_EQ(far.x, 32767);
  // Positions are limited to the signed 16-bit range and sizes to the unsigned one, so 70000
  // becomes 65535.
  EXPECT_TRUE(ZnRectangleEqual(ZnRectToShortRect(ZnRectangle32{40000, -40000, 70000, 0}),
                               ZnRectangle{32767, -32768, 65535, 0}));
  // 0.5 * 255 = 127.5 is truncated, not rounded; values outside 0 to 1 are limited to the ends.
  EXPECT_EQ(ZnColorComponentFromFloat(0.5f), 127);
  EXPECT_EQ(ZnColorComponentFromFloat(1.2f), 255);
  EXPECT_EQ(ZnColorComponentFromFloat(-0.1f), 0);
  // Each axis is worked out alone: in x the spans are disjoint and give 0, not a negative width,
  // while in y 5 to 10 still gives 5. An empty overlap can thus have one side that is not 0.
  ZnRectangle32 overlap = ZnRect32Intersect(ZnRectangle32{0, 0, 10, 10}, ZnRectangle32{20, 5, 10, 10});
  EXPECT_EQ(overlap.width, 0);
  EXPECT_EQ(overlap.height, 5);
  ZnColor color = {0, 0, 0, 0};
  ZnPixelToColor(1, 0xFF80FF00, &color);
  // An 8-bit channel is widened by repeating its byte, so 0x80 becomes 0x8080 and 0xFF reaches the
  // full 0xFFFF.
  EXPECT_EQ(color.red, 0x8080);
  EXPECT_EQ(color.green, 0xFFFF);
  // Only the high byte of each 16-bit channel is kept: 0x12, 0x56, 0x9A. In format 2 the alpha
  // byte comes last and is filled with FF.
  EXPECT_EQ(ZnColorToPixel(ZnColor{0x1234, 0x5678, 0x9ABC, 0}, 2), 0x12569AFFu);
  uint8_t red, green, blue, alpha;
  ZnPixelUnpack(3, 0x11223344, &red, &green, &blue, &alpha);
  EXPECT_EQ(blue, 0x11);
  EXPECT_EQ(red, 0x33);
  EXPECT_EQ(ZnPixelPack(9, 1, 2, 3, 4), 0u);
}

TEST(EngineRegionsTest, AUnionMayGoIntoOneOfItsOperands) {
  ZnGRegionRef a = nullptr;
  ZnGRegionRef b = nullptr;
  ASSERT_TRUE(ZnRegionCreate(&a));
  ASSERT_TRUE(ZnRegionCreate(&b));
  ZnRegionSetRect(a, ZnRectangle{0, 0, 10, 10});
  ZnRegionSetRect(b, ZnRectangle{20, 0, 10, 10});
  // The target is also the first operand. Clearing it before reading it would lose the rectangle
  // at 0 and leave one rectangle instead of two.
  ASSERT_TRUE(ZnRegionSetToUnion(a, a, b));
  std::vector<ZnRectangle> rects;
  ZnRegionForEachRect(
      a,
      [](void* context, const ZnRectangle& rect) {
        static_cast<std::vector<ZnRectangle>*>(context)->push_back(rect);
        return true;
      },
      &rects);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[1].x, 20);
  ZnTransformedRegion target = {b, ZnGAffineTransformMakeScale(2.0f, 2.0f)};
  ASSERT_TRUE(ZnRegionAddTransformedRect(target, ZnRectangle{0, 0, 1, 1}));
  EXPECT_FALSE(ZnRegionIsEmpty(b));
  ZnRegionDestroy(a);
  ZnRegionDestroy(b);
}

}  // namespace
