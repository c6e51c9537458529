// The canvas: its sizes and pixels, the state stack with its dirty bits,
// drawing through the graphics context, layers with effects, aligned
// text, and the current canvas.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "canvas_test_support.h"
#include "extension/canvas_drawing.h"
#include "extension/canvas_geometry.h"
#include "extension/canvas_paints.h"
#include "extension/canvas_paths.h"
#include "fixed_test_font.h"
#include "graphics/context.h"
#include "objects/font.h"

namespace {

// Returns null when the size is refused and leaves the error pending, so that the caller can take
// it and check its text.
ZnValueRef NewCanvas(std::initializer_list<double> size) {
  Held list(TestNumberList(size));
  ZnValueRef canvas = nullptr;
  ZnCanvasNewCanvasWithSize(list, &canvas);
  return canvas;
}

ZnValueRef Rect(float x, float y, float width, float height) {
  ZnValueRef rectangle = nullptr;
  ZnCanvasRectangleCreate({x, y, width, height}, &rectangle);
  return rectangle;
}

ZnValueRef Solid(float red, float green, float blue, float alpha = 1) {
  Held color;
  ZnCanvasColorMakeRGBA(red, green, blue, alpha, color.slot());
  ZnValueRef paint = nullptr;
  ZnCanvasSolidPaintMakeWithColor(color, &paint);
  return paint;
}

// Draws with whatever paint, opacity, transform and clip the canvas has at that moment, so callers
// set those first.
void FillRect(ZnValueRef canvas, float x, float y, float width, float height) {
  Held rectangle(Rect(x, y, width, height));
  Held path;
  ZnCanvasPathMakeWithRectangle(rectangle, path.slot());
  ZnCanvasFillPath(path, canvas);
}

// The canvas's pixels as words 0xAARRGGBB, read through its pixel data.
std::vector<uint32_t> Pixels(ZnValueRef canvas) {
  Held data;
  ZnCanvasGetPixelDataOfCanvas(canvas, data.slot());
  std::vector<uint32_t> words;
  // Without data the result is empty. The tests assert the size before they index into it.
  if (data.get() == nullptr) return words;
  auto* d = static_cast<ZnDataRef>(data.get());
  const uint8_t* bytes = ZnDataGetBytePtr(d);
  // Four bytes make a pixel, alpha first, so FF 00 FF 00 becomes 0xFF00FF00. Testing i + 3 against
  // the length drops an incomplete last pixel and, unlike length - 3, cannot wrap below zero on
  // empty data.
  for (uint32_t i = 0; i + 3 < ZnDataGetLength(d); i += 4)
    words.push_back(uint32_t(bytes[i]) << 24 | uint32_t(bytes[i + 1]) << 16 | uint32_t(bytes[i + 2]) << 8 |
                    bytes[i + 3]);
  return words;
}

// The getters for words share one signature, so a test passes the getter itself. They write a
// plain value reference, hence the cast to a string before reading it.
std::string Word(ZnValueRef canvas, void (*getter)(ZnValueRef, ZnValueRef*)) {
  Held word;
  getter(canvas, word.slot());
  return TestNative(static_cast<ZnStringRef>(word.get()));
}

uint32_t Red(uint32_t pixel) { return (pixel >> 16) & 0xFF; }

}  // namespace

TEST(CanvasSizes, NewCanvasesRoundUpTheirSize) {
  struct Row {
    std::initializer_list<double> size;
    uint32_t width;
    uint32_t height;
  };
  // Each side is rounded up by itself: 10.2 becomes 11 and 0.1 becomes 1. A single number serves
  // for both sides, so {4} gives 4 by 4.
  for (const Row& row : {Row{{10.2, 5}, 11, 5}, Row{{4}, 4, 4}, Row{{3, 0.1}, 3, 1}}) {
    Held canvas(NewCanvas(row.size));
    ASSERT_NE(canvas.get(), nullptr) << TestTakeError();
    uint32_t width = 0, height = 0;
    ZnCanvasGetPixelWidthOfCanvas(canvas, &width);
    ZnCanvasGetPixelHeightOfCanvas(canvas, &height);
    EXPECT_EQ(width, row.width);
    EXPECT_EQ(height, row.height);
  }
  // A list of the wrong length fails with the error for scale lists, so the message speaks of a
  // scale although a size was passed. The error's type is checked along with its text.
  Held three(NewCanvas({1, 2, 3}));
  EXPECT_EQ(three.get(), nullptr);
  ZnTypeInfoRef type = nullptr;
  EXPECT_EQ(TestTakeError(&type), "Scale parameter must be a list of 1 or 2 numbers.");
  EXPECT_EQ(type, kZnCanvasScaleListFormatErrorTypeInfo);
  // These lists have a valid length, so they pass the list check and fail later, when the graphics
  // context is made: one for a negative side, the other for a very large one.
  for (std::initializer_list<double> size : {std::initializer_list<double>{-4, 2}, {100000, 1}}) {
    Held refused(NewCanvas(size));
    EXPECT_EQ(refused.get(), nullptr);
    EXPECT_EQ(TestTakeError(), "could not create gcontext");
  }
}

TEST(CanvasSizes, PixelDataIsAlphaFirst) {
  Held canvas(NewCanvas({2, 1}));
  ASSERT_NE(canvas.get(), nullptr);
  Held red(Solid(1, 0, 0));
  ZnCanvasSetPaint(red, canvas);
  FillRect(canvas, 0, 0, 1, 1);
  Held blue(Solid(0, 0, 1));
  ZnCanvasSetPaint(blue, canvas);
  FillRect(canvas, 1, 0, 1, 1);
  Held data;
  ZnCanvasGetPixelDataOfCanvas(canvas, data.slot());
  ASSERT_NE(data.get(), nullptr);
  auto* d = static_cast<ZnDataRef>(data.get());
  // Compares raw bytes, so the order is tested without the Pixels helper. The first four are the
  // red pixel, the last four the blue one. The expected string needs its explicit length of 8
  // because it contains zero bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ZnDataGetBytePtr(d)), ZnDataGetLength(d)),
            std::string("\xFF\xFF\x00\x00\xFF\x00\x00\xFF", 8));
}

TEST(CanvasState, ANewCanvasHasTheBottomState) {
  Held canvas(NewCanvas({4}));
  ASSERT_NE(canvas.get(), nullptr);
  const ZnCanvasPayload* payload = ZnCanvasGetPayload(canvas);
  // Every bit is set at the start, so the first apply brings the context in line with the whole
  // state. The end of this test checks that applying clears them.
  EXPECT_EQ(payload->dirty, kZnCanvasDirtyAll);
  EXPECT_EQ(payload->capacity, 5u);
  EXPECT_EQ(payload->current, 0u);
  Held paint;
  ZnCanvasGetPaint(canvas, paint.slot());
  ASSERT_TRUE(ZnCanvasValueIsOfType(paint, kZnCanvasSolidPaintTypeInfo));
  EXPECT_EQ(ZnCanvasSolidPaintGetColorValue(paint), ZnCanvasOpaqueBlack());
  EXPECT_EQ(Word(canvas, ZnCanvasGetFillRuleAsString), "non zero");
  EXPECT_EQ(Word(canvas, ZnCanvasGetBlendModeAsString), "source over");
  EXPECT_EQ(Word(canvas, ZnCanvasGetImageResizeQualityAsString), "medium");
  EXPECT_EQ(Word(canvas, ZnCanvasGetJoinStyleAsString), "bevel");
  EXPECT_EQ(Word(canvas, ZnCanvasGetCapStyleAsString), "butt");
  // Each variable starts with a value other than the expected one, so a getter that writes nothing
  // makes its check fail.
  bool antialias = false, stippled = true;
  float opacity = 0, width = -1, miter = -1, phase = -1;
  ZnCanvasGetAntialias(canvas, &antialias);
  ZnCanvasGetStippled(canvas, &stippled);
  ZnCanvasGetOpacity(canvas, &opacity);
  ZnCanvasGetStrokeWidth(canvas, &width);
  ZnCanvasGetMiterLimit(canvas, &miter);
  ZnCanvasGetDashPhase(canvas, &phase);
  EXPECT_TRUE(antialias);
  EXPECT_FALSE(stippled);
  EXPECT_EQ(opacity, 1.0f);
  EXPECT_EQ(width, 0.0f);
  EXPECT_EQ(miter, 0.0f);
  EXPECT_EQ(phase, 0.0f);
  Held font, dashes, clip;
  ZnCanvasGetFont(canvas, font.slot());
  ZnCanvasGetDashes(canvas, dashes.slot());
  ZnCanvasGetClipBounds(canvas, clip.slot());
  EXPECT_EQ(font.get(), ZnCanvasDefaultFont());
  EXPECT_EQ(ZnProperListGetLength(dashes), 0u);
  ASSERT_NE(clip.get(), nullptr);
  ZnGRectangle bounds = ZnCanvasRectangleGet(clip);
  EXPECT_EQ(bounds.width, 4.0f);
  EXPECT_EQ(bounds.height, 4.0f);
  ZnCanvasApplyState(canvas);
  EXPECT_EQ(ZnCanvasGetPayload(canvas)->dirty, 0u);
}

// Which setters mark what: unknown words are ignored without an error.
TEST(CanvasState, SettersMarkTheirBits) {
  Held canvas(NewCanvas({4}));
  ASSERT_NE(canvas.get(), nullptr);
  // The pointer is kept for the whole test, so the lambda below reads the dirty word as it stands
  // after each change.
  ZnCanvasPayload* payload = ZnCanvasGetPayload(canvas);
  // Applying first clears the word, so what comes back is only what this one change marked. It
  // also checks that the change left no error pending.
  auto dirty_after = [&](auto change) {
    ZnCanvasApplyState(canvas);
    change();
    EXPECT_FALSE(ZnErrorIsPending());
    return payload->dirty;
  };
  // "evenodd" lacks the space and is not a known fill rule. "Even Odd" and "ROUND" are accepted,
  // which shows that case does not matter.
  Held odd(TestString("evenodd")), even(TestString("Even Odd")), normal(TestString("normal")),
      multiply(TestString("multiply")), round(TestString("ROUND")), high(TestString("high")),
      sideways(TestString("sideways"));
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetFillRuleAsString(odd, canvas); }), 0u);
  EXPECT_EQ(Word(canvas, ZnCanvasGetFillRuleAsString), "non zero");
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetFillRuleAsString(even, canvas); }), kZnCanvasDirtyFillRule);
  EXPECT_EQ(Word(canvas, ZnCanvasGetFillRuleAsString), "even odd");
  // "normal" is another word for "source over", which is already in force. The bit is set all the
  // same, so a setter does not compare the new value with the old one.
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetBlendModeAsString(normal, canvas); }), kZnCanvasDirtyBlendMode);
  EXPECT_EQ(Word(canvas, ZnCanvasGetBlendModeAsString), "source over");
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetBlendModeAsString(multiply, canvas); }), kZnCanvasDirtyBlendMode);
  EXPECT_EQ(Word(canvas, ZnCanvasGetBlendModeAsString), "multiply");
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetJoinStyleAsString(round, canvas); }), kZnCanvasDirtyJoinStyle);
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetJoinStyleAsString(sideways, canvas); }), 0u);
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetCapStyleAsString(round, canvas); }), kZnCanvasDirtyCapStyle);
  EXPECT_EQ(Word(canvas, ZnCanvasGetCapStyleAsString), "round");
  // Stippling is reported through the paint bit, at least while the paint is a solid one; the
  // pattern case further down differs.
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetStippled(true, canvas); }), kZnCanvasDirtyPaint);
  // With a solid paint the resize quality marks nothing.
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetImageResizeQualityAsString(high, canvas); }), 0u);
  EXPECT_EQ(Word(canvas, ZnCanvasGetImageResizeQualityAsString), "high");
  // An opacity above 1 is stored as given: 2.5 reads back as 2.5.
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetOpacity(2.5f, canvas); }), kZnCanvasDirtyOpacity);
  float opacity = 0;
  ZnCanvasGetOpacity(canvas, &opacity);
  EXPECT_EQ(opacity, 2.5f);
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetStrokeWidth(3, canvas); }), kZnCanvasDirtyStrokeWidth);
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetAntialias(false, canvas); }), kZnCanvasDirtyAntialias);
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetMiterLimit(4, canvas); }), kZnCanvasDirtyMiterLimit);
  // The phase shares its bit with the dash list, so a change to either one marks both for the
  // context.
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetDashPhase(1, canvas); }), kZnCanvasDirtyDashes);
  Held font;
  // The string serves only as a font name here. Setting a font marks no bit.
  ZnCanvasFontMake(odd, font.slot());
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetFont(font, canvas); }), 0u);

  Held dashes(TestNumberList({2, 1}));
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetDashes(dashes, canvas); }), kZnCanvasDirtyDashes);
  Held two(TestNumberList({2}));
  // The first element is itself a list and the second a string, so neither is a number. The list
  // is ignored without an error and the earlier dashes stay, as the same value.
  Held mixed(TestList({two.get(), odd.get()}));
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetDashes(mixed, canvas); }), 0u);
  Held kept;
  ZnCanvasGetDashes(canvas, kept.slot());
  EXPECT_EQ(kept.get(), dashes.get());

  // With a pattern, the resize quality and transforms mark the paint.
  Held pixels;
  // One opaque black pixel, alpha first. The slot is typed for plain values, so it is cast to take
  // a data reference.
  ZnDataCreateWithBytes("\xFF\x00\x00\x00", 4, reinterpret_cast<ZnDataRef*>(pixels.slot()));
  Held image, pattern;
  ZnCanvasImageMakeWithPixels(1, 1, pixels, image.slot());
  ZnCanvasPatternMakeWithImage(image, pattern.slot());
  ZnCanvasSetPaint(pattern, canvas);
  // Here even an unknown word sets the paint bit, so with a pattern the mark does not depend on
  // the word being accepted.
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetImageResizeQualityAsString(sideways, canvas); }), kZnCanvasDirtyPaint);
  // Stippling marked the paint when it was solid; with a pattern it marks nothing.
  EXPECT_EQ(dirty_after([&] { ZnCanvasSetStippled(false, canvas); }), 0u);
  EXPECT_EQ(dirty_after([&] { ZnCanvasRotate(canvas, 10); }), kZnCanvasDirtyPaint);
}

TEST(CanvasState, RestoreBringsBackTheEarlierPaint) {
  Held canvas(NewCanvas({3, 1}));
  ASSERT_NE(canvas.get(), nullptr);
  Held white(Solid(1, 1, 1));
  ZnCanvasSetPaint(white, canvas);
  FillRect(canvas, 0, 0, 3, 1);
  // Saving moves up one level, so the red paint set next belongs to level 1 and the white one
  // stays behind in level 0.
  ZnCanvasSaveState(canvas);
  EXPECT_EQ(ZnCanvasGetPayload(canvas)->current, 1u);
  Held red(Solid(1, 0, 0));
  ZnCanvasSetPaint(red, canvas);
  FillRect(canvas, 0, 0, 1, 1);
  ZnCanvasRestoreState(canvas);
  EXPECT_EQ(ZnCanvasGetPayload(canvas)->current, 0u);
  // Restoring marks everything, because the context was last set up for the level just left.
  // Without these bits the next fill could still come out red.
  EXPECT_EQ(ZnCanvasGetPayload(canvas)->dirty, kZnCanvasDirtyAll);
  // No paint is set before this fill. The pixel is white already, so a leftover red paint would
  // show.
  FillRect(canvas, 2, 0, 1, 1);
  std::vector<uint32_t> pixels = Pixels(canvas);
  ASSERT_EQ(pixels.size(), 3u);
  EXPECT_EQ(pixels[0], 0xFFFF0000u);
  EXPECT_EQ(pixels[1], 0xFFFFFFFFu);
  EXPECT_EQ(pixels[2], 0xFFFFFFFFu);
}

TEST(CanvasState, UnbalancedRestoresAndEndsDoNothing) {
  Held canvas(NewCanvas({2}));
  ASSERT_NE(canvas.get(), nullptr);
  // Clears the bits first. A restore that really took place would set them all, so a word of 0 at
  // the end shows that nothing was popped.
  ZnCanvasApplyState(canvas);
  ZnCanvasRestoreState(canvas);
  ZnCanvasEndLayer(canvas);
  EXPECT_FALSE(ZnErrorIsPending());
  EXPECT_EQ(ZnCanvasGetPayload(canvas)->current, 0u);
  EXPECT_EQ(ZnCanvasGetPayload(canvas)->dirty, 0u);
  EXPECT_TRUE(ZnGContextIsValid(ZnCanvasGetPayload(canvas)->context));
}

TEST(CanvasState, TheStackGrowsPastItsFirstCapacity) {
  Held canvas(NewCanvas({2}));
  ASSERT_NE(canvas.get(), nullptr);
  // A new canvas has room for five levels, and eight saves need nine, so the stack has to grow on
  // the way. Each level gets its own stroke width, so that lost or mixed-up levels would show.
  for (int i = 0; i < 8; ++i) {
    ZnCanvasSetStrokeWidth(float(i), canvas);
    ZnCanvasSaveState(canvas);
  }
  EXPECT_EQ(ZnCanvasGetPayload(canvas)->current, 8u);
  // Only a lower bound is checked, which leaves the growth step free to change.
  EXPECT_GE(ZnCanvasGetPayload(canvas)->capacity, 9u);
  // The last save left level 8 current, so the first restore returns to level 7 with width 7, and
  // the last one to level 0 with width 0.
  for (int i = 7; i >= 0; --i) {
    ZnCanvasRestoreState(canvas);
    float width = -1;
    ZnCanvasGetStrokeWidth(canvas, &width);
    EXPECT_EQ(width, float(i));
  }
  ZnCanvasSaveState(canvas);
  ZnCanvasSaveState(canvas);
  // The canvas goes with its stacked states still held.
}

TEST(CanvasDrawing, OpacityCompositesTheFillAsOneUnit) {
  Held canvas(NewCanvas({2, 1}));
  ASSERT_NE(canvas.get(), nullptr);
  Held black(Solid(0, 0, 0));
  ZnCanvasSetPaint(black, canvas);
  FillRect(canvas, 0, 0, 2, 1);
  Held red(Solid(1, 0, 0));
  ZnCanvasSetPaint(red, canvas);
  FillRect(canvas, 1, 0, 1, 1);
  // Opacity counts only for what is drawn afterwards, so the right pixel keeps its full red.
  ZnCanvasSetOpacity(0.5f, canvas);
  FillRect(canvas, 0, 0, 1, 1);
  std::vector<uint32_t> pixels = Pixels(canvas);
  ASSERT_EQ(pixels.size(), 2u);
  // Half of red 255 over black is 127.5. The tolerance of 1 accepts both 127 and 128.
  EXPECT_NEAR(double(Red(pixels[0])), 127.5, 1.0);
  EXPECT_EQ(pixels[1], 0xFFFF0000u);
}

TEST(CanvasDrawing, TransformsMoveWhatIsDrawn) {
  Held canvas(NewCanvas({4, 1}));
  ASSERT_NE(canvas.get(), nullptr);
  Held white(Solid(1, 1, 1));
  ZnCanvasSetPaint(white, canvas);
  Held by(TestNumberList({2, 0}));
  // With the origin moved by 2, the fill at 0 lands on pixel 2.
  ZnCanvasTranslateWithList(canvas, by);
  FillRect(canvas, 0, 0, 1, 1);
  // Transforms add up, so moving by -2 cancels the earlier move before the scale is set.
  ZnCanvasTranslate(canvas, -2, 0);
  Held twice(TestNumberList({2}));
  // One factor counts for both axes. The rectangle at x 1.5, 0.5 wide and 0.5 high, becomes x 3, 1
  // wide and 1 high, which is exactly pixel 3.
  ZnCanvasScaleWithList(canvas, twice);
  FillRect(canvas, 1.5f, 0, 0.5f, 0.5f);
  std::vector<uint32_t> pixels = Pixels(canvas);
  ASSERT_EQ(pixels.size(), 4u);
  EXPECT_NE(pixels[0], 0xFFFFFFFFu);
  EXPECT_NE(pixels[1], 0xFFFFFFFFu);
  EXPECT_EQ(pixels[2], 0xFFFFFFFFu);
  EXPECT_EQ(pixels[3], 0xFFFFFFFFu);
}

TEST(CanvasDrawing, PathBuildingAndStroking) {
  Held canvas(NewCanvas({5}));
  ASSERT_NE(canvas.get(), nullptr);
  Held white(Solid(1, 1, 1));
  ZnCanvasSetPaint(white, canvas);
  Held a, b, c;
  ZnCanvasPointMake(0, 0, a.slot());
  ZnCanvasPointMake(5, 0, b.slot());
  ZnCanvasPointMake(5, 5, c.slot());
  // These calls build up a path held by the canvas itself, and the fill draws it. The triangle
  // covers the upper right half, since y grows downwards.
  ZnCanvasMoveTo(a, canvas);
  ZnCanvasLineTo(b, canvas);
  ZnCanvasLineTo(c, canvas);
  ZnCanvasClosePath(canvas);
  ZnCanvasFill(canvas);
  std::vector<uint32_t> pixels = Pixels(canvas);
  ASSERT_EQ(pixels.size(), 25u);
  // Pixels lie row by row, so the index is column + 5 * row: this one is column 4 in row 1, the
  // next column 0 in row 4.
  EXPECT_EQ(pixels[4 + 5 * 1], 0xFFFFFFFFu);  // inside, upper right
  EXPECT_NE(pixels[0 + 5 * 4], 0xFFFFFFFFu);  // outside, lower left

  Held red(Solid(1, 0, 0));
  ZnCanvasSetPaint(red, canvas);
  ZnCanvasSetStrokeWidth(2, canvas);
  Held line;
  Held from, to;
  ZnCanvasPointMake(0, 4, from.slot());
  ZnCanvasPointMake(5, 4, to.slot());
  ZnCanvasPathMakeWithLine(from, to, line.slot());
  // The line lies at y 4 and is 2 wide, so it reaches from y 3 to 5 and covers rows 3 and 4
  // entirely. That is why both pixels are pure red.
  ZnCanvasStrokePath(line, canvas);
  pixels = Pixels(canvas);
  EXPECT_EQ(pixels[2 + 5 * 4], 0xFFFF0000u);
  EXPECT_EQ(pixels[2 + 5 * 3], 0xFFFF0000u);
}

TEST(CanvasDrawing, ClipsLimitDrawing) {
  Held canvas(NewCanvas({4, 1}));
  ASSERT_NE(canvas.get(), nullptr);
  Held white(Solid(1, 1, 1));
  ZnCanvasSetPaint(white, canvas);
  Held clip(Rect(0, 0, 2, 1));
  ZnCanvasClipToRect(clip, canvas);
  Held bounds;
  ZnCanvasGetClipBounds(canvas, bounds.slot());
  EXPECT_EQ(ZnCanvasRectangleGet(bounds).width, 2.0f);
  // The fill is as wide as the canvas, but only the clip's two columns take paint. Pixel 1 is the
  // last one inside and pixel 2 the first one outside.
  FillRect(canvas, 0, 0, 4, 1);
  std::vector<uint32_t> pixels = Pixels(canvas);
  ASSERT_EQ(pixels.size(), 4u);
  EXPECT_EQ(pixels[1], 0xFFFFFFFFu);
  EXPECT_NE(pixels[2], 0xFFFFFFFFu);
}

TEST(CanvasDrawing, ImagesAreDrawnIntoTheirDestination) {
  Held canvas(NewCanvas({3, 1}));
  ASSERT_NE(canvas.get(), nullptr);
  Held pixels;
  // Two pixels, alpha first: green, then blue.
  ZnDataCreateWithBytes("\xFF\x00\xFF\x00\xFF\x00\x00\xFF", 8, reinterpret_cast<ZnDataRef*>(pixels.slot()));
  Held image;
  ZnCanvasImageMakeWithPixels(2, 1, pixels, image.slot());
  ASSERT_NE(image.get(), nullptr);
  Held whole(Rect(0, 0, 2, 1));
  ZnCanvasDrawImage(image, whole, canvas);
  // The source rectangle picks the second pixel of the image, so blue appears again in column 2,
  // next to the copy drawn by the whole image.
  Held source(Rect(1, 0, 1, 1)), last(Rect(2, 0, 1, 1));
  ZnCanvasDrawRectOfImage(source, image, last, canvas);
  std::vector<uint32_t> got = Pixels(canvas);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], 0xFF00FF00u);
  EXPECT_EQ(got[1], 0xFF0000FFu);
  EXPECT_EQ(got[2], 0xFF0000FFu);
}

TEST(CanvasDrawing, LayersWithEffectsComposite) {
  Held canvas(NewCanvas({4}));
  ASSERT_NE(canvas.get(), nullptr);
  Held overlay, green;
  ZnCanvasEffectMake(0, overlay.slot());
  ZnCanvasColorMakeRGBA(0, 1, 0, 1, green.slot());
  ZnCanvasEffectSetColor(green, overlay.slot());
  Held white(Solid(1, 1, 1));
  ZnCanvasSetPaint(white, canvas);
  // A layer takes a level on the state stack just as a save does, and ending it gives the level
  // back.
  ZnCanvasBeginLayerWithEffect(overlay, canvas);
  EXPECT_EQ(ZnCanvasGetPayload(canvas)->current, 1u);
  FillRect(canvas, 0, 0, 2, 2);
  ZnCanvasEndLayer(canvas);
  EXPECT_EQ(ZnCanvasGetPayload(canvas)->current, 0u);
  std::vector<uint32_t> pixels = Pixels(canvas);
  ASSERT_EQ(pixels.size(), 16u);
  // The fill was white, yet the pixel is green: the effect's colour covers what the layer drew.
  // The far corner, where the layer drew nothing, does not turn green.
  EXPECT_EQ(pixels[0], 0xFF00FF00u);
  EXPECT_NE(pixels[3 + 4 * 3], 0xFF00FF00u);

  // The opacity in force when the layer begins applies to the layer as a whole. Inside, it is set
  // back to 1 so that the fill itself is opaque. Halving once gives 255 * 0.5 = 127.5; halving
  // twice would give about 64.
  ZnCanvasSetOpacity(0.5f, canvas);
  ZnCanvasBeginLayer(canvas);
  ZnCanvasSetOpacity(1, canvas);
  FillRect(canvas, 3, 3, 1, 1);
  ZnCanvasEndLayer(canvas);
  pixels = Pixels(canvas);
  EXPECT_NEAR(double(Red(pixels[15])), 127.5, 1.0);
}

TEST(CanvasDrawing, AlignmentWords) {
  struct Row {
    int32_t horizontal, vertical, alignment;
  };
  // The rows fit (horizontal + 1) + 4 * (vertical + 1): 0 and 0 give 1 + 4 = 5, 1 and 1 give 2 + 8
  // = 10, and 1 and -1 give 2 + 0 = 2.
  for (const Row& row : {Row{-1, -1, 0}, Row{0, 0, 5}, Row{1, 1, 10}, Row{1, -1, 2}}) {
    int32_t alignment = -1;
    ZnCanvasAlignmentEvaluate(row.horizontal, row.vertical, &alignment);
    EXPECT_EQ(alignment, row.alignment);
  }
}

namespace {

// A font platform that measures 8 a code unit and records where text is
// drawn.
std::vector<std::pair<float, float>> g_drawn;

// Returns null when memory runs out, as the non-throwing new does not raise an exception. The font
// is released by RecordingDelete, the matching delete.
ZnPlatformFont* RecordingCreate(ZnNameRef, uint16_t* x_size, uint16_t, bool) {
  auto* font = new (std::nothrow) ZnPlatformFont;
  if (font != nullptr) *font = {font, *x_size, 0, 10, 3, 2, 8};
  return font;
}
void RecordingDelete(ZnPlatformFont* font) { delete font; }
float RecordingMeasure(ZnGContextRef, const ZnChar*, uint32_t byte_length, const ZnDrawFontRecord&,
                       const ZnGAffineTransform&) {
  // The length comes in bytes and a code unit has two, so "abcde" is 10 bytes, five units and 40
  // wide.
  return float(byte_length / 2) * 8;
}
// Reports that there are no bounds and leaves the rectangle unwritten.
bool RecordingBounds(ZnGContextRef, const ZnChar*, uint32_t, const ZnDrawFontRecord&, const ZnGAffineTransform&,
                     ZnGRectangle*) {
  return false;
}
void RecordingDraw(ZnGContextRef, const ZnChar*, uint32_t, float x, float y, const ZnDrawFontRecord&, bool) {
  g_drawn.emplace_back(x, y);
}
ZnGAffineTransform Identity(ZnGContextRef) { return {1, 0, 0, 1, 0, 0}; }
// The functions are matched to the platform's fields by position, so their order here must follow
// the struct's.
const ZnFontPlatform kRecording = {RecordingCreate, RecordingDelete, RecordingMeasure,
                                   RecordingBounds, RecordingDraw,   Identity};

}  // namespace

// A text 40 wide (five units) in {0, 0, 101, 20}, ascent 10, descent 3.
TEST(CanvasDrawing, AlignedTextIsPlacedByItsAlignment) {
  // The platform has to be in place before the font is made and measured, so that the fixed
  // numbers above apply.
  ZnFontSetPlatform(&kRecording);
  Held canvas(NewCanvas({8}));
  Held name(TestString("Recorded"));
  Held font;
  ZnCanvasFontMake(name, font.slot());
  ASSERT_NE(canvas.get(), nullptr);
  ZnCanvasSetFont(font, canvas);
  Held text(TestString("abcde"));
  Held rectangle(Rect(0, 0, 101, 20));
  struct Row {
    int32_t horizontal, vertical;
    float x, y;
  };
  // Centred, x is (101 - 40) / 2 = 30.5 and y is (20 - 13) / 2 + 10 = 13.5, both rounded down. At
  // the top left the baseline lies one ascent down, at 10. At the bottom right x is 101 - 40 = 61
  // and y is 20 - 3 = 17.
  for (const Row& row : {Row{0, 0, 30, 13}, Row{-1, -1, 0, 10}, Row{1, 1, 61, 17}}) {
    g_drawn.clear();
    int32_t alignment = 0;
    ZnCanvasAlignmentEvaluate(row.horizontal, row.vertical, &alignment);
    ZnCanvasFillTextAligned(text, alignment, rectangle, canvas);
    ASSERT_EQ(g_drawn.size(), 1u);
    EXPECT_EQ(g_drawn[0].first, row.x);
    EXPECT_EQ(g_drawn[0].second, row.y);
  }
  g_drawn.clear();
  // 3 is a fourth horizontal value and 12 a fourth vertical one, and neither stands for a
  // placement. Such words draw nothing.
  ZnCanvasFillTextAligned(text, 3, rectangle, canvas);
  ZnCanvasFillTextAligned(text, 12, rectangle, canvas);
  EXPECT_TRUE(g_drawn.empty());
  Held at;
  ZnCanvasPointMake(4, 9, at.slot());
  // Without alignment the text goes exactly to the point given; no ascent is added to y.
  ZnCanvasFillText(text, at, canvas);
  ASSERT_EQ(g_drawn.size(), 1u);
  EXPECT_EQ(g_drawn[0].first, 4.0f);
  EXPECT_EQ(g_drawn[0].second, 9.0f);
  // The platform is set for the whole process, so the usual test font is put back for the tests
  // that follow.
  ZnFontSetPlatform(fixture::FixedTestFont());
}

TEST(CanvasCurrent, ThisCanvasNeedsACurrentOne) {
  Held none;
  ZnCanvasThisCanvas(none.slot());
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(TestTakeError(), "no current canvas");
  // Assigning null with no current canvas does nothing and raises no error.
  ZnCanvasPretendToAssignToThisCanvas(nullptr);
  EXPECT_FALSE(ZnErrorIsPending());
}

// Nested paint handlers stack the current canvas.
TEST(CanvasCurrent, PushesAndPopsNest) {
  ZnGContextRef outer_context = nullptr, inner_context = nullptr;
  ASSERT_TRUE(ZnGContextCreate(2, 2, true, &outer_context));
  ASSERT_TRUE(ZnGContextCreate(3, 3, true, &inner_context));
  ZnValueRef before_outer = nullptr;
  // The push hands back the canvas that was current before, null at the outermost level. The
  // caller keeps it and passes it to the matching pop, so the nesting lives in the callers'
  // variables.
  ZnCanvasPushCurrent(outer_context, &before_outer);
  EXPECT_EQ(before_outer, nullptr);
  Held outer;
  ZnCanvasThisCanvas(outer.slot());
  ASSERT_NE(outer.get(), nullptr);
  // The current canvas draws on the context that was pushed, not on one of its own.
  EXPECT_EQ(ZnCanvasGetPayload(outer)->context, outer_context);

  ZnValueRef before_inner = nullptr;
  ZnCanvasPushCurrent(inner_context, &before_inner);
  EXPECT_EQ(before_inner, outer.get());
  Held inner;
  ZnCanvasThisCanvas(inner.slot());
  ASSERT_NE(inner.get(), nullptr);
  EXPECT_EQ(ZnCanvasGetPayload(inner)->context, inner_context);
  // Pops run in the reverse order of the pushes, each with the value its own push returned; this
  // one makes the outer canvas current again.
  ZnCanvasPopCurrent(before_inner);

  Held again;
  ZnCanvasThisCanvas(again.slot());
  // The address is compared, so the outer canvas must be the same value as before and not a new
  // one around the same context.
  EXPECT_EQ(again.get(), outer.get());
  // The saved value is null here, so afterwards there is no current canvas and asking for one
  // fails again.
  ZnCanvasPopCurrent(before_outer);
  Held gone;
  ZnCanvasThisCanvas(gone.slot());
  EXPECT_EQ(gone.get(), nullptr);
  EXPECT_EQ(TestTakeError(), "no current canvas");
  // The test created both contexts, so it gives up its references itself, once neither is current.
  ZnGContextRelease(outer_context);
  ZnGContextRelease(inner_context);
}
