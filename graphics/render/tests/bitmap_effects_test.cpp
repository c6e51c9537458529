// The bitmap-effects record: defaults, the stored block, the reach of
// shadows and glows, and the form the effects layers take.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/bitmap_effects.h"
#include "render/drawing_context.h"

namespace {

// Builds a record with all five flags set and many fields moved off their defaults, some to large
// values such as angle 359 or spread 255. A field lost or cut short in the stored block then shows
// up in the comparison.
ZnBitmapEffects AllFive() {
  ZnBitmapEffects e = {};
  e.flags = 0x1F;
  // The defaults come first, since the initialiser would overwrite the values set below.
  for (uint32_t kind = 0; kind < kZnBitmapEffectKindCount; ++kind) ZnBitmapEffectInitialize(e.effects[kind], kind);
  e.effects[kZnBitmapEffectDropShadow].knockout = false;
  e.effects[kZnBitmapEffectInnerShadow].angle = 359;
  e.effects[kZnBitmapEffectInnerShadow].distance = 32767;
  e.effects[kZnBitmapEffectOuterGlow].blend_mode = 6;
  e.effects[kZnBitmapEffectOuterGlow].spread = 255;
  e.effects[kZnBitmapEffectInnerGlow].source = 1;
  e.effects[kZnBitmapEffectInnerGlow].range = 7;
  e.effects[kZnBitmapEffectColorOverlay].color = 0x4D0A141Eu;
  e.effects[kZnBitmapEffectColorOverlay].blend_mode = 15;
  return e;
}

// Compares field by field, so padding bytes inside the structure cannot affect the result. A new
// field has to be added here, or the round trip will not notice it.
bool Equal(const ZnBitmapEffect& a, const ZnBitmapEffect& b) {
  return a.color == b.color && a.blend_mode == b.blend_mode && a.filter == b.filter && a.size == b.size &&
         a.spread == b.spread && a.angle == b.angle && a.range == b.range && a.source == b.source &&
         a.distance == b.distance && a.knockout == b.knockout;
}

TEST(BitmapEffects, DefaultsOfEachKind) {
  ZnBitmapEffect shadow, glow, overlay;
  ZnBitmapEffectInitialize(shadow, kZnBitmapEffectDropShadow);
  ZnBitmapEffectInitialize(glow, kZnBitmapEffectOuterGlow);
  ZnBitmapEffectInitialize(overlay, kZnBitmapEffectColorOverlay);
  // The top byte is the opacity, 0xBF or 191, over black.
  EXPECT_EQ(shadow.color, 0xBF000000u);
  EXPECT_EQ(shadow.filter, 3);
  EXPECT_EQ(shadow.size, 5);
  EXPECT_EQ(shadow.angle, 60);
  EXPECT_EQ(shadow.distance, 5);
  EXPECT_TRUE(shadow.knockout);
  EXPECT_EQ(glow.range, 255);
  EXPECT_EQ(glow.source, 0);
  EXPECT_EQ(overlay.color, 0xBF000000u);
  EXPECT_EQ(overlay.size, 0);
  int32_t dx = 0, dy = 0;
  ZnBitmapEffectShadowOffset(shadow, &dx, &dy);
  // Distance 5 at 60 degrees is 2.5 across and about 4.33 down, which the expected whole offsets
  // round to 3 and 4.
  EXPECT_EQ(dx, 3);
  EXPECT_EQ(dy, 4);
}

TEST(BitmapEffects, AllFiveMakeABlockOf45BytesThatReadsBack) {
  ZnBitmapEffects e = AllFive();
  ASSERT_EQ(ZnBitmapEffectsMeasure(&e), 45u);
  std::vector<uint8_t> block(45);
  ZnBitmapEffectsEncode(e, block.data());
  // The first two bytes hold the length with the high byte first, and the next two hold the flags
  // in the same way; 31 is all five bits.
  EXPECT_EQ(block[0], 0);
  EXPECT_EQ(block[1], 45);
  EXPECT_EQ(block[2], 0);
  EXPECT_EQ(block[3], 31);
  // The drop shadow first, then the outer glow (blend value 6 in its top
  // bits), the inner shadow, the inner glow and the overlay's blend byte.
  EXPECT_EQ(block[4], 0xBF);
  // The header takes 4 bytes and the drop shadow 10, so the outer glow begins at 14. Its fifth
  // byte carries the blend value in the upper four bits.
  EXPECT_EQ(block[14 + 4] >> 4, 6);
  // The overlay fills the last 5 bytes, 40 to 44, and its blend value 15 in the upper four bits
  // gives 0xF0.
  EXPECT_EQ(block[44], 0xF0);
  ZnBitmapEffects back;
  ASSERT_TRUE(ZnBitmapEffectsDecode(block.data(), block.size(), &back));
  EXPECT_EQ(back.flags, 31u);
  for (uint32_t kind = 0; kind < kZnBitmapEffectKindCount; ++kind) {
    EXPECT_TRUE(Equal(back.effects[kind], e.effects[kind])) << "kind " << kind;
  }
  // No record still measures as the bare header of 4 bytes.
  EXPECT_EQ(ZnBitmapEffectsMeasure(nullptr), 4u);
}

TEST(BitmapEffects, BlockLengthsLongerAreSkippedShorterRefused) {
  ZnBitmapEffects e = {};
  e.flags = 1u << kZnBitmapEffectColorOverlay;
  ZnBitmapEffectInitialize(e.effects[kZnBitmapEffectColorOverlay], kZnBitmapEffectColorOverlay);
  // An overlay alone takes 4 + 5 = 9 bytes. The three extra ones hold 0xAA, so a decoder that read
  // them as data would meet something other than zero.
  std::vector<uint8_t> block(9 + 3, 0xAA);
  ZnBitmapEffectsEncode(e, block.data());
  block[1] = 12;  // three bytes a later writer appended
  ZnBitmapEffects back;
  ASSERT_TRUE(ZnBitmapEffectsDecode(block.data(), block.size(), &back));
  EXPECT_EQ(back.effects[kZnBitmapEffectColorOverlay].color, 0xBF000000u);
  // A length short of the effects its flags announce.
  block[1] = 8;
  // The size passed is 8 as well, so length and size agree and the refusal can only come from the
  // missing ninth byte.
  EXPECT_FALSE(ZnBitmapEffectsDecode(block.data(), 8, &back));
  // A length that is not the block's size.
  block[1] = 9;
  EXPECT_FALSE(ZnBitmapEffectsDecode(block.data(), 12, &back));
  // Here the length also agrees with the size, but three bytes cannot hold the 4-byte header.
  const uint8_t too_short[3] = {0, 3, 0};
  EXPECT_FALSE(ZnBitmapEffectsDecode(too_short, 3, &back));
}

TEST(BitmapEffects, BoundsOfADropShadowAndAnOuterGlow) {
  ZnBitmapEffects e = {};
  e.flags = 1u << kZnBitmapEffectDropShadow;
  ZnBitmapEffectInitialize(e.effects[kZnBitmapEffectDropShadow], kZnBitmapEffectDropShadow);
  ZnRectangle r = ZnBitmapEffectsComputeBounds(&e, {0, 0, 100, 50});
  // The shadow is moved by (3, 4) and grown by its size 5 on every side: left 0 + 3 - 5 = -2, top
  // 0 + 4 - 5 = -1, right 100 + 3 + 5 = 108 and bottom 50 + 4 + 5 = 59.
  EXPECT_EQ(r.x, -2);
  EXPECT_EQ(r.y, -1);
  EXPECT_EQ(r.x + r.width, 108);
  EXPECT_EQ(r.y + r.height, 59);
  EXPECT_FALSE(ZnBitmapEffectsStayInside(&e));
  // The drop shadow is still filled in but its flag is gone, so it must not count any more. The
  // glow has no offset and adds 5 on each side, 20 + 10 = 30, and the inner shadow adds nothing.
  e.flags = (1u << kZnBitmapEffectOuterGlow) | (1u << kZnBitmapEffectInnerShadow);
  ZnBitmapEffectInitialize(e.effects[kZnBitmapEffectOuterGlow], kZnBitmapEffectOuterGlow);
  r = ZnBitmapEffectsComputeBounds(&e, {10, 10, 20, 20});
  EXPECT_EQ(r.x, 5);
  EXPECT_EQ(r.width, 30);
  e.flags = 1u << kZnBitmapEffectInnerShadow;
  r = ZnBitmapEffectsComputeBounds(&e, {10, 10, 20, 20});
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.width, 20);
  EXPECT_TRUE(ZnBitmapEffectsStayInside(&e));
  // Without a record nothing can reach outside the object.
  EXPECT_TRUE(ZnBitmapEffectsStayInside(nullptr));
}

TEST(BitmapEffects, ClipTakesInTheObjectPixelsTheShadowsOfTheAreaComeFrom) {
  ZnBitmapEffects e = {};
  e.flags = 1u << kZnBitmapEffectDropShadow;
  ZnBitmapEffectInitialize(e.effects[kZnBitmapEffectDropShadow], kZnBitmapEffectDropShadow);
  // The area right of the object: only the shadow reaches it, cast by the
  // object's right part (moved back by the offset and grown by the size).
  ZnRectangle clip = ZnBitmapEffectsComputeClip(&e, {0, 0, 100, 50}, {100, 0, 10, 60});
  // The area from 100 to 110 moved back by 3 and grown by 5 is 92 to 112, and the object ends it
  // at 100.
  EXPECT_EQ(clip.x, 92);
  EXPECT_EQ(clip.x + clip.width, 100);
  e.flags = 0;
  clip = ZnBitmapEffectsComputeClip(&e, {0, 0, 100, 50}, {100, 0, 10, 60});
  // Without effects only the object itself can paint, and it ends at 100, where the area begins.
  EXPECT_EQ(clip.width, 0);
}

TEST(BitmapEffects, GraphicsFormMapsBlendValuesSpreadsOffsetsAndTheGlowSource) {
  ZnBitmapEffects e = AllFive();
  ZnGBitmapEffects g = ZnBitmapEffectsToGraphics(e);
  EXPECT_EQ(g.flags, 0x1F);
  EXPECT_EQ(g.drop_shadow.blend_mode, kZnGBlendModeSourceOver);
  EXPECT_FLOAT_EQ(g.drop_shadow.x_offset, 3);
  EXPECT_FLOAT_EQ(g.drop_shadow.y_offset, 4);
  EXPECT_FALSE(g.drop_shadow.knockout);
  EXPECT_EQ(g.outer_glow.blend_mode, kZnGBlendModeColorDodge);
  // The stored spread runs from 0 to 255, and its top value maps to 1.0.
  EXPECT_FLOAT_EQ(g.outer_glow.spread, 1.0f);
  EXPECT_FALSE(g.inner_glow.inverted) << "source center";
  EXPECT_EQ(g.layer.blend_mode, kZnGBlendModeLuminosity);
  EXPECT_EQ(g.layer.color, 0x4D0A141Eu);
  // The entries for 8 and 9 are 21 and 20, against the rising order of their neighbours, so the
  // mapping cannot be replaced by adding a constant.
  const int32_t table[16] = {2, 13, 14, 15, 16, 17, 18, 19, 21, 20, 22, 23, 24, 25, 26, 27};
  for (uint8_t v = 0; v < 16; ++v) EXPECT_EQ(ZnBitmapEffectBlendIndex(v), table[v]);
  // With all five flags set, two exchanged bits would go unnoticed; a single flag shows that this
  // one lands on its own graphics bit.
  e.flags = 1u << kZnBitmapEffectOuterGlow;
  g = ZnBitmapEffectsToGraphics(e);
  EXPECT_EQ(g.flags, kZnGBitmapEffectOuterGlow);
}

TEST(BitmapEffects, AssignCopiesAndDestroyFrees) {
  ZnBitmapEffects source = AllFive();
  ZnBitmapEffects* mine = nullptr;
  ASSERT_TRUE(ZnBitmapEffectsAssign(&mine, &source));
  ASSERT_NE(mine, nullptr);
  // The holder gets a block of its own, so the source may change or go away afterwards.
  EXPECT_NE(mine, &source);
  EXPECT_EQ(mine->flags, 31u);
  // Assigning null frees the copy and clears the pointer, which makes the pointer fit for the next
  // assignment.
  ASSERT_TRUE(ZnBitmapEffectsAssign(&mine, nullptr));
  EXPECT_EQ(mine, nullptr);
  ASSERT_TRUE(ZnBitmapEffectsAssign(&mine, &source));
  ZnBitmapEffectsDestroy(&mine);
  EXPECT_EQ(mine, nullptr);
}

}  // namespace

namespace {

// The drawing context draws an effects layer from the engine's record: a
// red square with the default drop shadow (opacity 191, offset (3, 4),
// size 0 here so that the shadow keeps hard edges).
TEST(BitmapEffects, DrawingContextDrawsTheRecordThroughAnEffectsLayer) {
  // The context draws straight into this vector, so it is declared first and outlives the context.
  // It starts as opaque white, with 40 pixels of 4 bytes to a row.
  std::vector<uint32_t> pixels(40 * 40, 0xFFFFFFFFu);
  ZnGraphicsContext context(40, 40, 40 * 4, pixels.data(), false);
  ZnBitmapEffects e = {};
  e.flags = 1u << kZnBitmapEffectDropShadow;
  ZnBitmapEffectInitialize(e.effects[kZnBitmapEffectDropShadow], kZnBitmapEffectDropShadow);
  e.effects[kZnBitmapEffectDropShadow].size = 0;
  e.effects[kZnBitmapEffectDropShadow].knockout = false;
  context.SetInk(3);
  context.SetOpacity(255);
  ASSERT_TRUE(context.BeginLayerWithEffects(&e, ZnRectangle{10, 10, 10, 10}));
  context.SetForeground(ZnColor{0xFFFF, 0, 0, 0});
  context.FillRect(ZnRectangle{10, 10, 10, 10}, false);
  // The layer has to be ended before the pixels are read, because the shadow is made from what was
  // drawn inside it.
  context.EndLayer();
  auto at = [&](int x, int y) { return pixels[size_t(y) * 40 + x]; };
  // The square covers 10 to 19 both ways and its shadow 13 to 22 across and 14 to 23 down. This
  // pixel lies in both, and the red has to be on top.
  EXPECT_EQ(at(15, 15), 0xFFFF0000u);
  // Black at 191 over white: 255 - 191 = 64 of white remains.
  EXPECT_EQ(at(21, 22) & 0xFFFFFF, 0x404040u);
  // One pixel past the shadow's last column and row. It has to stay white, which also shows that a
  // size of 0 does not blur the edge.
  EXPECT_EQ(at(23, 24) & 0xFFFFFF, 0xFFFFFFu);
  // Inside the square but left of and above the shadow, so it is plain red.
  EXPECT_EQ(at(12, 11) & 0xFFFFFF, 0xFF0000u);
}

}  // namespace
