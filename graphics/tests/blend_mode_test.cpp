// The blend-mode table and the legacy blend modes: which slot holds what,
// the operation each blend index runs, and fills through every legacy ink
// against the ink operations pixel for pixel.
#include <random>

#include "context_test_support.h"
#include "graphics/inks.h"
#include "paints/paint_records.h"

namespace {

using BlendModes = GraphicsTest;

// Checks the blend table, the operation chosen for each legacy index, and real fills compared with
// those operations or with source-over. FillOver supplies the drawing tests with a repeatable
// random background, so two calls with one seed differ just by blend and colour. The last test
// covers dash lists instead. The fixture starts the library before each test and ends it
// afterwards.
TEST_F(BlendModes, TheTableHoldsWhatEachIndexNeeds) {
  for (int32_t index : {1, 2, 11, 24, 25, 26, 27, -1, 54}) {
    EXPECT_EQ(ZnGBlendModeTableGet(index), nullptr) << index;
  }
  for (int32_t index = 0; index < kZnGBlendModeCount; ++index) {
    if (index == 1 || index == 2 || index == 11 || (index >= 24 && index <= 27)) continue;
    kit::Xfermode* mode = ZnGBlendModeTableGet(index);
    ASSERT_NE(mode, nullptr) << index;
    kit::Xfermode::Mode number;
    // Index 13 counts as legacy although it sits among the low numbers; AsMode must refuse it just
    // as it refuses 28 and up.
    bool legacy = index >= 28 || index == 13;
    EXPECT_EQ(mode->AsMode(&number), !legacy) << index;
    // The table getter hands over a reference, which is given back once the mode has been queried.
    mode->Unref();
  }
  // TearDown finalizes a second time; the measure cache is null by then, which ZnKeyedStoreDestroy
  // accepts.
  ZnGFinalize();
  EXPECT_EQ(ZnGBlendModeTableGet(3), nullptr) << "no table, no modes";
}

TEST_F(BlendModes, LegacyOperationsByIndex) {
  EXPECT_EQ(ZnGLegacyBlendModeSelectOperation(52), 25);
  EXPECT_EQ(ZnGLegacyBlendModeSelectOperation(53), 26);
  EXPECT_EQ(ZnGLegacyBlendModeSelectOperation(11), 27);
  // Index 11 and the out-of-range 60 share operation 27.
  EXPECT_EQ(ZnGLegacyBlendModeSelectOperation(60), 27);
  EXPECT_EQ(ZnGLegacyBlendModeSelectOperation(13), 37);
  // 28 and 51 map to the index less 28, giving 0 and 23; 52 and 53 break that run with 25 and 26.
  EXPECT_EQ(ZnGLegacyBlendModeSelectOperation(28), 0);
  EXPECT_EQ(ZnGLegacyBlendModeSelectOperation(51), 23);
  EXPECT_EQ(ZnGLegacyBlendModeSelectOperation(20), 45);
  EXPECT_EQ(ZnGLegacyBlendModeSelectOperation(21), 44);
}

// A 16 x 16 destination of random premultiplied pixels, filled whole with
// one colour in one blend mode.
std::vector<uint32_t> FillOver(int32_t blend, uint32_t seed, float r, float g, float b, float a,
                               std::vector<uint32_t>* r_before = nullptr) {
  std::mt19937 engine(seed);
  Surface s(16, 16);
  for (uint32_t& p : s.Pixels()) {
    uint32_t alpha = engine() % 4 == 0 ? 255 : engine() % 256;
    uint32_t bits = engine();
    // Scaling by alpha keeps each channel at or below it, as premultiplied pixels require: byte
    // 200 at alpha 128 gives 200 * 128 / 255 = 100.
    p = Argb(alpha, (bits & 0xff) * alpha / 255, ((bits >> 8) & 0xff) * alpha / 255, ((bits >> 16) & 0xff) * alpha / 255);
  }
  // Copied before the fill, because the context draws straight into this vector.
  if (r_before != nullptr) *r_before = s.Pixels();
  ZnGContextSetBlendMode(*s, blend);
  ZnGContextSetFillRGBAColor(*s, r, g, b, a);
  ZnGContextAddRectangle(*s, {0, 0, 16, 16});
  EXPECT_TRUE(ZnGContextFill(*s));
  return s.Pixels();
}

TEST_F(BlendModes, LegacyInksRunTheirOperationOnEveryPixel) {
  for (int32_t blend = 28; blend <= 53; ++blend) {
    for (float alpha : {1.0f, 0.6f, 0.0f}) {
      std::vector<uint32_t> before;
      std::vector<uint32_t> after = FillOver(blend, uint32_t(blend), 0.8f, 0.3f, 0.55f, alpha, &before);
      // Truncated, as the context does with its colour components: 0.3 * 255 = 76.5 becomes 76.
      // Rounding here would give a different source pixel.
      uint32_t a = uint32_t(alpha * 255.0f);
      uint32_t src = ZnGPixelPremultiply(Argb(a, uint32_t(0.8f * 255.0f), uint32_t(0.3f * 255.0f), uint32_t(0.55f * 255.0f)));
      ZnInkOperation op = ZnInkOperationTable[ZnGLegacyBlendModeSelectOperation(blend)];
      for (size_t i = 0; i < after.size(); ++i) {
        // The destination is the first argument and the source the second.
        ASSERT_EQ(after[i], op(before[i], src)) << "blend " << blend << " alpha " << alpha << " pixel " << i;
      }
    }
  }
  // "noop" with a transparent source leaves the destination alone.
  std::vector<uint32_t> before;
  // EXPECT_EQ takes both arguments by reference, so before is compared after FillOver has filled
  // it.
  EXPECT_EQ(FillOver(33, 7, 1, 1, 1, 0, &before), before);
}

TEST_F(BlendModes, CopyAndTheNonSeparableModesDrawAsSourceOver) {
  std::vector<uint32_t> over = FillOver(kZnGBlendModeSourceOver, 3, 0.2f, 0.9f, 0.4f, 0.7f);
  // Seed and colour match the reference fill. Index 2 has no table entry either, but is not part
  // of this claim.
  for (int32_t blend : {1, 11, 24, 25, 26, 27, 54, -3}) {
    EXPECT_EQ(FillOver(blend, 3, 0.2f, 0.9f, 0.4f, 0.7f), over) << blend;
  }
}

TEST_F(BlendModes, DashIntervalsRepeatToAnEvenCount) {
  struct Case {
    // An odd list is repeated once, so three lengths become six intervals; an even list is kept as
    // it is.
    std::vector<float> lengths;
    std::vector<float> intervals;
  } cases[] = {{{5}, {5, 5}}, {{1, 2, 3}, {1, 2, 3, 1, 2, 3}}, {{4, 1}, {4, 1}}};
  for (const Case& c : cases) {
    ZnGDashesRef dashes = nullptr;
    ASSERT_TRUE(ZnGDashesCreate(0, c.lengths.data(), uint32_t(c.lengths.size()), &dashes));
    kit::RefPtr<kit::DashEffect> effect;
    ASSERT_TRUE(ZnGDashesCreatePathEffect(dashes, &effect));
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->Intervals(), c.intervals);
    ZnGDashesRelease(dashes);
  }
  // No lengths, or lengths that make no dashes: a solid stroke.
  float zero = 0;
  ZnGDashesRef dashes = nullptr;
  ASSERT_TRUE(ZnGDashesCreate(0, &zero, 1, &dashes));
  kit::RefPtr<kit::DashEffect> effect;
  // Success with a null effect means a solid stroke, so callers must test the effect as well as
  // the result.
  EXPECT_TRUE(ZnGDashesCreatePathEffect(dashes, &effect));
  EXPECT_FALSE(effect);
  ZnGDashesRelease(dashes);
}

}  // namespace
