// The per-pixel ink operations: the worked examples, the rules every legacy
// ink shares, the shared arithmetic, and equality with pixman for the
// operators that have the same formula there.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/inks.h"
#include "inks/ink_arithmetic.h"
#include "pixel_test_support.h"

namespace {

struct OperationCase {
  const char* what;
  unsigned operation;
  uint32_t dst;
  uint32_t src;
  uint32_t expected;
};

TEST(InkOperations, WorkedExamples) {
  const OperationCase cases[] = {
      {"srcAnd", 1, Argb(128, 64, 32, 16), Argb(255, 0, 0, 255), Argb(255, 0, 0, 143)},
      {"transparent, key source", 20, Argb(255, 128, 64, 32), Argb(128, 0, 0, 0), Argb(255, 128, 64, 32)},
      {"transparent, opaque black", 20, Argb(255, 128, 64, 32), Argb(255, 0, 0, 0), Argb(255, 0, 0, 0)},
      {"addOver", 18, Argb(255, 160, 0, 128), Argb(255, 128, 0, 192), Argb(255, 32, 0, 64)},
      {"subOver", 22, Argb(255, 93, 56, 112), Argb(255, 56, 55, 98), Argb(255, 219, 255, 242)},
      {"subPin", 19, Argb(255, 93, 56, 112), Argb(255, 56, 55, 98), Argb(255, 0, 0, 0)},
      {"source over", kZnInkOpSourceOver, Argb(255, 16, 32, 48), Argb(128, 64, 64, 64), Argb(255, 72, 80, 88)},
      {"srcCopy entry is source over", 3, Argb(255, 16, 32, 48), Argb(128, 64, 64, 64), Argb(255, 72, 80, 88)},
      {"difference of equal opaque pixels", kZnInkOpDifference, Argb(255, 90, 20, 200), Argb(255, 90, 20, 200),
       Argb(255, 0, 0, 0)},
      {"clear leaves black of the covered alpha", 0, Argb(128, 64, 64, 64), Argb(128, 64, 64, 64),
       Argb(191, 64, 64, 64)},
  };
  for (const OperationCase& c : cases) {
    EXPECT_EQ(ZnInkOperationTable[c.operation](c.dst, c.src), c.expected) << c.what;
  }
}

TEST(InkOperations, LegacyInksKeepTheDestinationUnderATransparentSourceAndTakeTheSourceOverATransparentDestination) {
  PixelSource pixels(1);
  for (unsigned op = 0; op < 24; ++op) {
    if (op == 3) continue;
    for (int i = 0; i < 200; ++i) {
      uint32_t d = pixels.Premultiplied();
      uint32_t s = pixels.Premultiplied();
      EXPECT_EQ(ZnInkOperationTable[op](d, s & 0x00ffffffu), d) << "operation " << op;
      if ((s >> 24) != 0) {
        EXPECT_EQ(ZnInkOperationTable[op](d & 0x00ffffffu, s), s) << "operation " << op;
      }
    }
  }
}

// Every operation keeps premultiplied pixels premultiplied: no channel above
// the alpha, and no carry from one channel into the next.
TEST(InkOperations, ResultsOfPremultipliedPixelsArePremultiplied) {
  PixelSource pixels(2);
  for (unsigned op = 0; op < kZnInkOperationCount; ++op) {
    // Difference wraps its channels by design; soft light's wrapping sums
    // can leave a channel above the alpha.
    if (op == kZnInkOpDifference || op == kZnInkOpSoftLight) continue;
    for (int i = 0; i < 4000; ++i) {
      uint32_t d = pixels.Premultiplied();
      uint32_t s = pixels.Premultiplied();
      uint32_t r = ZnInkOperationTable[op](d, s);
      uint32_t a = r >> 24;
      ASSERT_LE((r >> 16) & 0xff, a) << "operation " << op << " d " << std::hex << d << " s " << s;
      ASSERT_LE((r >> 8) & 0xff, a) << "operation " << op << " d " << std::hex << d << " s " << s;
      ASSERT_LE(r & 0xff, a) << "operation " << op << " d " << std::hex << d << " s " << s;
    }
  }
}

TEST(InkArithmetic, RoundedDivisionAndUnpremultiplyAreExact) {
  for (uint32_t x = 0; x <= 65025; ++x) {
    ASSERT_EQ(zn_ink::Round255(x), (2 * x + 255) / 510) << x;
  }
  for (uint32_t a = 1; a < 255; ++a) {
    for (uint32_t c = 0; c < 256; ++c) {
      ASSERT_EQ(zn_ink::UnpremultiplyChannel(c, a), (c * 255 / a) & 0xff) << c << "/" << a;
    }
  }
  EXPECT_EQ(zn_ink::Unpremultiply(Argb(255, 1, 2, 3)), Argb(255, 1, 2, 3));
  EXPECT_EQ(zn_ink::Unpremultiply(Argb(128, 64, 32, 128)), Argb(0, 127, 63, 255));
  // Channels above the alpha keep the low 8 bits of the quotient.
  EXPECT_EQ(zn_ink::Unpremultiply(Argb(1, 2, 0, 0)), Argb(0, (2 * 255) & 0xff, 0, 0));
}

TEST(InkArithmetic, SquareRootTableAndIntegerSquareRoot) {
  for (uint32_t i = 0; i < 1024; ++i) {
    ASSERT_EQ(kZnSqrtTable[i], static_cast<uint16_t>(std::lround(2048 * std::sqrt(double(i))))) << i;
  }
  EXPECT_EQ(kZnSqrtTable[1023], 65504);
  const struct {
    uint32_t v, root;
  } roots[] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {1023, 31}, {1024, 32}, {1090, 32}, {4095, 63}, {65025, 254}};
  for (const auto& r : roots) EXPECT_EQ(zn_ink::IntegerSqrt(r.v), r.root) << r.v;
  // Values from 1024 on look up v >> 2k, dropping low bits: the root may
  // come out one below the truncated one, never above it.
  for (uint32_t v = 0; v < 65536; ++v) {
    uint32_t floor_root = static_cast<uint32_t>(std::sqrt(double(v)));
    uint32_t root = zn_ink::IntegerSqrt(v);
    ASSERT_TRUE(root == floor_root || root + 1 == floor_root || (v < 1024 && root == floor_root + 1)) << v;
  }
}

// Soft light, pinned in its three cases: 2s >= sa with 8d >= da (the
// square root), 2s < sa, and 2s >= sa with 8d < da. The last two keep
// their sums to 16 and 32 bits as the blend always has, which is what
// makes a dark destination under a light source come out light.
TEST(InkOperations, SoftLightCases) {
  const OperationCase cases[] = {
      {"square-root case", kZnInkOpSoftLight, Argb(255, 128, 64, 200), Argb(255, 200, 255, 160),
       Argb(255, 158, 127, 206)},
      {"dark source", kZnInkOpSoftLight, Argb(255, 128, 64, 200), Argb(255, 20, 100, 0), Argb(255, 53, 10, 42)},
      {"dark destination", kZnInkOpSoftLight, Argb(255, 10, 20, 31), Argb(255, 200, 255, 160),
       Argb(255, 254, 235, 17)},
      {"translucent", kZnInkOpSoftLight, Argb(200, 100, 10, 150), Argb(100, 90, 20, 0), Argb(222, 132, 17, 165)},
      {"transparent destination", kZnInkOpSoftLight, 0, Argb(100, 90, 20, 0), Argb(100, 90, 20, 0)},
  };
  for (const OperationCase& c : cases) {
    EXPECT_EQ(ZnInkOperationTable[c.operation](c.dst, c.src), c.expected) << c.what;
  }
}

// The operators pixman computes with the same premultiplied formula and the
// same rounding.
TEST(InkOperations, EqualToPixman) {
  const struct {
    unsigned operation;
    pixman_op_t pixman;
    const char* name;
  } pairs[] = {
      {kZnInkOpSourceOver, PIXMAN_OP_OVER, "over"},          {kZnInkOpSourceIn, PIXMAN_OP_IN, "in"},
      {kZnInkOpPlus, PIXMAN_OP_ADD, "add"},                  {kZnInkOpScreen, PIXMAN_OP_SCREEN, "screen"},
      {kZnInkOpOverlay, PIXMAN_OP_OVERLAY, "overlay"},       {kZnInkOpDarken, PIXMAN_OP_DARKEN, "darken"},
      {kZnInkOpLighten, PIXMAN_OP_LIGHTEN, "lighten"},       {kZnInkOpHardLight, PIXMAN_OP_HARD_LIGHT, "hard light"},
      {kZnInkOpExclusion, PIXMAN_OP_EXCLUSION, "exclusion"},
  };
  constexpr int kCount = 20000;
  PixelSource pixels(3);
  std::vector<uint32_t> src = pixels.Premultiplied(kCount);
  std::vector<uint32_t> dst = pixels.Premultiplied(kCount);
  for (const auto& pair : pairs) {
    std::vector<uint32_t> expected = dst;
    PixmanCompositeRow(pair.pixman, expected.data(), src.data(), kCount);
    int mismatches = 0;
    for (int i = 0; i < kCount && mismatches < 5; ++i) {
      uint32_t ours = ZnInkOperationTable[pair.operation](dst[i], src[i]);
      if (ours != expected[i]) {
        ++mismatches;
        ADD_FAILURE() << pair.name << ": dst " << std::hex << dst[i] << " src " << src[i] << " gives " << ours
                      << ", pixman " << expected[i];
      }
    }
  }
}

TEST(InkNames, InStoredOrder) {
  EXPECT_STREQ(kZnInkNames[kZnInkClear], "clear");
  EXPECT_STREQ(kZnInkNames[kZnInkSrcCopy], "srcCopy");
  EXPECT_STREQ(kZnInkNames[kZnInkAddPin], "addpin");
  EXPECT_STREQ(kZnInkNames[kZnInkAdMin], "adMin");
  EXPECT_STREQ(kZnInkNames[kZnInkBlendSrcOver], "blendSrcOver");
  EXPECT_STREQ(kZnInkNames[kZnInkBlendExclusion], "blendExclusion");
}

}  // namespace
