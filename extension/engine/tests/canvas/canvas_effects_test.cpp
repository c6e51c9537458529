// Layer effects of the canvas module: defaults by kind, property arrays
// and their errors, getters and setters, and the layer-effects record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "canvas_test_support.h"
#include "extension/canvas_drawing.h"
#include "extension/canvas_paints.h"
#include "graphics/effects.h"

namespace {

// An array of the key-value pairs, in that order.
ZnValueRef Properties(std::initializer_list<std::pair<const char*, ZnValueRef>> entries) {
  ZnArrayRef array = nullptr;
  ZnArrayCreateMutable(&array);
  for (const auto& [key, value] : entries) {
    ZnNameRef name = nullptr;
    ZnNameCreateWithNativeChars(key, uint32_t(std::strlen(key)), &name);
    ZnArrayStoreValue(array, false, name, value);
    ZnValueRelease(name);
  }
  return array;
}

ZnValueRef Number(double value) {
  ZnNumberRef number = nullptr;
  ZnNumberCreateWithReal(value, &number);
  return number;
}

ZnValueRef Integer(int32_t value) {
  ZnNumberRef number = nullptr;
  ZnNumberCreateWithInteger(value, &number);
  return number;
}

ZnValueRef MakeEffect(int32_t kind) {
  ZnValueRef effect = nullptr;
  ZnCanvasEffectMake(kind, &effect);
  return effect;
}

std::string Word(ZnValueRef effect, void (*getter)(ZnValueRef, ZnValueRef*)) {
  Held word;
  getter(effect, word.slot());
  return TestNative(static_cast<ZnStringRef>(word.get()));
}

}  // namespace

TEST(CanvasEffects, KindsStartWithTheirDefaults) {
  for (int32_t kind = 0; kind <= 4; ++kind) {
    Held effect(MakeEffect(kind));
    ASSERT_NE(effect.get(), nullptr);
    const ZnCanvasEffectPayload& e = ZnCanvasEffectGet(effect);
    EXPECT_EQ(e.blend_mode, 2u);
    EXPECT_EQ(e.color, ZnCanvasOpaqueBlack());
    EXPECT_EQ(Word(effect, ZnCanvasEffectGetBlendModeAsString), "source over");
  }
  Held shadow(MakeEffect(2));
  float size = 0, spread = -1, distance = 0, angle = 0;
  bool knockout = false;
  ZnCanvasEffectGetSize(shadow, &size);
  ZnCanvasEffectGetSpread(shadow, &spread);
  ZnCanvasEffectGetDistance(shadow, &distance);
  ZnCanvasEffectGetAngle(shadow, &angle);
  ZnCanvasEffectGetKnockOut(shadow, &knockout);
  EXPECT_EQ(size, 5.0f);
  EXPECT_EQ(spread, 0.0f);
  EXPECT_EQ(distance, 5.0f);
  EXPECT_EQ(angle, 60.0f);
  EXPECT_TRUE(knockout);
  EXPECT_EQ(Word(shadow, ZnCanvasEffectGetTypeAsString), "outer shadow");
  Held glow(MakeEffect(3));
  EXPECT_EQ(Word(glow, ZnCanvasEffectGetSourceAsString), "edge");
  // A kind without a word has none.
  Held odd(MakeEffect(7));
  Held type;
  ZnCanvasEffectGetTypeAsString(odd, type.slot());
  EXPECT_EQ(type.get(), nullptr);
  int32_t evaluated = -1;
  ZnCanvasEffectEvaluateType(3, &evaluated);
  EXPECT_EQ(evaluated, 3);
}

TEST(CanvasEffects, AnEmptyPropertyArrayGivesTheDefaults) {
  Held empty(Properties({}));
  Held made;
  ZnCanvasEffectMakeWithPropertyArray(2, empty, made.slot());
  Held plain(MakeEffect(2));
  ASSERT_NE(made.get(), nullptr);
  EXPECT_TRUE(ZnValueIsEqualTo(made, plain));
}

TEST(CanvasEffects, PropertyArraysSetWhatTheyName) {
  Held red;
  ZnCanvasColorMakeRGBA(1, 0, 0, 1, red.slot());
  Held seven(Number(7)), two(Number(2)), mode(TestString("Multiply")), center(TestString("CENTER"));
  Held shadow_properties(Properties({{"SIZE", seven}, {"Distance", two}, {"color", red}, {"blend mode", mode}}));
  Held shadow;
  ZnCanvasEffectMakeWithPropertyArray(1, shadow_properties, shadow.slot());
  ASSERT_NE(shadow.get(), nullptr) << TestTakeError();
  const ZnCanvasEffectPayload& s = ZnCanvasEffectGet(shadow);
  EXPECT_EQ(s.size, 7.0f);
  EXPECT_EQ(s.distance, 2.0f);
  EXPECT_EQ(s.angle, 60.0f);
  EXPECT_EQ(s.color, red.get());
  EXPECT_EQ(Word(shadow, ZnCanvasEffectGetBlendModeAsString), "multiply");

  Held only_source(Properties({{"source", center}}));
  Held glow;
  ZnCanvasEffectMakeWithPropertyArray(3, only_source, glow.slot());
  ASSERT_NE(glow.get(), nullptr) << TestTakeError();
  EXPECT_EQ(Word(glow, ZnCanvasEffectGetSourceAsString), "center");

  Held off(Properties({{"knockout", kZnFalse}}));
  Held outer;
  ZnCanvasEffectMakeWithPropertyArray(2, off, outer.slot());
  ASSERT_NE(outer.get(), nullptr) << TestTakeError();
  EXPECT_FALSE(ZnCanvasEffectGet(outer).knockout);
}

// The first error stops the operation and no effect is made; the sort of
// the value is checked before the kind.
TEST(CanvasEffects, PropertyArrayErrors) {
  Held five(Number(5)), one(Integer(1)), three(Integer(3)), text_five(TestString("5")), normal(TestString("normal")),
      middle(TestString("middle")), edge(TestString("edge"));
  struct Row {
    int32_t kind;
    const char* key;
    ZnValueRef value;
    ZnTypeInfoRef* type;
    const char* message;
  };
  const Row rows[] = {
      {1, "radius", five, &kZnCanvasEffectInvalidPropertyErrorTypeInfo, "Unrecognised effect property \"radius\"."},
      {0, "size", five, &kZnCanvasEffectPropertyNotAvailableErrorTypeInfo,
       "Property \"size\" not valid for effect type color overlay"},
      {0, "size", text_five, &kZnCanvasEffectPropertyInvalidValueErrorTypeInfo,
       "Invalid value for effect property \"size\" - 5"},
      {2, "knockout", one, &kZnCanvasEffectPropertyInvalidValueErrorTypeInfo,
       "Invalid value for effect property \"knockout\" - 1"},
      {1, "knockout", kZnTrue, &kZnCanvasEffectPropertyNotAvailableErrorTypeInfo,
       "Property \"knockout\" not valid for effect type inner shadow"},
      {1, "blend mode", normal, &kZnCanvasEffectPropertyInvalidValueErrorTypeInfo,
       "Invalid value for effect property \"blend mode\" - normal"},
      {0, "color", normal, &kZnCanvasEffectPropertyInvalidValueErrorTypeInfo,
       "Invalid value for effect property \"color\" - normal"},
      {3, "source", middle, &kZnCanvasEffectPropertyInvalidValueErrorTypeInfo,
       "Invalid value for effect property \"source\" - middle"},
      {1, "source", edge, &kZnCanvasEffectPropertyNotAvailableErrorTypeInfo,
       "Property \"source\" not valid for effect type inner shadow"},
      {3, "source", three, &kZnCanvasEffectPropertyInvalidValueErrorTypeInfo,
       "Invalid value for effect property \"source\" - 3"},
      {4, "distance", three, &kZnCanvasEffectPropertyNotAvailableErrorTypeInfo,
       "Property \"distance\" not valid for effect type outer glow"},
      {3, "angle", three, &kZnCanvasEffectPropertyNotAvailableErrorTypeInfo,
       "Property \"angle\" not valid for effect type inner glow"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    Held properties(Properties({{row.key, row.value}}));
    Held effect;
    ZnCanvasEffectMakeWithPropertyArray(row.kind, properties, effect.slot());
    EXPECT_EQ(effect.get(), nullptr);
    ZnTypeInfoRef type = nullptr;
    EXPECT_EQ(TestTakeError(&type), row.message);
    EXPECT_EQ(type, *row.type);
  }
}

TEST(CanvasEffects, SettersMakeNewEffectsAndRefuseWhatTheKindLacks) {
  Held effect(MakeEffect(2));
  ZnValueRef before = effect.get();
  ZnCanvasEffectSetSize(9, effect.slot());
  ASSERT_NE(effect.get(), before);
  float size = 0;
  ZnCanvasEffectGetSize(effect, &size);
  EXPECT_EQ(size, 9.0f);
  ZnCanvasEffectSetKnockOut(false, effect.slot());
  bool knockout = true;
  ZnCanvasEffectGetKnockOut(effect, &knockout);
  EXPECT_FALSE(knockout);

  // The overlay has no size: the variable stays as it was.
  Held overlay(MakeEffect(0));
  ZnValueRef kept = overlay.get();
  ZnCanvasEffectSetSize(3, overlay.slot());
  EXPECT_EQ(overlay.get(), kept);
  EXPECT_EQ(TestTakeError(), "Property \"size\" not valid for effect type color overlay");
  float read = -1;
  ZnCanvasEffectGetSpread(overlay, &read);
  EXPECT_EQ(read, -1.0f);
  EXPECT_EQ(TestTakeError(), "Property \"spread\" not valid for effect type color overlay");
  Held source;
  ZnCanvasEffectGetSourceAsString(effect, source.slot());
  EXPECT_EQ(source.get(), nullptr);
  EXPECT_EQ(TestTakeError(), "Property \"source\" not valid for effect type outer shadow");

  Held normal(TestString("normal"));
  ZnCanvasEffectSetBlendModeAsString(normal, overlay.slot());
  EXPECT_EQ(overlay.get(), kept);
  ZnTypeInfoRef type = nullptr;
  EXPECT_EQ(TestTakeError(&type), "Invalid value for effect property \"blend mode\" - normal");
  EXPECT_EQ(type, kZnCanvasEffectPropertyInvalidValueErrorTypeInfo);
  Held screen(TestString("SCREEN"));
  ZnCanvasEffectSetBlendModeAsString(screen, overlay.slot());
  EXPECT_EQ(Word(overlay, ZnCanvasEffectGetBlendModeAsString), "screen");

  Held glow(MakeEffect(3));
  Held wrong(TestString("inside"));
  ZnValueRef glow_before = glow.get();
  ZnCanvasEffectSetSourceAsString(wrong, glow.slot());
  EXPECT_EQ(glow.get(), glow_before);
  EXPECT_EQ(TestTakeError(), "Invalid value for effect property \"source\" - inside");
  Held center(TestString("center"));
  ZnCanvasEffectSetSourceAsString(center, glow.slot());
  EXPECT_EQ(Word(glow, ZnCanvasEffectGetSourceAsString), "center");
}

TEST(CanvasEffects, LayerEffectsRecordByKind) {
  Held half;
  ZnCanvasColorMakeRGBA(1, 0.5f, 0, 0.5f, half.slot());
  Held glow(MakeEffect(3));
  ZnCanvasEffectSetColor(half, glow.slot());
  ZnCanvasEffectSetSpread(2, glow.slot());
  ZnGBitmapEffects effects;
  ZnCanvasEffectToBitmapEffects(glow, &effects);
  EXPECT_EQ(effects.flags, kZnGBitmapEffectInnerGlow);
  EXPECT_EQ(effects.inner_glow.color, 0x7FFF7F00u);
  EXPECT_EQ(effects.inner_glow.blend_mode, 2);
  EXPECT_EQ(effects.inner_glow.size, 5.0f);
  EXPECT_EQ(effects.inner_glow.spread, 1.0f);
  EXPECT_TRUE(effects.inner_glow.inverted);
  Held center(TestString("center"));
  ZnCanvasEffectSetSourceAsString(center, glow.slot());
  ZnCanvasEffectSetSpread(-1, glow.slot());
  ZnCanvasEffectToBitmapEffects(glow, &effects);
  EXPECT_FALSE(effects.inner_glow.inverted);
  EXPECT_EQ(effects.inner_glow.spread, 0.0f);

  Held shadow(MakeEffect(2));
  ZnCanvasEffectSetAngle(90, shadow.slot());
  ZnCanvasEffectSetDistance(10, shadow.slot());
  ZnCanvasEffectToBitmapEffects(shadow, &effects);
  EXPECT_EQ(effects.flags, kZnGBitmapEffectDropShadow);
  EXPECT_NEAR(effects.drop_shadow.x_offset, 0.0f, 1e-5);
  EXPECT_NEAR(effects.drop_shadow.y_offset, 10.0f, 1e-5);
  EXPECT_TRUE(effects.drop_shadow.knockout);
  EXPECT_EQ(effects.drop_shadow.color, 0xFF000000u);

  const std::pair<int32_t, uint8_t> flags[] = {{0, kZnGBitmapEffectColorOverlay},
                                               {1, kZnGBitmapEffectInnerShadow},
                                               {4, kZnGBitmapEffectOuterGlow},
                                               {9, 0}};
  for (const auto& [kind, flag] : flags) {
    Held effect(MakeEffect(kind));
    ZnCanvasEffectToBitmapEffects(effect, &effects);
    EXPECT_EQ(effects.flags, flag) << kind;
  }
  Held inner(MakeEffect(1));
  ZnCanvasEffectToBitmapEffects(inner, &effects);
  EXPECT_NEAR(effects.inner_shadow.x_offset, 2.5f, 1e-5);
  EXPECT_NEAR(effects.inner_shadow.y_offset, 5.0f * std::sin(60.0 * M_PI / 180.0), 1e-5);
}

TEST(CanvasEffects, EqualityIgnoresFieldsTheKindLacks) {
  ZnCanvasEffectPayload a = {0, 2, ZnCanvasOpaqueBlack(), 1, 2, 3, 4, true, 1};
  ZnCanvasEffectPayload b = {0, 2, ZnCanvasOpaqueBlack(), 9, 8, 7, 6, false, 0};
  Held left, right;
  ASSERT_TRUE(ZnCanvasEffectCreate(a, left.slot()));
  ASSERT_TRUE(ZnCanvasEffectCreate(b, right.slot()));
  EXPECT_TRUE(ZnValueIsEqualTo(left, right));
  EXPECT_EQ(ZnValueHash(left), ZnValueHash(right));
}
