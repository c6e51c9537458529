// The blit kernels: the frame (opacity 0, strides, widths), the worked
// examples, the wiring of both tables to the per-pixel operations, the
// vector source-over kernel against its per-pixel definition, and pixman.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/ink_kernels.h"
#include "inks/ink_arithmetic.h"
#include "pixel_test_support.h"

namespace {

constexpr int32_t kPixel = 4;

// One row of pixels through a kernel.
uint32_t BlitOne(ZnInkKernel kernel, uint32_t dst, uint32_t src, uint8_t opacity) {
  kernel(&dst, kPixel, &src, kPixel, 1, 1, opacity);
  return dst;
}

// The operation number of each ink in the general table (source over for 3 and 29).
unsigned GeneralOperation(unsigned ink) {
  if (ink <= 15) return ink == 3 ? unsigned(kZnInkOpSourceOver) : ink;
  if (ink == 16) return 2;
  if (ink == 17) return 1;
  if (ink <= 25) return ink - 2;
  if (ink <= 28) return ink - 2;  // 24, 25, 26
  if (ink == 29) return kZnInkOpSourceOver;
  return ink - 2;
}

TEST(InkKernels, OpacityZeroWritesNothing) {
  PixelSource pixels(10);
  std::vector<uint32_t> src = pixels.Premultiplied(16);
  std::vector<uint32_t> dst = pixels.Premultiplied(16);
  for (const ZnInkKernel* table : {ZnInkKernelTable, ZnInkKernelTableGeneral}) {
    for (unsigned ink = 0; ink < kZnInkCount; ++ink) {
      std::vector<uint32_t> out = dst;
      table[ink](out.data(), 16, src.data(), 16, 4, 4, 0);
      EXPECT_EQ(out, dst) << "ink " << ink;
    }
  }
  std::vector<uint32_t> out = dst;
  ZnBlitUnpremultipliedOver(out.data(), 16, src.data(), 16, 4, 4, 0);
  ZnBlitOpaqueCopy(out.data(), 16, src.data(), 16, 4, 4, 0);
  EXPECT_EQ(out, dst);
}

// A 3x2 blit with a destination stride of 5 pixels and a source stride of 4
// writes destination pixels 0-2 and 5-7 only.
TEST(InkKernels, StridesAndWidthBoundTheWrites) {
  PixelSource pixels(11);
  for (const ZnInkKernel* table : {ZnInkKernelTable, ZnInkKernelTableGeneral}) {
    for (unsigned ink = 0; ink < kZnInkCount; ++ink) {
      std::vector<uint32_t> src(8, Argb(255, 10, 200, 30));
      std::vector<uint32_t> dst(10);
      for (uint32_t& p : dst) p = pixels.Opaque();
      std::vector<uint32_t> before = dst;
      table[ink](dst.data(), 5 * kPixel, src.data(), 4 * kPixel, 3, 2, 255);
      for (int i : {3, 4, 8, 9}) EXPECT_EQ(dst[i], before[i]) << "ink " << ink << " pixel " << i;
    }
  }
  // A negative stride walks upwards.
  std::vector<uint32_t> src = {Argb(255, 1, 1, 1), Argb(255, 2, 2, 2)};
  std::vector<uint32_t> dst = {0, 0};
  ZnInkKernelTable[kZnInkBlendSrc](&dst[1], -kPixel, src.data(), kPixel, 1, 2, 255);
  EXPECT_EQ(dst[1], src[0]);
  EXPECT_EQ(dst[0], src[1]);
}

TEST(InkKernels, WorkedExamples) {
  ZnInkKernel source_over = ZnInkKernelTable[kZnInkSrcCopy];
  EXPECT_EQ(BlitOne(source_over, Argb(255, 16, 32, 48), 0, 255), Argb(255, 16, 32, 48));
  EXPECT_EQ(BlitOne(source_over, Argb(255, 16, 32, 48), Argb(128, 64, 64, 64), 128), Argb(255, 44, 56, 68));
  EXPECT_EQ(BlitOne(source_over, Argb(255, 16, 32, 48), Argb(128, 64, 64, 64), 255), Argb(255, 72, 80, 88));
  // A source word of 0 leaves even a translucent destination as it is.
  EXPECT_EQ(BlitOne(ZnInkKernelTableGeneral[kZnInkBlendSrcOver], Argb(7, 1, 2, 3), 0, 200), Argb(7, 1, 2, 3));
  // The blend inks leave alpha 0 on an opaque destination at opacity 255,
  // and rnd((255 - c) * da) below it.
  EXPECT_EQ(BlitOne(ZnInkKernelTable[kZnInkBlendDarken], Argb(255, 100, 100, 100), Argb(255, 50, 150, 100), 255),
            Argb(0, 50, 100, 100));
  EXPECT_EQ(BlitOne(ZnInkKernelTable[kZnInkBlendDarken], Argb(255, 100, 100, 100), Argb(255, 50, 150, 100), 128) >> 24,
            127u);
  // Legacy inks on an opaque destination use its channels as they stand.
  EXPECT_EQ(BlitOne(ZnInkKernelTable[kZnInkAddOver], Argb(255, 160, 0, 128), Argb(255, 128, 0, 192), 255),
            Argb(255, 32, 0, 64));
  EXPECT_EQ(BlitOne(ZnInkKernelTable[kZnInkSubOver], Argb(255, 93, 56, 112), Argb(255, 56, 55, 98), 255),
            Argb(255, 219, 255, 242));
  EXPECT_EQ(BlitOne(ZnInkKernelTable[kZnInkTransparent], Argb(255, 128, 64, 32), Argb(128, 0, 0, 0), 255),
            Argb(255, 128, 64, 32));
  // srcAnd at opacity 128: R = (255, 0, 0, 0), then mixed with D half and half.
  EXPECT_EQ(BlitOne(ZnInkKernelTable[kZnInkSrcAnd], Argb(255, 200, 100, 0), Argb(255, 0, 0, 255), 128),
            Argb(255, 100, 50, 0));
}

TEST(InkKernels, DestinationInksNeverChangeTheDestination) {
  PixelSource pixels(12);
  for (ZnInk ink : {kZnInkBlendDst, kZnInkBlendDstOver}) {
    std::vector<uint32_t> src = pixels.Premultiplied(64);
    std::vector<uint32_t> dst = pixels.Premultiplied(64);
    std::vector<uint32_t> out = dst;
    for (uint8_t opacity : {255, 128, 1}) ZnInkKernelTable[ink](out.data(), 32, src.data(), 32, 8, 8, opacity);
    EXPECT_EQ(out, dst) << "ink " << ink;
  }
}

// The general table is each ink's operation followed by the opacity step.
TEST(InkKernels, GeneralTableIsTheOperationThenTheOpacityStep) {
  PixelSource pixels(13);
  for (unsigned ink = 0; ink < kZnInkCount; ++ink) {
    if (ink == kZnInkSrcCopy || ink == kZnInkBlendSrcOver) continue;
    ZnInkOperation operation = ZnInkOperationTable[GeneralOperation(ink)];
    for (uint8_t opacity : {255, 200, 128, 1}) {
      for (int i = 0; i < 300; ++i) {
        uint32_t d = pixels.Premultiplied(), s = pixels.Premultiplied();
        uint32_t r = operation(d, s);
        uint32_t expected = opacity == 255 ? r : zn_ink::Fade(r, d, opacity);
        ASSERT_EQ(BlitOne(ZnInkKernelTableGeneral[ink], d, s, opacity), expected)
            << "ink " << ink << " opacity " << int(opacity) << std::hex << " d " << d << " s " << s;
      }
    }
  }
}

// On an opaque destination the opaque table's rows 26-40 give the general
// kernels' pixels exactly, and the legacy rows the general result or one
// off in a channel (one rounding in place of two).
TEST(InkKernels, OpaqueTableAgreesWithTheGeneralOneOnOpaqueDestinations) {
  PixelSource pixels(14);
  for (unsigned ink = 0; ink <= 40; ++ink) {
    for (uint8_t opacity : {255, 77}) {
      for (int i = 0; i < 500; ++i) {
        uint32_t d = pixels.Opaque(), s = pixels.Premultiplied();
        uint32_t opaque = BlitOne(ZnInkKernelTable[ink], d, s, opacity);
        uint32_t general = BlitOne(ZnInkKernelTableGeneral[ink], d, s, opacity);
        if (ink >= 26) {
          ASSERT_EQ(opaque, general) << "ink " << ink << std::hex << " d " << d << " s " << s;
          continue;
        }
        for (int shift = 0; shift < 32; shift += 8) {
          int a = (opaque >> shift) & 0xff, b = (general >> shift) & 0xff;
          ASSERT_LE(std::abs(a - b), 1) << "ink " << ink << std::hex << " d " << d << " s " << s;
        }
      }
    }
  }
}

// The source-over kernel's vector loop against its per-pixel definition,
// over odd widths, strides and offsets and every kind of source block.
TEST(InkKernels, SourceOverMatchesItsDefinition) {
  PixelSource pixels(15);
  for (uint32_t width : {1u, 3u, 4u, 5u, 7u, 8u, 9u, 17u, 33u}) {
    for (uint8_t opacity : {255, 254, 128, 1}) {
      const uint32_t height = 3, src_stride = width + 3, dst_stride = width + 5;
      std::vector<uint32_t> src(src_stride * height), dst(dst_stride * height);
      for (size_t i = 0; i < src.size(); ++i) {
        // Runs of opaque, zero and mixed pixels so that every block kind occurs.
        uint32_t kind = (i / 4) % 3;
        src[i] = kind == 0 ? pixels.Opaque() : kind == 1 ? 0 : pixels.Premultiplied();
      }
      for (uint32_t& p : dst) p = pixels.Premultiplied();
      std::vector<uint32_t> expected = dst;
      for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
          uint32_t s = src[y * src_stride + x];
          uint32_t& d = expected[y * dst_stride + x];
          if (s == 0) continue;
          if (opacity != 255) s = zn_ink::Scale(s, opacity);
          d = s + zn_ink::Scale(d, 255 - (s >> 24));
        }
      }
      ZnInkKernelTable[kZnInkBlendSrcOver](dst.data(), dst_stride * kPixel, src.data(), src_stride * kPixel, width,
                                           height, opacity);
      ASSERT_EQ(dst, expected) << "width " << width << " opacity " << int(opacity);
    }
  }
}

// Every kernel over whole rows (where the vector loops run) gives what it
// gives pixel by pixel (where only the per-pixel form runs).
TEST(InkKernels, RowsMatchSinglePixels) {
  PixelSource pixels(17);
  const uint32_t width = 45, height = 2;
  std::vector<uint32_t> src(width * height), dst(width * height);
  for (size_t i = 0; i < src.size(); ++i) {
    uint32_t kind = (i / 8) % 4;
    src[i] = kind == 0 ? pixels.Opaque() : kind == 1 ? 0 : pixels.Premultiplied();
    if (kind == 3 && i % 3 == 0) src[i] = Argb(pixels.Byte(), 0, 0, 0);  // keys of "transparent"
    dst[i] = pixels.Opaque();
  }
  for (const ZnInkKernel* table : {ZnInkKernelTable, ZnInkKernelTableGeneral}) {
    for (unsigned ink = 0; ink < kZnInkCount; ++ink) {
      for (uint8_t opacity : {255, 128}) {
        std::vector<uint32_t> out = dst;
        table[ink](out.data(), width * kPixel, src.data(), width * kPixel, width, height, opacity);
        for (size_t i = 0; i < out.size(); ++i) {
          ASSERT_EQ(out[i], BlitOne(table[ink], dst[i], src[i], opacity))
              << "ink " << ink << " opacity " << int(opacity) << " pixel " << i << std::hex << " d " << dst[i]
              << " s " << src[i];
        }
      }
    }
  }
}

// Source over at opacity 255 is pixman's OVER; at opacity c it is OVER
// through a solid mask of alpha c.
TEST(InkKernels, SourceOverEqualsPixmanOver) {
  PixelSource pixels(16);
  constexpr int kCount = 4099;
  for (uint8_t opacity : {255, 128, 3}) {
    std::vector<uint32_t> src = pixels.Premultiplied(kCount);
    std::vector<uint32_t> dst = pixels.Premultiplied(kCount);
    std::vector<uint32_t> expected = dst;
    PixmanCompositeRow(PIXMAN_OP_OVER, expected.data(), src.data(), kCount, opacity);
    ZnInkKernelTable[kZnInkSrcCopy](dst.data(), kCount * kPixel, src.data(), kCount * kPixel, kCount, 1, opacity);
    EXPECT_EQ(dst, expected) << "opacity " << int(opacity);
  }
}

TEST(InkKernels, UnpremultipliedOverAndOpaqueCopy) {
  // Straight red at half alpha over opaque blue: half of each.
  EXPECT_EQ(BlitOne(ZnBlitUnpremultipliedOver, Argb(255, 0, 0, 255), Argb(128, 255, 0, 0), 255),
            Argb(255, 128, 0, 127));
  // At opacity 128 the source alpha is rnd(128 * 128) = 64.
  EXPECT_EQ(BlitOne(ZnBlitUnpremultipliedOver, Argb(0, 0, 0, 0), Argb(128, 255, 0, 0), 128), Argb(64, 64, 0, 0));
  EXPECT_EQ(BlitOne(ZnBlitUnpremultipliedOver, Argb(9, 8, 7, 6), Argb(0, 255, 255, 255), 255), Argb(9, 8, 7, 6));
  EXPECT_EQ(BlitOne(ZnBlitOpaqueCopy, Argb(10, 1, 2, 3), Argb(0, 50, 60, 70), 255), Argb(255, 50, 60, 70));
  EXPECT_EQ(BlitOne(ZnBlitOpaqueCopy, Argb(0, 0, 0, 0), Argb(0, 100, 100, 100), 128), Argb(128, 50, 50, 50));
}

}  // namespace
