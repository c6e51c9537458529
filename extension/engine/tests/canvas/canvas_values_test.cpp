// The canvas value types: interning, equality across types, descriptions,
// the error types and messages, the vocabularies and the list rules.
#include <gtest/gtest.h>

#include "canvas_test_support.h"
#include "extension/canvas_geometry.h"
#include "extension/canvas_paints.h"
#include "extension/canvas_values.h"
#include "graphics/path.h"
#include "images/image_rep.h"

// Checks the canvas value types through their create and make functions, then their errors, word
// lists and list readers. Several tests lean on interning: equal contents give one and the same
// reference, so comparing get() results tests equality. A failing list reader returns false and a
// failing maker leaves the slot null, with an error pending that TestTakeError removes before the
// next check. The tests share one running module, and the last test stops and restarts it, so that
// test has to leave it running.
TEST(CanvasTypes, FourteenTypesWithTheirNamesAndBases) {
  struct Row {
    ZnTypeInfoRef type;
    ZnTypeInfoRef (*getter)();
    const char* name;
    bool paint;
  };
  // The rows copy the type variables while the test runs, after the environment has started the
  // module. A table filled during static initialisation would copy them before ZnCanvasInitialize
  // had set them.
  const Row rows[] = {
      {kZnCanvasRectangleTypeInfo, ZnCanvasRectangleTypeInfo, "com.kestrova.canvas.Rectangle", false},
      {kZnCanvasPointTypeInfo, ZnCanvasPointTypeInfo, "com.kestrova.canvas.Point", false},
      {kZnCanvasColorTypeInfo, ZnCanvasColorTypeInfo, "com.kestrova.canvas.Color", false},
      {kZnCanvasTransformTypeInfo, ZnCanvasTransformTypeInfo, "com.kestrova.canvas.Transform", false},
      {kZnCanvasImageTypeInfo, ZnCanvasImageTypeInfo, "com.kestrova.canvas.Image", false},
      {kZnCanvasPaintTypeInfo, ZnCanvasPaintTypeInfo, "com.kestrova.canvas.Paint", false},
      {kZnCanvasSolidPaintTypeInfo, ZnCanvasSolidPaintTypeInfo, "com.kestrova.canvas.SolidPaint", true},
      {kZnCanvasPatternTypeInfo, ZnCanvasPatternTypeInfo, "com.kestrova.canvas.Pattern", true},
      {kZnCanvasGradientTypeInfo, ZnCanvasGradientTypeInfo, "com.kestrova.canvas.Gradient", true},
      {kZnCanvasGradientStopTypeInfo, ZnCanvasGradientStopTypeInfo, "com.kestrova.canvas.GradientStop", false},
      {kZnCanvasPathTypeInfo, ZnCanvasPathTypeInfo, "com.kestrova.canvas.Path", false},
      {kZnCanvasEffectTypeInfo, ZnCanvasEffectTypeInfo, "com.kestrova.canvas.Effect", false},
      {kZnCanvasFontTypeInfo, ZnCanvasFontTypeInfo, "com.kestrova.canvas.Font", false},
      {kZnCanvasTypeInfo, ZnCanvasTypeInfo, "com.kestrova.canvas.Canvas", false},
  };
  for (const Row& row : rows) {
    // An assert, because the calls below are handed this type and have nothing to work on if it is
    // null.
    ASSERT_NE(row.type, nullptr) << row.name;
    EXPECT_EQ(row.getter(), row.type) << row.name;
    EXPECT_TRUE(ZnTypeInfoIsNamed(row.type)) << row.name;
    EXPECT_EQ(TestNative(ZnNameGetString(ZnNamedTypeInfoGetName(row.type))), row.name);
    // The paints conform to Paint; nothing else does.
    EXPECT_EQ(ZnTypeInfoConforms(row.type, kZnCanvasPaintTypeInfo), row.paint || row.type == kZnCanvasPaintTypeInfo)
        << row.name;
  }
}

// The references themselves are compared, not the contents. The third rectangle differs in its
// bottom edge alone, 5 against 4, and that is enough to make it another value.
TEST(CanvasTypes, MakingTheSameRectangleTwiceGivesTheSameValue) {
  Held first, second, other;
  ZnCanvasRectangleMakeWithLTRB(1, 2, 3, 4, first.slot());
  ZnCanvasRectangleMakeWithLTRB(1, 2, 3, 4, second.slot());
  ZnCanvasRectangleMakeWithLTRB(1, 2, 3, 5, other.slot());
  // Without this, two makes that both failed would leave two nulls, which compare equal and would
  // pass the next check.
  ASSERT_NE(first.get(), nullptr);
  EXPECT_EQ(first.get(), second.get());
  EXPECT_NE(first.get(), other.get());
}

// Both are made from zeros, so that the type is what tells them apart. Equality is asked both ways
// round because the answer could depend on which value's type does the comparing.
TEST(CanvasTypes, RectangleAndPointAreNeverEqual) {
  Held rectangle, point;
  ZnCanvasRectangleMakeWithLTRB(0, 0, 0, 0, rectangle.slot());
  ZnCanvasPointMake(0, 0, point.slot());
  EXPECT_FALSE(ZnValueIsEqualTo(rectangle, point));
  EXPECT_FALSE(ZnValueIsEqualTo(point, rectangle));
}

// Whole numbers are written without a decimal part, and a colour's alpha appears as a fourth
// number when it is 0.5 but is left out when it is 1.
TEST(CanvasTypes, Descriptions) {
  Held rectangle, point, opaque, translucent, over;
  ZnCanvasRectangleMakeWithLTRB(10, 20, 30.5, 40, rectangle.slot());
  ZnCanvasPointMake(1.5, -2, point.slot());
  ZnCanvasColorMakeRGBA(1, 0.5, 0, 1, opaque.slot());
  ZnCanvasColorMakeRGBA(1, 0.5, 0, 0.5, translucent.slot());
  // An alpha of 2 lies above full opacity and is described like an opaque colour, with three
  // numbers.
  ZnCanvasColorMakeRGBA(0, 0, 0, 2, over.slot());
  EXPECT_EQ(TestDescription(rectangle), "<rectangle (10, 20) - (30.5, 40)>");
  EXPECT_EQ(TestDescription(point), "(1.5, -2)");
  EXPECT_EQ(TestDescription(opaque), "<color: 1, 0.5, 0>");
  EXPECT_EQ(TestDescription(translucent), "<color: 1, 0.5, 0, 0.5>");
  EXPECT_EQ(TestDescription(over), "<color: 0, 0, 0>");
}

// Two creates from one representation give one value, so the reference count ends at 2, the test's
// own and the value's, and not at 3.
TEST(CanvasTypes, ImageValuesShareTheirRepresentationAndDescribeItsSize) {
  ZnValueRef pixels = nullptr;
  // Four bytes for each of the 2 by 3 pixels, 24 in all; the size of the data has to go with the
  // width and height passed below.
  const uint8_t bytes[2 * 3 * 4] = {};
  ASSERT_TRUE(ZnDataCreateWithBytes(bytes, sizeof bytes, &pixels));
  ZnImageRep* rep = nullptr;
  ASSERT_TRUE(ZnImageRepCreateWithPixels(pixels, 2, 3, 0, false, &rep));
  ZnValueRelease(pixels);
  Held first, second;
  ASSERT_TRUE(ZnCanvasImageCreate(rep, first.slot()));
  ASSERT_TRUE(ZnCanvasImageCreate(rep, second.slot()));
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(ZnCanvasImageGetRep(first), rep);
  EXPECT_EQ(TestDescription(first), "<image 2x3>");
  // The value holds its own reference.
  EXPECT_EQ(rep->references_, 2u);
  // Gives up the test's own reference. The representation lives on through the image value until
  // the Helds go at the end of the scope.
  ZnImageRepRelease(rep);
}

TEST(CanvasTypes, PatternsWithOneImageAndDifferentTransformsDiffer) {
  ZnValueRef pixels = nullptr;
  const uint8_t bytes[4] = {};
  ASSERT_TRUE(ZnDataCreateWithBytes(bytes, sizeof bytes, &pixels));
  ZnImageRep* rep = nullptr;
  ASSERT_TRUE(ZnImageRepCreateWithPixels(pixels, 1, 1, 0, false, &rep));
  ZnValueRelease(pixels);
  Held image, plain, scaled, scaled_again;
  ASSERT_TRUE(ZnCanvasImageCreate(rep, image.slot()));
  // From here on the image value is what keeps the representation alive, and the patterns below
  // are made from that image.
  ZnImageRepRelease(rep);
  ZnCanvasPatternMakeWithImage(image, plain.slot());
  ZnCanvasPatternMakeWithScaledImage(image, 2, 2, scaled.slot());
  // Repeats the scaling by 2 and 2, to show that an equal transform leads back to the same pattern
  // while a different one does not.
  ZnCanvasPatternMakeWithScaledImage(image, 2, 2, scaled_again.slot());
  ASSERT_NE(plain.get(), nullptr);
  EXPECT_NE(plain.get(), scaled.get());
  EXPECT_FALSE(ZnValueIsEqualTo(plain, scaled));
  EXPECT_EQ(scaled.get(), scaled_again.get());
}

// Values that are equal must have equal hashes, or a hashed lookup for one could miss the other.
TEST(CanvasTypes, EqualValuesHashAlike) {
  // Built apart so that the interning table is not what makes them one.
  ZnCanvasGradientPayload payload = {1, kZnEmptyProperList, 0, 1, ZnCanvasIdentityTransform(), 0};
  Held first, second;
  ASSERT_TRUE(ZnCanvasGradientCreate(payload, first.slot()));
  ASSERT_TRUE(ZnCanvasGradientCreate(payload, second.slot()));
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(ZnValueHash(first), ZnValueHash(second));
  // The flags are the one field changed, so a different reference below shows that they take part
  // in the comparison.
  payload.flags = kZnCanvasGradientFlagWrap;
  Held wrapped;
  ASSERT_TRUE(ZnCanvasGradientCreate(payload, wrapped.slot()));
  EXPECT_NE(first.get(), wrapped.get());
}

// The kind is an index into the effect kinds vocabulary, where 0 is "color overlay" and 3 is
// "inner glow". A field that the kind does not use must not count, or effects that are the same
// would be kept as separate values.
TEST(CanvasTypes, EffectsCompareOnlyTheFieldsOfTheirKind) {
  // A colour overlay (kind 0) has no size: two that differ only there are one.
  ZnCanvasEffectPayload overlay = {0, 2, ZnCanvasOpaqueBlack(), 1, 0, 0, 0, false, 0};
  ZnCanvasEffectPayload bigger = overlay;
  bigger.size = 5;
  Held first, second;
  ASSERT_TRUE(ZnCanvasEffectCreate(overlay, first.slot()));
  ASSERT_TRUE(ZnCanvasEffectCreate(bigger, second.slot()));
  EXPECT_EQ(first.get(), second.get());
  // An inner glow (kind 3) compares its size and its source.
  ZnCanvasEffectPayload glow = {3, 2, ZnCanvasOpaqueBlack(), 1, 0, 0, 0, false, 0};
  ZnCanvasEffectPayload centred = glow;
  centred.source = 1;
  // Distance is not among the fields of an inner glow, so this one has to come out as the same
  // value as glow.
  ZnCanvasEffectPayload distant = glow;
  distant.distance = 9;
  Held a, b, c;
  ASSERT_TRUE(ZnCanvasEffectCreate(glow, a.slot()));
  ASSERT_TRUE(ZnCanvasEffectCreate(centred, b.slot()));
  ASSERT_TRUE(ZnCanvasEffectCreate(distant, c.slot()));
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a.get(), c.get());
}

// The identity transform becomes null when the module stops, so a reference to it must not be kept
// across ZnCanvasFinalize. The getters' results are used here without a release.
TEST(CanvasTypes, SharedConstants) {
  ZnGAffineTransform identity = ZnCanvasTransformGet(ZnCanvasIdentityTransform());
  EXPECT_TRUE(ZnGAffineTransformIsIdentity(identity));
  ZnCanvasColor black = ZnCanvasColorGet(ZnCanvasOpaqueBlack());
  EXPECT_EQ(black.red, 0.0f);
  EXPECT_EQ(black.alpha, 1.0f);
  EXPECT_TRUE(ZnGPathIsEmpty(ZnCanvasPathGetPath(ZnCanvasEmptyPath())));
}

// The twenty types in the table have fixed messages, and three more below fill in placeholders.
// The path parse error is checked with the path instructions, because its message needs a reason
// and a position.
TEST(CanvasErrors, TwentyFourTypesWithTheirMessages) {
  struct Row {
    ZnTypeInfoRef type;
    const char* message;
  };
  const Row rows[] = {
      {kZnCanvasRectangleListFormatErrorTypeInfo, "Rectangle parameter must be a list of 4 numbers."},
      {kZnCanvasPointListFormatErrorTypeInfo, "Point parameter must be a list of 2 numbers."},
      {kZnCanvasColorListFormatErrorTypeInfo, "Color parameter must be a list of 3 or 4 numbers between 0 and 1."},
      {kZnCanvasScaleListFormatErrorTypeInfo, "Scale parameter must be a list of 1 or 2 numbers."},
      {kZnCanvasTranslationListFormatErrorTypeInfo, "Translation parameter must be a list of 2 numbers."},
      {kZnCanvasSkewListFormatErrorTypeInfo, "Skew parameter must be a list of 2 numbers."},
      {kZnCanvasRadiiListFormatErrorTypeInfo, "Radii parameter must be a list of 2 numbers."},
      {kZnCanvasImageSizeListFormatErrorTypeInfo, "image size parameter must be a list of 2 integers greater than 0."},
      {kZnCanvasTransformMatrixListFormatErrorTypeInfo, "transform matrix parameter must be a list of 6 numbers."},
      {kZnCanvasTransformDecomposeErrorTypeInfo, "Unable to decompose transform matrix."},
      {kZnCanvasImageRepReferencedErrorTypeInfo, "Unable to create image from reference."},
      {kZnCanvasImageRepDataErrorTypeInfo, "Unable to create image from data."},
      {kZnCanvasImageRepPixelsErrorTypeInfo, "Unable to create image with pixels."},
      {kZnCanvasImageRepGetGeometryErrorTypeInfo, "Unable to get image geometry."},
      {kZnCanvasImageRepLockErrorTypeInfo, "Unable to lock image pixels."},
      {kZnCanvasGradientInvalidRampErrorTypeInfo, "Gradient ramps must have at least one stop."},
      {kZnCanvasGradientStopRangeErrorTypeInfo, "Gradient stop offset must be between 0 and 1."},
      {kZnCanvasGradientStopOrderErrorTypeInfo, "Gradient stops must be provided in order of increasing offset."},
      {kZnCanvasGradientTypeErrorTypeInfo, "Unrecognised gradient type."},
      {kZnCanvasPathPointListFormatErrorTypeInfo, "Invalid value in list of points."},
  };
  for (const Row& row : rows) {
    ASSERT_NE(row.type, nullptr);
    // Throwing returns false, so a function that reports failure with false can return this call
    // directly.
    EXPECT_FALSE(ZnCanvasThrowError(row.type));
    ZnTypeInfoRef type = nullptr;
    ZnErrorRef error = nullptr;
    EXPECT_EQ(TestTakeError(&type, &error), row.message);
    EXPECT_EQ(TestNative(ZnNameGetString(ZnErrorGetDomain(error))), "canvas");
    // Asking TestTakeError for the error passed its reference to this test. The domain is read
    // above, while the error is still held.
    ZnValueRelease(error);
  }
  // Those with placeholders fill them from the error's info.
  ZnErrorCreateAndThrow(kZnCanvasEffectInvalidPropertyErrorTypeInfo, "property", ZnSTR("shine"), nullptr);
  EXPECT_EQ(TestTakeError(), "Unrecognised effect property \"shine\".");
  // Keys and values alternate up to the closing nullptr, and each key names the placeholder it
  // fills: here "property" gives size and "type" gives color overlay.
  ZnErrorCreateAndThrow(kZnCanvasEffectPropertyNotAvailableErrorTypeInfo, "property", ZnSTR("size"), "type",
                        ZnSTR("color overlay"), nullptr);
  EXPECT_EQ(TestTakeError(), "Property \"size\" not valid for effect type color overlay");
  ZnErrorCreateAndThrow(kZnCanvasEffectPropertyInvalidValueErrorTypeInfo, "property", ZnSTR("size"), "value",
                        ZnSTR("big"), nullptr);
  EXPECT_EQ(TestTakeError(), "Invalid value for effect property \"size\" - big");
}

TEST(CanvasVocabularies, BlendModeWords) {
  // 99 lies outside the 54 slots, so a lookup that reported success without setting the index
  // would fail the comparison.
  uint32_t index = 99;
  // Capital letters in the text do not keep it from matching.
  Held capitals(TestString("Source Over"));
  ASSERT_TRUE(ZnCanvasVocabularyLookup(kZnCanvasVocabularyBlendModes, capitals, &index));
  EXPECT_EQ(index, 2u);
  Held luminosity(TestString("luminosity"));
  ASSERT_TRUE(ZnCanvasVocabularyLookup(kZnCanvasVocabularyBlendModes, luminosity, &index));
  EXPECT_EQ(index, 27u);
  // "normal" is not a word of the list; slots 28 to 53 have none.
  Held normal(TestString("normal"));
  EXPECT_FALSE(ZnCanvasVocabularyLookup(kZnCanvasVocabularyBlendModes, normal, &index));
  Held empty(TestString(""));
  EXPECT_FALSE(ZnCanvasVocabularyLookup(kZnCanvasVocabularyBlendModes, empty, &index));
  EXPECT_EQ(ZnCanvasVocabularyGetSize(kZnCanvasVocabularyBlendModes), 54u);
  // Slot 30 lies inside the list but has no word, while 54 is one past its end, and both give
  // null. A loop over the words therefore needs ZnCanvasVocabularyGetSize for its end and cannot
  // stop at the first null.
  EXPECT_EQ(ZnCanvasVocabularyGetWord(kZnCanvasVocabularyBlendModes, 30), nullptr);
  EXPECT_EQ(ZnCanvasVocabularyGetWord(kZnCanvasVocabularyBlendModes, 54), nullptr);
  EXPECT_EQ(TestNative(ZnNameGetString(ZnCanvasVocabularyGetWord(kZnCanvasVocabularyBlendModes, 13))), "multiply");
}

// The order matters because a word's position is its number: moving "inner glow" would change the
// 3 that stands for it in an effect payload. The test goes both ways, from number to word and from
// word to number.
TEST(CanvasVocabularies, EveryListInOrder) {
  struct Row {
    ZnCanvasVocabulary vocabulary;
    std::vector<const char*> words;
  };
  const Row rows[] = {
      {kZnCanvasVocabularyGradientKinds, {"linear", "radial", "conical", "diamond", "spiral", "xy", "sqrtxy"}},
      {kZnCanvasVocabularyEffectKinds, {"color overlay", "inner shadow", "outer shadow", "inner glow", "outer glow"}},
      {kZnCanvasVocabularyEffectProperties,
       {"color", "blend mode", "size", "spread", "distance", "angle", "knockout", "source"}},
      {kZnCanvasVocabularyEffectSources, {"edge", "center"}},
      {kZnCanvasVocabularyFillRules, {"non zero", "even odd"}},
      {kZnCanvasVocabularyImageResizeQualities, {"none", "low", "medium", "high"}},
      {kZnCanvasVocabularyJoinStyles, {"bevel", "round", "miter"}},
      {kZnCanvasVocabularyCapStyles, {"butt", "round", "square"}},
  };
  for (const Row& row : rows) {
    // The sizes must agree before the loop, which indexes the vocabulary by the length of the
    // expected list.
    ASSERT_EQ(ZnCanvasVocabularyGetSize(row.vocabulary), row.words.size());
    for (uint32_t i = 0; i < row.words.size(); ++i) {
      EXPECT_EQ(TestNative(ZnNameGetString(ZnCanvasVocabularyGetWord(row.vocabulary, i))), row.words[i]);
      Held word(TestString(row.words[i]));
      uint32_t index = 99;
      ASSERT_TRUE(ZnCanvasVocabularyLookup(row.vocabulary, word, &index)) << row.words[i];
      EXPECT_EQ(index, i);
    }
    EXPECT_EQ(ZnCanvasVocabularyGetWord(row.vocabulary, static_cast<uint32_t>(row.words.size())), nullptr);
  }
}

TEST(CanvasLists, RulesAndTheirErrors) {
  struct Row {
    const char* what;
    bool (*read)(ZnValueRef list);
    // The address of the type variable, read when the check is made.
    ZnTypeInfoRef* error;
    std::vector<std::vector<double>> fits;
    std::vector<std::vector<double>> misfits;
  };
  // Static, so that the lambdas below can write to them without a capture. A lambda that captures
  // does not convert to the plain function pointer in Row.
  static ZnGRectangle rectangle;
  static ZnGPoint point;
  static ZnCanvasColor color;
  static float x, y;
  static ZnGAffineTransform matrix;
  static int32_t w, h;
  // Fits and misfits differ in how many numbers they hold. The values are not held to the ranges
  // named in the messages: a colour of 1, 2, 3 and an image size of -3, 0 both count as fits.
  const Row rows[] = {
      {"rectangle", [](ZnValueRef l) { return ZnCanvasRectangleFromList(l, &rectangle); },
       &kZnCanvasRectangleListFormatErrorTypeInfo, {{1, 2, 3, 4}}, {{}, {1, 2, 3}, {1, 2, 3, 4, 5}}},
      {"point", [](ZnValueRef l) { return ZnCanvasPointFromList(l, &point); }, &kZnCanvasPointListFormatErrorTypeInfo,
       {{1, 2}}, {{1}, {1, 2, 3}}},
      {"colour", [](ZnValueRef l) { return ZnCanvasColorFromList(l, &color); }, &kZnCanvasColorListFormatErrorTypeInfo,
       {{1, 2, 3}, {1, 2, 3, 4}}, {{1, 2}, {1, 2, 3, 4, 5}}},
      {"scale", [](ZnValueRef l) { return ZnCanvasScaleFromList(l, &x, &y); }, &kZnCanvasScaleListFormatErrorTypeInfo,
       {{1}, {1, 2}}, {{}, {1, 2, 3}}},
      {"translation", [](ZnValueRef l) { return ZnCanvasTranslationFromList(l, &x, &y); },
       &kZnCanvasTranslationListFormatErrorTypeInfo, {{1, 2}}, {{1}, {1, 2, 3}}},
      {"skew", [](ZnValueRef l) { return ZnCanvasSkewFromList(l, &x, &y); }, &kZnCanvasSkewListFormatErrorTypeInfo,
       {{1, 2}}, {{1}, {}}},
      {"radii", [](ZnValueRef l) { return ZnCanvasRadiiFromList(l, &x, &y); }, &kZnCanvasRadiiListFormatErrorTypeInfo,
       {{1, 2}}, {{1}, {1, 2, 3}}},
      {"matrix", [](ZnValueRef l) { return ZnCanvasMatrixFromList(l, &matrix); },
       &kZnCanvasTransformMatrixListFormatErrorTypeInfo, {{1, 2, 3, 4, 5, 6}}, {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6, 7}}},
      {"image size", [](ZnValueRef l) { return ZnCanvasImageSizeFromList(l, &w, &h); },
       &kZnCanvasImageSizeListFormatErrorTypeInfo, {{1, 2}, {-3, 0}}, {{1}, {1, 2, 3}}},
  };
  for (const Row& row : rows) {
    for (const auto& numbers : row.fits) {
      // This list is passed while still mutable, unlike those from TestNumberList, which are
      // copies made once the list is complete.
      ZnValueRef made = nullptr;
      ZnProperListCreateMutable(&made);
      for (double n : numbers) {
        ZnValueRef number = nullptr;
        ZnNumberCreateWithReal(n, &number);
        ZnProperListPushElementOntoBack(made, number);
        ZnValueRelease(number);
      }
      EXPECT_TRUE(row.read(made)) << row.what;
      // A reader that succeeds must also leave no error behind; one left pending would show up in
      // a later check.
      EXPECT_EQ(TestTakeError(), "") << row.what;
      ZnValueRelease(made);
    }
    for (const auto& numbers : row.misfits) {
      ZnValueRef made = nullptr;
      ZnProperListCreateMutable(&made);
      for (double n : numbers) {
        ZnValueRef number = nullptr;
        ZnNumberCreateWithReal(n, &number);
        ZnProperListPushElementOntoBack(made, number);
        ZnValueRelease(number);
      }
      EXPECT_FALSE(row.read(made)) << row.what << " of " << numbers.size();
      ZnTypeInfoRef type = nullptr;
      // Taking the error clears it for the next list. If none was thrown, type stays null and the
      // comparison below fails.
      TestTakeError(&type);
      EXPECT_EQ(type, *row.error) << row.what << " of " << numbers.size();
      ZnValueRelease(made);
    }
  }
}

TEST(CanvasLists, ColourListsWithStringsOrFiveNumbersThrowAndComponentsAreKept) {
  Held five(TestNumberList({0, 0, 0, 0, 0}));
  Held text(TestString("0.5"));
  Held one(TestNumberList({1}));
  // Fetched, not created: the element is not released here, and it relies on the list in five
  // staying alive.
  ZnValueRef zero = ZnProperListFetchElementAtIndex(five, 0);
  // Three elements is a valid length for a colour, so it is the string in the middle that has to
  // cause the refusal, even though its text reads as a number.
  Held with_string(TestList({zero, text.get(), zero}));
  for (ZnValueRef list : {five.get(), with_string.get()}) {
    Held color;
    ZnCanvasColorMakeWithList(list, color.slot());
    EXPECT_EQ(color.get(), nullptr);
    EXPECT_EQ(TestTakeError(), "Color parameter must be a list of 3 or 4 numbers between 0 and 1.");
  }
  // Components outside 0 to 1 are stored as they are, not clamped, and a missing fourth number
  // gives an alpha of 1. Both 1.5 and -0.25 are exact as floats, so they can be compared for
  // equality.
  Held outside(TestNumberList({1.5, -0.25, 0}));
  Held color;
  ZnCanvasColorMakeWithList(outside, color.slot());
  ASSERT_NE(color.get(), nullptr);
  ZnCanvasColor c = ZnCanvasColorGet(color);
  EXPECT_EQ(c.red, 1.5f);
  EXPECT_EQ(c.green, -0.25f);
  EXPECT_EQ(c.alpha, 1.0f);
}

// The negative half tells the rounding rules apart: 2.5 gives 3 and -2.5 gives -3, whereas adding
// a half and rounding down would give -2, and rounding halves to even would give 2 and -2.
TEST(CanvasLists, ImageSizesRoundHalvesAwayFromZero) {
  Held list(TestNumberList({2.5, -2.5}));
  int32_t width = 0, height = 0;
  ASSERT_TRUE(ZnCanvasImageSizeFromList(list, &width, &height));
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, -3);
}

TEST(CanvasLists, FloatsBecomeAListOfRealNumbers) {
  // The three values are exact in binary, so they survive the widening to double. Two of them are
  // whole numbers, which must still become reals and not integers.
  const float values[3] = {1.5f, -2.0f, 0.0f};
  Held list;
  ASSERT_TRUE(ZnCanvasListFromFloats(values, 3, list.slot()));
  ASSERT_EQ(ZnProperListGetLength(list), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    ZnValueRef element = ZnProperListFetchElementAtIndex(list, i);
    EXPECT_TRUE(ZnNumberIsReal(element));
    EXPECT_EQ(ZnNumberFetchAsReal(element), values[i]);
  }
}

TEST(CanvasModule, StartsAgainAfterItStops) {
  // The extension language stops and starts its modules again between runs.
  ZnCanvasFinalize();
  // Stopping clears the type variables and the shared constants, so code that runs across a
  // restart has to read them again.
  EXPECT_EQ(kZnCanvasRectangleTypeInfo, nullptr);
  EXPECT_EQ(ZnCanvasIdentityTransform(), nullptr);
  // The module must be running again when this test ends, since other tests and the environment's
  // TearDown count on it.
  ASSERT_TRUE(ZnCanvasInitialize());
  ASSERT_NE(kZnCanvasRectangleTypeInfo, nullptr);
  Held rectangle;
  ZnCanvasRectangleMakeWithLTRB(0, 0, 1, 1, rectangle.slot());
  EXPECT_EQ(ZnValueGetTypeInfo(rectangle), kZnCanvasRectangleTypeInfo);
  EXPECT_EQ(TestDescription(rectangle), "<rectangle (0, 0) - (1, 1)>");
  uint32_t index = 0;
  Held word(TestString("xor"));
  // The vocabularies must come back with the same numbering, not just the types.
  EXPECT_TRUE(ZnCanvasVocabularyLookup(kZnCanvasVocabularyBlendModes, word, &index));
  EXPECT_EQ(index, 10u);
}
