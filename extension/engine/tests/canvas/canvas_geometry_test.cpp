// Rectangles, points and transforms of the canvas module.
#include <gtest/gtest.h>

#include "canvas_test_support.h"
#include "extension/canvas_geometry.h"

namespace {

// Checks the arithmetic and the failure rules of rectangle, point and transform values. Makers and
// setters leave their result in a Held slot, and the helpers here turn values and lists back into
// plain numbers for comparison. Failures are seen as an error text taken with TestTakeError,
// together with a slot that stays null or keeps its former value. Many checks compare pointers,
// since equal points and equal transforms are expected to be one shared value. The transform tests
// also fix the order in which combined transforms act on a point.
ZnGAffineTransform Transform(ZnValueRef value) { return ZnCanvasTransformGet(value); }

// The element is read as a real and narrowed to float, so that it compares directly with the float
// values the tests expect.
float ListAt(ZnValueRef list, uint32_t index) {
  return static_cast<float>(ZnNumberFetchAsReal(ZnProperListFetchElementAtIndex(list, index)));
}

}  // namespace

TEST(CanvasRectangles, LTRBKeepsANegativeWidth) {
  Held rectangle;
  // The width is right minus left, 5 - 10 = -5. The edges are not swapped, so adding the width to
  // the left edge gives back the right edge, 10 - 5 = 5.
  ZnCanvasRectangleMakeWithLTRB(10, 20, 5, 50, rectangle.slot());
  ZnGRectangle r = ZnCanvasRectangleGet(rectangle);
  EXPECT_EQ(r.x, 10.0f);
  EXPECT_EQ(r.width, -5.0f);
  float right = 0;
  ZnCanvasRectangleGetRight(rectangle, &right);
  EXPECT_EQ(right, 5.0f);
}

TEST(CanvasRectangles, ListIsLeftTopRightBottom) {
  // The last two numbers are edges, not a size: the width is 11 - 1 = 10 and the height is 22 - 2
  // = 20.
  Held list(TestNumberList({1, 2, 11, 22}));
  Held rectangle;
  ZnCanvasRectangleMakeWithList(list, rectangle.slot());
  ASSERT_NE(rectangle.get(), nullptr);
  float value = 0;
  ZnCanvasRectangleGetLeft(rectangle, &value);
  EXPECT_EQ(value, 1.0f);
  ZnCanvasRectangleGetTop(rectangle, &value);
  EXPECT_EQ(value, 2.0f);
  ZnCanvasRectangleGetWidth(rectangle, &value);
  EXPECT_EQ(value, 10.0f);
  ZnCanvasRectangleGetHeight(rectangle, &value);
  EXPECT_EQ(value, 20.0f);
  ZnCanvasRectangleGetBottom(rectangle, &value);
  EXPECT_EQ(value, 22.0f);
  // A list of the wrong length leaves the slot null and sets an error, so a caller has to look at
  // one of the two before using the result.
  Held short_list(TestNumberList({1, 2, 3}));
  Held none;
  ZnCanvasRectangleMakeWithList(short_list, none.slot());
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(TestTakeError(), "Rectangle parameter must be a list of 4 numbers.");
}

TEST(CanvasRectangles, Setters) {
  struct Row {
    const char* what;
    void (*set)(float, ZnValueRef*);
    ZnGRectangle expected;
  };
  // Setting an edge moves the rectangle and keeps its size: right = 30 with a width of 10 puts x
  // at 20. Width and height are the two setters that resize, and they leave the top left corner
  // where it is.
  const Row rows[] = {
      {"left", ZnCanvasRectangleSetLeft, {30, 0, 10, 10}},  {"top", ZnCanvasRectangleSetTop, {0, 30, 10, 10}},
      {"right", ZnCanvasRectangleSetRight, {20, 0, 10, 10}}, {"bottom", ZnCanvasRectangleSetBottom, {0, 20, 10, 10}},
      {"width", ZnCanvasRectangleSetWidth, {0, 0, 30, 10}},  {"height", ZnCanvasRectangleSetHeight, {0, 0, 10, 30}},
  };
  for (const Row& row : rows) {
    Held rectangle;
    ZnCanvasRectangleMakeWithLTRB(0, 0, 10, 10, rectangle.slot());
    row.set(30, rectangle.slot());
    ZnGRectangle r = ZnCanvasRectangleGet(rectangle);
    EXPECT_EQ(r.x, row.expected.x) << row.what;
    EXPECT_EQ(r.y, row.expected.y) << row.what;
    EXPECT_EQ(r.width, row.expected.width) << row.what;
    EXPECT_EQ(r.height, row.expected.height) << row.what;
  }
}

TEST(CanvasRectangles, SettingTheCurrentValueKeepsTheSameValue) {
  Held rectangle;
  ZnCanvasRectangleMakeWithLTRB(0, 0, 10, 10, rectangle.slot());
  ZnValueRef before = rectangle.get();
  // The count is compared as well as the pointer: a setter that kept the value but took or dropped
  // a reference on the way would pass the pointer check alone.
  uint32_t references = ZnValueGetRetainCount(before);
  ZnCanvasRectangleSetWidth(10, rectangle.slot());
  EXPECT_EQ(rectangle.get(), before);
  EXPECT_EQ(ZnValueGetRetainCount(before), references);
}

TEST(CanvasRectangles, NativeCopy) {
  Held rectangle;
  ZnCanvasRectangleMakeWithLTRB(1, 2, 4, 8, rectangle.slot());
  ZnGRectangle r = {};
  // The native struct holds a position and a size, so the edges 1, 2, 4, 8 come out as width 4 - 1
  // = 3 and height 8 - 2 = 6.
  ZnCanvasRectangleGetFloatRect(rectangle, &r);
  EXPECT_EQ(r.width, 3.0f);
  EXPECT_EQ(r.height, 6.0f);
}

TEST(CanvasPoints, MakeReadAndSet) {
  Held point, from_list;
  ZnCanvasPointMake(3, 4, point.slot());
  Held list(TestNumberList({3, 4}));
  ZnCanvasPointMakeWithList(list, from_list.slot());
  // Equal coordinates give the very same value, whichever maker was used, so this compares
  // pointers and not just contents.
  EXPECT_EQ(point.get(), from_list.get());
  // Replacing x has to carry the old y of 4 over into the new value.
  ZnCanvasPointSetX(7, point.slot());
  float x = 0, y = 0;
  ZnCanvasPointGetX(point, &x);
  ZnCanvasPointGetY(point, &y);
  EXPECT_EQ(x, 7.0f);
  EXPECT_EQ(y, 4.0f);
  ZnCanvasPointSetY(-1, point.slot());
  ZnGPoint p = {};
  ZnCanvasPointGetFloatPoint(point, &p);
  EXPECT_EQ(p.x, 7.0f);
  EXPECT_EQ(p.y, -1.0f);
  Held bad(TestNumberList({1}));
  Held none;
  ZnCanvasPointMakeWithList(bad, none.slot());
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(TestTakeError(), "Point parameter must be a list of 2 numbers.");
}

TEST(CanvasTransforms, IdentityIsSharedAndElementaryTransforms) {
  Held first, second;
  ZnCanvasTransformMakeIdentity(first.slot());
  ZnCanvasTransformMakeIdentity(second.slot());
  // The identity made through a slot is the same pointer as the one ZnCanvasIdentityTransform
  // returns, so a plain pointer comparison recognises it.
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(first.get(), ZnCanvasIdentityTransform());

  Held scale, skew, translation, matrix;
  ZnCanvasTransformMakeScale(2, 3, scale.slot());
  // The x skew of 0.5 lands in the third matrix number and the y skew of 0.25 in the second. Two
  // different amounts are used so that a swap would show.
  ZnCanvasTransformMakeSkew(0.5, 0.25, skew.slot());
  ZnCanvasTransformMakeTranslation(5, 6, translation.slot());
  ZnCanvasTransformMakeWithMatrixValues(1, 2, 3, 4, 5, 6, matrix.slot());
  EXPECT_TRUE(ZnGAffineTransformIsEqual(Transform(scale), {2, 0, 0, 3, 0, 0}));
  EXPECT_TRUE(ZnGAffineTransformIsEqual(Transform(skew), {1, 0.25, 0.5, 1, 0, 0}));
  EXPECT_TRUE(ZnGAffineTransformIsEqual(Transform(translation), {1, 0, 0, 1, 5, 6}));
  EXPECT_TRUE(ZnGAffineTransformIsEqual(Transform(matrix), {1, 2, 3, 4, 5, 6}));
}

TEST(CanvasTransforms, ListForms) {
  // A single number scales both axes, so {3} means 3 by 3.
  Held one(TestNumberList({3}));
  Held scale;
  ZnCanvasTransformMakeScaleWithList(one, scale.slot());
  EXPECT_TRUE(ZnGAffineTransformIsEqual(Transform(scale), {3, 0, 0, 3, 0, 0}));
  Held pair(TestNumberList({2, 5}));
  Held translation, skew;
  ZnCanvasTransformMakeTranslationWithList(pair, translation.slot());
  // The same pair read as a skew gives 2 as the third matrix number and 5 as the second, while as
  // a translation it fills the last two in order.
  ZnCanvasTransformMakeSkewWithList(pair, skew.slot());
  EXPECT_TRUE(ZnGAffineTransformIsEqual(Transform(translation), {1, 0, 0, 1, 2, 5}));
  EXPECT_TRUE(ZnGAffineTransformIsEqual(Transform(skew), {1, 5, 2, 1, 0, 0}));
  Held six(TestNumberList({1, 2, 3, 4, 5, 6}));
  Held matrix;
  ZnCanvasTransformMakeWithMatrixAsList(six, matrix.slot());
  Held back;
  ZnCanvasTransformGetMatrixAsList(matrix, back.slot());
  ASSERT_EQ(ZnProperListGetLength(back), 6u);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(ListAt(back, i), float(i + 1));
  Held five(TestNumberList({1, 2, 3, 4, 5}));
  // Five numbers are refused before anything is stored: the matrix in the slot must still be the
  // one made from six.
  ZnCanvasTransformSetMatrixAsList(five, matrix.slot());
  EXPECT_EQ(TestTakeError(), "transform matrix parameter must be a list of 6 numbers.");
  EXPECT_TRUE(ZnGAffineTransformIsEqual(Transform(matrix), {1, 2, 3, 4, 5, 6}));
  // Three numbers are too many for each of the next three calls: a scale takes one or two, a
  // translation and a skew exactly two. These calls take the slot first and the list second, the
  // reverse of the setters.
  Held three(TestNumberList({1, 2, 3}));
  ZnCanvasTransformScaleWithList(matrix.slot(), three);
  EXPECT_EQ(TestTakeError(), "Scale parameter must be a list of 1 or 2 numbers.");
  ZnCanvasTransformTranslateWithList(matrix.slot(), three);
  EXPECT_EQ(TestTakeError(), "Translation parameter must be a list of 2 numbers.");
  ZnCanvasTransformSkewWithList(matrix.slot(), three);
  EXPECT_EQ(TestTakeError(), "Skew parameter must be a list of 2 numbers.");
}

TEST(CanvasTransforms, ConcatAppliesTheArgumentFirst) {
  Held translation, scale, product;
  ZnCanvasTransformMakeTranslation(10, 0, translation.slot());
  ZnCanvasTransformMakeScale(2, 2, scale.slot());
  // The scale acts on the point first: (1, 1) becomes (2, 2), and the translation then gives (12,
  // 2). The other order would give 22 for x.
  ZnCanvasTransformMultiply(translation, scale, product.slot());
  ZnGPoint mapped = ZnGAffineTransformApplyToPoint({1, 1}, Transform(product));
  EXPECT_EQ(mapped.x, 12.0f);
  EXPECT_EQ(mapped.y, 2.0f);

  // The Held gives up a reference of its own, so the value is retained first. Both variables then
  // start with the same value, and the call must replace the one in the slot, not alter it in
  // place, or translation would change too.
  Held concatenated(ZnValueRetain(translation));
  ZnCanvasTransformConcat(concatenated.slot(), scale);
  EXPECT_EQ(concatenated.get(), product.get());
  Held scaled(ZnValueRetain(translation));
  ZnCanvasTransformScale(scaled.slot(), 2, 2);
  EXPECT_EQ(scaled.get(), product.get());
  // The variable's old value is untouched.
  EXPECT_TRUE(ZnGAffineTransformIsEqual(Transform(translation), {1, 0, 0, 1, 10, 0}));

  Held translated;
  ZnCanvasTransformMakeScale(2, 2, translated.slot());
  // The new translation acts before the existing scale, so a step of 1 is doubled and the stored
  // offset is 2.
  ZnCanvasTransformTranslate(translated.slot(), 1, 0);
  EXPECT_TRUE(ZnGAffineTransformIsEqual(Transform(translated), {2, 0, 0, 2, 2, 0}));
  // The identity is shared, so it is retained before a Held takes charge of it.
  Held skewed(ZnValueRetain(ZnCanvasIdentityTransform()));
  ZnCanvasTransformSkew(skewed.slot(), 0.5, 0);
  EXPECT_TRUE(ZnGAffineTransformIsEqual(Transform(skewed), {1, 0, 0.5, 1, 0, 0}));
}

TEST(CanvasTransforms, RotationByNinetyDegrees) {
  Held rotation;
  // Angles are in degrees, and a quarter turn takes (1, 0) to (0, 1). The checks allow a small
  // error because the sine and cosine of this angle go through an inexact pi.
  ZnCanvasTransformMakeRotation(90, rotation.slot());
  ZnGPoint mapped = ZnGAffineTransformApplyToPoint({1, 0}, Transform(rotation));
  EXPECT_NEAR(mapped.x, 0.0f, 1e-6);
  EXPECT_NEAR(mapped.y, 1.0f, 1e-6);
  float angle = 0;
  ZnCanvasTransformGetRotation(rotation, &angle);
  EXPECT_NEAR(angle, 90.0f, 1e-4);
  Held scale;
  // A pure rotation decomposes with a scale of 1 on both axes, even though its diagonal numbers
  // are close to 0.
  ZnCanvasTransformGetScaleAsList(rotation, scale.slot());
  ASSERT_NE(scale.get(), nullptr);
  EXPECT_NEAR(ListAt(scale, 0), 1.0f, 1e-6);
  EXPECT_NEAR(ListAt(scale, 1), 1.0f, 1e-6);
  Held rotated(ZnValueRetain(ZnCanvasIdentityTransform()));
  ZnCanvasTransformRotate(rotated.slot(), 90);
  // Rotating the identity must give the same numbers as making the rotation directly, since the
  // two are expected to be one shared value.
  EXPECT_EQ(rotated.get(), rotation.get());
}

TEST(CanvasTransforms, InverseUndoesTheTransform) {
  Held transform, inverse;
  // The determinant is 2 × 3 - 1 × 1 = 5, so an inverse exists. The point (7, -2) maps to (16, 6),
  // and the inverse has to bring it back.
  ZnCanvasTransformMakeWithMatrixValues(2, 1, 1, 3, 4, 5, transform.slot());
  ZnCanvasTransformGetInverse(transform, inverse.slot());
  ZnGPoint p = ZnGAffineTransformApplyToPoint({7, -2}, Transform(transform));
  ZnGPoint back = ZnGAffineTransformApplyToPoint(p, Transform(inverse));
  EXPECT_NEAR(back.x, 7.0f, 1e-5);
  EXPECT_NEAR(back.y, -2.0f, 1e-5);
  // A singular transform is inverted as computed.
  Held singular, none;
  ZnCanvasTransformMakeScale(0, 1, singular.slot());
  ZnCanvasTransformGetInverse(singular, none.slot());
  // The determinant here is 0 × 1 = 0, yet a value comes back. A non-null result does not show
  // that an inverse exists; ZnGAffineTransformIsFinite does.
  ASSERT_NE(none.get(), nullptr);
  EXPECT_FALSE(ZnGAffineTransformIsFinite(Transform(none)));
}

TEST(CanvasTransforms, DecompositionFailsForAZeroScale) {
  Held flat;
  ZnCanvasTransformMakeScale(0, 1, flat.slot());
  Held scale;
  // Reading a part needs a decomposition, which a zero scale on one axis prevents. The slot stays
  // null and the error tells why.
  ZnCanvasTransformGetScaleAsList(flat, scale.slot());
  EXPECT_EQ(scale.get(), nullptr);
  EXPECT_EQ(TestTakeError(), "Unable to decompose transform matrix.");
  // Setting a part decomposes before it looks at the argument.
  Held bad(TestNumberList({1, 2, 3}));
  // The list of three would be refused on its own too, so the error text shows which check ran
  // first. The slot has to keep its value.
  ZnValueRef before = flat.get();
  ZnCanvasTransformSetScaleAsList(bad, flat.slot());
  EXPECT_EQ(TestTakeError(), "Unable to decompose transform matrix.");
  EXPECT_EQ(flat.get(), before);
  float angle = -1;
  ZnCanvasTransformGetRotation(flat, &angle);
  EXPECT_EQ(TestTakeError(), "Unable to decompose transform matrix.");
}

TEST(CanvasTransforms, SettingPartsComposesThemBack) {
  Held transform;
  ZnCanvasTransformMakeTranslation(3, 4, transform.slot());
  Held scale(TestNumberList({2}));
  // A new scale replaces the old one and leaves the translation alone: 3 and 4 are not doubled.
  ZnCanvasTransformSetScaleAsList(scale, transform.slot());
  EXPECT_TRUE(ZnGAffineTransformIsEqual(Transform(transform), {2, 0, 0, 2, 3, 4}));
  Held translation(TestNumberList({-1, 1}));
  // Setting replaces the offset as given. ZnCanvasTransformTranslate would instead pass (-1, 1)
  // through the scale of 2 and add it to (3, 4), giving (1, 6).
  ZnCanvasTransformSetTranslationAsList(translation, transform.slot());
  EXPECT_TRUE(ZnGAffineTransformIsEqual(Transform(transform), {2, 0, 0, 2, -1, 1}));
  // The parts are multiplied together when composed, so the skew of 0.5 shows up in the matrix as
  // 0.5 × 2 = 1.
  Held skew(TestNumberList({0.5, 0}));
  ZnCanvasTransformSetSkewAsList(skew, transform.slot());
  EXPECT_TRUE(ZnGAffineTransformIsEqual(Transform(transform), {2, 0, 1, 2, -1, 1}));
  Held read_skew, read_translation;
  ZnCanvasTransformGetSkewAsList(transform, read_skew.slot());
  ZnCanvasTransformGetTranslationAsList(transform, read_translation.slot());
  // The skew is computed back out of the matrix, hence the tolerance. The translation is stored as
  // it stands and is compared exactly.
  EXPECT_NEAR(ListAt(read_skew, 0), 0.5f, 1e-6);
  EXPECT_NEAR(ListAt(read_skew, 1), 0.0f, 1e-6);
  EXPECT_EQ(ListAt(read_translation, 0), -1.0f);
  // The transform now carries a scale, a skew and a translation. Setting the rotation has to give
  // an angle that reads back as 90 and keep the scale at 2 by 2.
  ZnCanvasTransformSetRotation(90, transform.slot());
  float angle = 0;
  ZnCanvasTransformGetRotation(transform, &angle);
  EXPECT_NEAR(angle, 90.0f, 1e-4);
  Held read_scale;
  ZnCanvasTransformGetScaleAsList(transform, read_scale.slot());
  EXPECT_NEAR(ListAt(read_scale, 0), 2.0f, 1e-5);
  EXPECT_NEAR(ListAt(read_scale, 1), 2.0f, 1e-5);
}
