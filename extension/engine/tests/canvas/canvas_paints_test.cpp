// Colours, solid paints, patterns, gradient stops and gradients of the
// canvas module, and paints applied to a graphics context.
#include <gtest/gtest.h>

#include "canvas_test_support.h"
#include "extension/canvas_geometry.h"
#include "extension/canvas_paints.h"
#include "graphics/context.h"
#include "images/image_rep.h"

namespace {

// A context over pixels of the test's own.
struct TestContext {
  // The raster points into the vector, at four bytes a pixel and width × 4 bytes a row. The vector
  // must not be resized while the context lives, or the context would draw into freed memory.
  explicit TestContext(uint32_t width, uint32_t height) : pixels(width * height, 0) {
    ZnGRaster raster = {kZnGRasterFormatARGB, width, height, width * 4, pixels.data()};
    // A constructor cannot use ASSERT, so failure is kept as a null context, which the tests check
    // before they draw.
    if (!ZnGContextCreateWithRaster(raster, &context)) context = nullptr;
  }
  // The destructor body runs before the members are destroyed, so the context is released while
  // its pixels still exist.
  ~TestContext() { ZnGContextRelease(context); }
  // Drawing goes straight into this storage, so a test reads the result here after a fill without
  // copying anything out.
  std::vector<uint32_t> pixels;
  ZnGContextRef context = nullptr;
};

// The caller owns the returned stop. The offset is not limited to 0..1 here, which lets tests
// build stops that a gradient must refuse.
ZnValueRef Stop(float offset) {
  ZnValueRef stop = nullptr;
  ZnCanvasGradientStopMake(offset, ZnCanvasOpaqueBlack(), &stop);
  return stop;
}

// The offsets come out in the order in which the ramp stores them, so the tests can check sorting
// as well as content. The ramp is borrowed from the gradient and is not released.
std::vector<float> Offsets(ZnValueRef gradient) {
  std::vector<float> offsets;
  ZnValueRef ramp = ZnCanvasGradientGet(gradient).ramp;
  for (uint32_t i = 0; i < ZnProperListGetLength(ramp); ++i)
    offsets.push_back(ZnCanvasGradientStopGetOffsetValue(ZnProperListFetchElementAtIndex(ramp, i)));
  return offsets;
}

// Takes at most eight offsets, the size of the array below. The result is null when the ramp is
// refused, and the error is left for the caller to take, which the rule tests rely on.
ZnValueRef Gradient(std::initializer_list<float> offsets) {
  // These own the stops until the function returns, while the vector below holds bare pointers to
  // them. The list has to be created before the stops go out of scope.
  Held stops[8];
  std::vector<ZnValueRef> values;
  uint32_t i = 0;
  for (float offset : offsets) {
    *stops[i].slot() = Stop(offset);
    values.push_back(stops[i++].get());
  }
  ZnValueRef list = nullptr;
  ZnProperListCreate(values.data(), static_cast<uint32_t>(values.size()), &list);
  ZnValueRef gradient = nullptr;
  ZnCanvasGradientMakeWithRamp(0, list, &gradient);
  // The local reference to the list is dropped here, also when the gradient was refused. A
  // gradient that was made keeps its ramp alive itself.
  ZnValueRelease(list);
  return gradient;
}

}  // namespace

TEST(CanvasColors, MakeAndRead) {
  Held color;
  ZnCanvasColorMakeRGBA(1, 0.5, 0, 1, color.slot());
  // The -1 is none of the expected components, and neighbouring components differ, so a getter
  // that leaves the variable alone is noticed.
  float value = -1;
  ZnCanvasColorGetRed(color, &value);
  EXPECT_EQ(value, 1.0f);
  ZnCanvasColorGetGreen(color, &value);
  EXPECT_EQ(value, 0.5f);
  ZnCanvasColorGetBlue(color, &value);
  EXPECT_EQ(value, 0.0f);
  ZnCanvasColorGetAlpha(color, &value);
  EXPECT_EQ(value, 1.0f);
  Held native;
  ZnCanvasColorCreateRGBA(1, 0.5, 0, 1, native.slot());
  // Both makers give the same value for the same components, so the comparison is by pointer.
  EXPECT_EQ(native.get(), color.get());
}

TEST(CanvasColors, SettersKeepComponentsOutsideTheRange) {
  Held color;
  ZnCanvasColorMakeRGBA(0, 0, 0, 1, color.slot());
  ZnValueRef before = color.get();
  // Red is 0 already, so the setter leaves the value in the slot as it is.
  ZnCanvasColorSetRed(0, color.slot());
  EXPECT_EQ(color.get(), before);
  // The next three values lie outside 0..1 and are stored as given. Clamping happens on the way to
  // bytes, so a colour can pass through several setters without losing them.
  ZnCanvasColorSetRed(1.5, color.slot());
  ZnCanvasColorSetGreen(-0.5, color.slot());
  ZnCanvasColorSetBlue(2, color.slot());
  ZnCanvasColorSetAlpha(0.25, color.slot());
  ZnCanvasColor c = ZnCanvasColorGet(color);
  EXPECT_EQ(c.red, 1.5f);
  EXPECT_EQ(c.green, -0.5f);
  EXPECT_EQ(c.blue, 2.0f);
  EXPECT_EQ(c.alpha, 0.25f);
}

TEST(CanvasColors, ComponentsBecomeBytesClamped) {
  EXPECT_EQ(ZnCanvasColorComponentToByte(1.2f), 255);
  EXPECT_EQ(ZnCanvasColorComponentToByte(-0.3f), 0);
  // 0.5 × 255 is 127.5, and the fraction is cut off rather than rounded up, so the byte is 127.
  EXPECT_EQ(ZnCanvasColorComponentToByte(0.5f), 127);
  EXPECT_EQ(ZnCanvasColorComponentToByte(1.0f), 255);
  Held color;
  ZnCanvasColorMakeRGBA(1.2f, -0.3f, 0.5f, 1, color.slot());
  // Alpha takes the highest byte, followed by red, green and blue: 1 gives FF, 1.2 is clamped to
  // FF, -0.3 to 00, and 0.5 gives 7F.
  EXPECT_EQ(ZnCanvasColorPack(color), 0xFFFF007Fu);
}

TEST(CanvasSolidPaints, MakeGetSet) {
  Held paint, red, color;
  ZnCanvasSolidPaintMakeWithColor(ZnCanvasOpaqueBlack(), paint.slot());
  // This getter hands out a reference that the Held has to release, while
  // ZnCanvasSolidPaintGetColorValue further down returns a borrowed one that is merely compared.
  ZnCanvasSolidPaintGetColor(paint, color.slot());
  EXPECT_EQ(color.get(), ZnCanvasOpaqueBlack());
  ZnCanvasColorMakeRGBA(1, 0, 0, 1, red.slot());
  ZnCanvasSolidPaintSetColor(red, paint.slot());
  EXPECT_EQ(ZnCanvasSolidPaintGetColorValue(paint), red.get());
  EXPECT_TRUE(ZnCanvasValueIsPaint(paint));
}

// Gives every pattern test a fresh image of its own. A failed assertion in SetUp keeps the test
// body from running, so the tests can use the image without checking it.
class CanvasPatterns : public ::testing::Test {
 protected:
  void SetUp() override {
    ZnValueRef pixels = nullptr;
    // Four pixels of four bytes, alpha first, in one single colour. Whichever pixel of the image a
    // pattern picks, the drawn colour is the same.
    const uint8_t bytes[4 * 4] = {0xFF, 0x10, 0x20, 0x30, 0xFF, 0x10, 0x20, 0x30,
                                  0xFF, 0x10, 0x20, 0x30, 0xFF, 0x10, 0x20, 0x30};
    ASSERT_TRUE(ZnDataCreateWithBytes(bytes, sizeof bytes, &pixels));
    ZnImageRep* rep = nullptr;
    ASSERT_TRUE(ZnImageRepCreateWithPixels(pixels, 2, 2, kZnImagePixelsARGB, false, &rep));
    // The rep has been made, so this reference to the data is no longer needed. The rep is
    // released in the same way once the image holds it.
    ZnValueRelease(pixels);
    ASSERT_TRUE(ZnCanvasImageCreate(rep, image_.slot()));
    ZnImageRepRelease(rep);
  }
  Held image_;
};

TEST_F(CanvasPatterns, MakersAndTransforms) {
  Held plain, scaled, rotated, translated;
  ZnCanvasPatternMakeWithImage(image_, plain.slot());
  // A pattern made without a transform carries the shared identity itself, not a copy with equal
  // numbers.
  EXPECT_EQ(ZnCanvasPatternGetTransformValue(plain), ZnCanvasIdentityTransform());
  ZnCanvasPatternMakeWithScaledImage(image_, 2, 3, scaled.slot());
  ZnCanvasPatternMakeWithRotatedImage(image_, 90, rotated.slot());
  ZnCanvasPatternMakeWithTranslatedImage(image_, 4, 5, translated.slot());
  EXPECT_TRUE(ZnGAffineTransformIsEqual(ZnCanvasTransformGet(ZnCanvasPatternGetTransformValue(scaled)),
                                        {2, 0, 0, 3, 0, 0}));
  EXPECT_TRUE(ZnGAffineTransformIsEqual(ZnCanvasTransformGet(ZnCanvasPatternGetTransformValue(translated)),
                                        {1, 0, 0, 1, 4, 5}));
  Held list(TestNumberList({2, 3}));
  Held scaled_list;
  ZnCanvasPatternMakeWithImageScaledWithList(image_, list, scaled_list.slot());
  // The list form and the number form lead to one shared pattern, which holds if image and
  // transform are the same in both.
  EXPECT_EQ(scaled_list.get(), scaled.get());
  Held translated_list;
  Held offsets(TestNumberList({4, 5}));
  ZnCanvasPatternMakeWithImageTranslatedWithList(image_, offsets, translated_list.slot());
  EXPECT_EQ(translated_list.get(), translated.get());
  Held native;
  // The native transform is spelled out as a matrix and still has to arrive at the same pattern as
  // scaling by 2 and 3.
  ZnCanvasPatternMakeWithTransformedImage(image_, ZnGAffineTransform{2, 0, 0, 3, 0, 0}, native.slot());
  EXPECT_EQ(native.get(), scaled.get());

  // Altering applies the argument first: scale, then translate.
  Held pattern(ZnValueRetain(plain));
  ZnCanvasPatternTranslate(pattern.slot(), 1, 0);
  // The scale acts on a point before the earlier translation, so the offset stays 1. Scaling first
  // and translating afterwards would give an offset of 2.
  ZnCanvasPatternScale(pattern.slot(), 2, 2);
  EXPECT_TRUE(ZnGAffineTransformIsEqual(ZnCanvasTransformGet(ZnCanvasPatternGetTransformValue(pattern)),
                                        {2, 0, 0, 2, 1, 0}));
  ZnCanvasPatternSetTransform(ZnCanvasIdentityTransform(), pattern.slot());
  // With the identity back in place the pattern equals the plain one again, and the slot holds
  // that same value.
  EXPECT_EQ(pattern.get(), plain.get());
  Held image;
  ZnCanvasPatternGetImage(pattern, image.slot());
  EXPECT_EQ(image.get(), image_.get());
}

TEST_F(CanvasPatterns, PatternReachesTheContext) {
  // The context is 4 by 4 and the image 2 by 2, so the pattern has to reach beyond one copy of the
  // image to fill it.
  TestContext test(4, 4);
  ZnGContextRef context = test.context;
  ASSERT_NE(context, nullptr);
  Held pattern;
  ZnCanvasPatternMakeWithImage(image_, pattern.slot());
  ZnCanvasState state = {};
  state.image_resize_quality = 2;
  // The paint has to be applied before the fill, which then uses it for the rectangle added in
  // between.
  ZnCanvasApplyPaint(context, state, pattern);
  ZnGContextAddRectangle(context, {0, 0, 4, 4});
  ZnGContextFill(context);
  const uint32_t* pixels = test.pixels.data();
  EXPECT_EQ(pixels[0], 0xFF102030u);
  // Pixel 15 is the last one, column 3 of row 3, and lies outside the first copy of the image.
  EXPECT_EQ(pixels[15], 0xFF102030u);
}

TEST(CanvasPaintApply, SolidColourAndGradient) {
  TestContext test(2, 1);
  ZnGContextRef context = test.context;
  ASSERT_NE(context, nullptr);
  Held red, paint;
  ZnCanvasColorMakeRGBA(1.5, 0, -1, 1, red.slot());
  ZnCanvasSolidPaintMakeWithColor(red, paint.slot());
  ZnCanvasState state = {};
  ZnCanvasApplyPaint(context, state, paint);
  ZnGContextAddRectangle(context, {0, 0, 2, 1});
  ZnGContextFill(context);
  // The pointer stays good for both halves of the test, as the vector behind it is never resized.
  const uint32_t* pixels = test.pixels.data();
  // Components outside 0..1 are clamped only as they are drawn.
  EXPECT_EQ(pixels[0], 0xFFFF0000u);
  Held gradient;
  Held white, stop_white;
  ZnCanvasColorMakeRGBA(1, 1, 1, 1, white.slot());
  ZnCanvasGradientStopMake(0, white, stop_white.slot());
  // A ramp with one stop is enough: its colour fills the whole area, on both sides of the offset.
  Held ramp(TestList({stop_white.get()}));
  ZnCanvasGradientMakeWithRamp(0, ramp, gradient.slot());
  // The gradient has to replace the solid paint from before, so pixel 1 turns from red to white.
  ZnCanvasApplyPaint(context, state, gradient);
  ZnGContextAddRectangle(context, {0, 0, 2, 1});
  ZnGContextFill(context);
  EXPECT_EQ(pixels[1], 0xFFFFFFFFu);
}

TEST(CanvasGradientStops, MakeGetSet) {
  Held stop, color;
  // A stop accepts an offset of 1.5. The limit of 0..1 is applied when the stop goes into a
  // gradient.
  ZnCanvasGradientStopMake(1.5, ZnCanvasOpaqueBlack(), stop.slot());
  float offset = 0;
  ZnCanvasGradientStopGetOffset(stop, &offset);
  EXPECT_EQ(offset, 1.5f);
  ZnCanvasGradientStopSetOffset(0.25, stop.slot());
  ZnCanvasGradientStopGetOffset(stop, &offset);
  EXPECT_EQ(offset, 0.25f);
  ZnCanvasGradientStopGetColor(stop, color.slot());
  EXPECT_EQ(color.get(), ZnCanvasOpaqueBlack());
  Held red;
  ZnCanvasColorMakeRGBA(1, 0, 0, 1, red.slot());
  // Changing the colour replaces the stop in the slot, and the new stop refers to the very colour
  // value that was passed in.
  ZnCanvasGradientStopSetColor(red, stop.slot());
  EXPECT_EQ(ZnCanvasGradientStopGetColorValue(stop), red.get());
}

TEST(CanvasGradients, RampRules) {
  Held empty(TestList({}));
  Held none;
  // Making a gradient needs at least one stop, so an empty ramp leaves the slot null.
  ZnCanvasGradientMakeWithRamp(0, empty, none.slot());
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(TestTakeError(), "Gradient ramps must have at least one stop.");

  // Equal offsets next to each other are allowed, which makes a hard change of colour possible.
  // The order rule refuses a step down and not a repeat.
  Held equal_offsets(Gradient({0, 0.5, 0.5, 1}));
  ASSERT_NE(equal_offsets.get(), nullptr);
  EXPECT_EQ(TestTakeError(), "");

  // The step from 0.6 down to 0.4 breaks the order, although both offsets are within range.
  Held out_of_order(Gradient({0, 0.6, 0.4}));
  EXPECT_EQ(out_of_order.get(), nullptr);
  ZnTypeInfoRef type = nullptr;
  EXPECT_EQ(TestTakeError(&type), "Gradient stops must be provided in order of increasing offset.");
  EXPECT_EQ(type, kZnCanvasGradientStopOrderErrorTypeInfo);

  // Here the order is right, so the refusal comes from the range: -0.1 is below 0.
  Held below(Gradient({-0.1f, 0.5}));
  EXPECT_EQ(below.get(), nullptr);
  EXPECT_EQ(TestTakeError(&type), "Gradient stop offset must be between 0 and 1.");

  // SetRamp takes an empty ramp, and checks the others as MakeWithRamp does.
  Held gradient(Gradient({0, 1}));
  ZnCanvasGradientSetRamp(empty, gradient.slot());
  EXPECT_EQ(TestTakeError(), "");
  EXPECT_TRUE(Offsets(gradient).empty());
  Held high(Stop(1.5));
  Held bad(TestList({high.get()}));
  // A refused ramp must leave the gradient in the slot untouched, and the same pointer is also
  // expected after the next failure.
  ZnValueRef before = gradient.get();
  ZnCanvasGradientSetRamp(bad, gradient.slot());
  EXPECT_EQ(TestTakeError(), "Gradient stop offset must be between 0 and 1.");
  EXPECT_EQ(gradient.get(), before);

  // An element that is not a stop fails every ramp operation with an error
  // (a silent failure would read as success), and changes nothing.
  Held point;
  // A point is a genuine value of the canvas module, only of the wrong kind, so it reaches the
  // check on the type of the element.
  ZnCanvasPointMake(1, 2, point.slot());
  Held not_stops(TestList({point.get()}));
  ZnCanvasGradientSetRamp(not_stops, gradient.slot());
  EXPECT_EQ(TestTakeError(), "gradient ramp element is not a gradient stop");
  EXPECT_EQ(gradient.get(), before);
  Held made;
  ZnCanvasGradientMakeWithRamp(0, not_stops, made.slot());
  EXPECT_EQ(made.get(), nullptr);
  EXPECT_EQ(TestTakeError(), "gradient ramp element is not a gradient stop");
}

TEST(CanvasGradients, AddStopGoesAfterEqualOffsets) {
  Held gradient(Gradient({0, 0.5, 1}));
  Held red, stop;
  // The new stop is red and the others are black, so it can be told from the stop that already
  // sits at 0.5.
  ZnCanvasColorMakeRGBA(1, 0, 0, 1, red.slot());
  ZnCanvasGradientStopMake(0.5, red, stop.slot());
  ZnCanvasGradientAddStop(stop, gradient.slot());
  EXPECT_EQ(Offsets(gradient), (std::vector<float>{0, 0.5, 0.5, 1}));
  ZnValueRef ramp = ZnCanvasGradientGet(gradient).ramp;
  // Index 1 is the older stop at 0.5 and index 2 the added one. Adding several stops at one offset
  // therefore keeps the order in which they were added.
  EXPECT_EQ(ZnProperListFetchElementAtIndex(ramp, 2), stop.get());

  // AddStop applies the same range rule as the whole-ramp calls, and a refused stop leaves the
  // gradient as it was.
  Held outside(Stop(1.5));
  ZnValueRef before = gradient.get();
  ZnCanvasGradientAddStop(outside, gradient.slot());
  EXPECT_EQ(TestTakeError(), "Gradient stop offset must be between 0 and 1.");
  EXPECT_EQ(gradient.get(), before);
}

TEST(CanvasGradients, NewGradientPointsAndMovingFrom) {
  Held gradient(Gradient({0}));
  // A new gradient starts with a repeat of 1, no flags and no filter.
  EXPECT_EQ(ZnCanvasGradientGet(gradient).repeat, 1);
  EXPECT_EQ(ZnCanvasGradientGet(gradient).flags, 0);
  EXPECT_EQ(ZnCanvasGradientGet(gradient).filter, 0u);
  // Reads one of the three points through the getter it is given. The coordinates are copied out
  // before the Held drops the point.
  auto point = [&](void (*get)(ZnValueRef, ZnValueRef*)) {
    Held p;
    get(gradient, p.slot());
    return ZnCanvasPointGet(p);
  };
  // The points are where the transform puts (0, 0), (1, 0) and (0, 1), so a new gradient shows
  // exactly these.
  EXPECT_EQ(point(ZnCanvasGradientGetFrom).x, 0.0f);
  EXPECT_EQ(point(ZnCanvasGradientGetTo).x, 1.0f);
  EXPECT_EQ(point(ZnCanvasGradientGetVia).y, 1.0f);
  Held from;
  ZnCanvasPointMake(10, 10, from.slot());
  // Moving one point keeps the other two, so the matrix is rebuilt from all three. To minus from
  // is (1 - 10, 0 - 10) = (-9, -10), via minus from is (0 - 10, 1 - 10) = (-10, -9), and from
  // itself becomes the offset.
  ZnCanvasGradientSetFrom(from, gradient.slot());
  EXPECT_TRUE(ZnGAffineTransformIsEqual(ZnCanvasTransformGet(ZnCanvasGradientGet(gradient).transform),
                                        {-9, -10, -10, -9, 10, 10}));
  ZnGPoint to = point(ZnCanvasGradientGetTo);
  ZnGPoint via = point(ZnCanvasGradientGetVia);
  EXPECT_EQ(to.x, 1.0f);
  EXPECT_EQ(to.y, 0.0f);
  EXPECT_EQ(via.x, 0.0f);
  EXPECT_EQ(via.y, 1.0f);
  Held target;
  ZnCanvasPointMake(20, 10, target.slot());
  ZnCanvasGradientSetTo(target, gradient.slot());
  EXPECT_EQ(point(ZnCanvasGradientGetTo).x, 20.0f);
  EXPECT_EQ(point(ZnCanvasGradientGetFrom).x, 10.0f);
  // Via now falls on the same point as to, which makes the two directions equal and the transform
  // singular. The setter takes it all the same, and the point still reads back.
  ZnCanvasGradientSetVia(target, gradient.slot());
  EXPECT_EQ(point(ZnCanvasGradientGetVia).x, 20.0f);
}

TEST(CanvasGradients, TypeWords) {
  Held gradient(Gradient({0}));
  // The word is matched without regard to case, but it is read back in lower case.
  Held radial(TestString("RADIAL"));
  ZnCanvasGradientSetTypeAsString(radial, gradient.slot());
  EXPECT_EQ(ZnCanvasGradientGet(gradient).kind, 1u);
  Held word;
  ZnCanvasGradientGetTypeAsString(gradient, word.slot());
  EXPECT_EQ(TestNative(word), "radial");
  Held circle(TestString("circle"));
  // An unknown word sets an error and leaves the kind at 1, as the radial gradient had it.
  ZnCanvasGradientSetTypeAsString(circle, gradient.slot());
  EXPECT_EQ(TestTakeError(), "Unrecognised gradient type.");
  EXPECT_EQ(ZnCanvasGradientGet(gradient).kind, 1u);
  // A kind above 6 is stored and has no word.
  Held ramp(TestList({ZnProperListFetchElementAtIndex(ZnCanvasGradientGet(gradient).ramp, 0)}));
  Held odd, none;
  ZnCanvasGradientMakeWithRamp(9, ramp, odd.slot());
  ASSERT_NE(odd.get(), nullptr);
  ZnCanvasGradientGetTypeAsString(odd, none.slot());
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(TestTakeError(), "");
  int32_t kind = 0;
  // The variable starts at 0, so the 4 shows that the kind was really written.
  ZnCanvasGradientEvaluateType(4, &kind);
  EXPECT_EQ(kind, 4);
}

TEST(CanvasGradients, FlagsRepeatAndTransforms) {
  Held gradient(Gradient({0}));
  bool flag = true;
  ZnCanvasGradientSetWrap(true, gradient.slot());
  ZnCanvasGradientGetWrap(gradient, &flag);
  EXPECT_TRUE(flag);
  // The flag variable is still true from the wrap check, so false here shows that the getter wrote
  // it and that setting wrap left mirror off.
  ZnCanvasGradientGetMirror(gradient, &flag);
  EXPECT_FALSE(flag);
  ZnCanvasGradientSetMirror(true, gradient.slot());
  // Clearing wrap must leave the mirror bit set. The exact comparison of the flags also shows that
  // no other bit remains.
  ZnCanvasGradientSetWrap(false, gradient.slot());
  EXPECT_EQ(ZnCanvasGradientGet(gradient).flags, kZnCanvasGradientFlagMirror);
  // A negative repeat is stored as given, and it has to survive the transform changes that follow.
  ZnCanvasGradientSetRepeat(-3, gradient.slot());
  int32_t repeat = 0;
  ZnCanvasGradientGetRepeat(gradient, &repeat);
  EXPECT_EQ(repeat, -3);
  ZnCanvasGradientScale(gradient.slot(), 2, 2);
  // The translation acts before the scale already there, so the step of (1, 1) is doubled to an
  // offset of (2, 2).
  ZnCanvasGradientTranslate(gradient.slot(), 1, 1);
  EXPECT_TRUE(ZnGAffineTransformIsEqual(ZnCanvasTransformGet(ZnCanvasGradientGet(gradient).transform),
                                        {2, 0, 0, 2, 2, 2}));
  ZnCanvasGradientSetTransform(ZnCanvasIdentityTransform(), gradient.slot());
  Held transform;
  ZnCanvasGradientGetTransform(gradient, transform.slot());
  EXPECT_EQ(transform.get(), ZnCanvasIdentityTransform());
  EXPECT_EQ(ZnCanvasGradientGet(gradient).repeat, -3);
}
