// Pixel rotation (quarter turns and sampling) and the view transforms.
#include "image_test_support.h"
#include "images/rotate.h"

namespace {

TEST(RotatedSize, QuarterTurnsAreExact) {
  uint32_t width = 0, height = 0;
  // The size is w × |cos| + h × |sin|, rounded up. The cosine of 90° in floating point is a tiny
  // number and not 0, so rounding up could give 51 where 50 is right; quarter turns need exact
  // values.
  ZnImageComputeRotatedSize(100, 50, 90, &width, &height);
  EXPECT_EQ(width, 50u);
  EXPECT_EQ(height, 100u);
  ZnImageComputeRotatedSize(100, 50, 45, &width, &height);
  EXPECT_EQ(width, 107u) << "ceil(150 × 0.7071...)";
  EXPECT_EQ(height, 107u);
  // A turn of -270 ends where 90 does, so it has the same size.
  ZnImageComputeRotatedSize(100, 50, -270, &width, &height);
  EXPECT_EQ(width, 50u);
  ZnImageComputeRotatedSize(100, 50, 180, &width, &height);
  EXPECT_EQ(width, 100u);
  EXPECT_EQ(height, 50u);
}

// Pixel (x, y) has the colour y × width + x + 1, so a result pixel tells which source pixel it
// came from. Counting from 1 keeps the numbers apart from a zero background colour.
ZnImageBitmap* Numbered(uint32_t width, uint32_t height) {
  std::vector<uint32_t> pixels;
  for (uint32_t i = 0; i < width * height; ++i) pixels.push_back(Opaque(i + 1));
  return MakeBitmap(width, height, pixels);
}

// The caller owns the result. Angles are in degrees, anticlockwise when positive, and the default
// background is fully transparent.
ZnImageBitmap* Rotated(const ZnImageBitmap* bitmap, double angle, bool bilinear, uint32_t background = 0) {
  ZnImageBitmap* rotated = nullptr;
  EXPECT_TRUE(ZnImageBitmapRotate(bitmap, angle, bilinear, background, &rotated));
  return rotated;
}

TEST(PixelRotation, NinetyIsAnExactQuarterTurnWithEitherQuality) {
  // The rows are 1 2 3 and 4 5 6. Anticlockwise by 90 they become 3 6, 2 5 and 1 4.
  BitmapHolder source(Numbered(3, 2));
  for (bool bilinear : {false, true}) {
    BitmapHolder turned(Rotated(source.bitmap, 90, bilinear));
    ASSERT_EQ(turned->width, 2u);
    ASSERT_EQ(turned->height, 3u);
    // The top-right source pixel is the top-left result pixel.
    EXPECT_EQ(PixelsOf(turned.bitmap), (std::vector<uint32_t>{Opaque(3), Opaque(6), Opaque(2), Opaque(5), Opaque(1),
                                                              Opaque(4)}));
    EXPECT_FALSE(turned->has_transparency) << "the turn keeps the source's flags";
  }
  BitmapHolder half(Rotated(source.bitmap, 180, false));
  EXPECT_EQ(PixelsOf(half.bitmap), (std::vector<uint32_t>{Opaque(6), Opaque(5), Opaque(4), Opaque(3), Opaque(2),
                                                          Opaque(1)}));
  BitmapHolder three(Rotated(source.bitmap, 270, false));
  EXPECT_EQ(PixelsOf(three.bitmap), (std::vector<uint32_t>{Opaque(4), Opaque(1), Opaque(5), Opaque(2), Opaque(6),
                                                           Opaque(3)}));
  // Bilinear at angle 0 must give the same pixels, with no softening.
  BitmapHolder none(Rotated(source.bitmap, 0, true));
  EXPECT_EQ(PixelsOf(none.bitmap), PixelsOf(source.bitmap));
}

TEST(PixelRotation, AHundredTurnsByNinetyThenSamplesTen) {
  BitmapHolder source(Numbered(9, 5));
  BitmapHolder hundred(Rotated(source.bitmap, 100, false));
  BitmapHolder turned(Rotated(source.bitmap, 90, false));
  ZnImageBitmap* sampled = nullptr;
  // The expected picture is built in the two steps that 100 degrees should take: an exact quarter
  // turn, then the remaining 10 sampled. Calling the nearest sampler directly fixes the second
  // step.
  ASSERT_TRUE(ZnImageBitmapRotateNearest(turned.bitmap, 10, 0, &sampled));
  BitmapHolder expected(sampled);
  EXPECT_EQ(PixelsOf(hundred.bitmap), PixelsOf(expected.bitmap));
  EXPECT_TRUE(hundred->has_alpha) << "a sampled rotation is marked as having partial alpha";
}

TEST(PixelRotation, MinusNinetySamplesTheWholeBitmap) {
  const uint32_t w = 4, h = 2;
  BitmapHolder source(Numbered(w, h));
  // Its alpha is 0x12 while the source pixels are opaque, so no source pixel can be mistaken for
  // the background.
  const uint32_t background = 0x12345678;
  BitmapHolder rotated(Rotated(source.bitmap, -90, false, background));
  ASSERT_EQ(rotated->width, h);
  ASSERT_EQ(rotated->height, w);
  // sin -1, cos 0: new pixel (X, Y) samples source (Y + 1 - w/2 + w/2 ..):
  // in 8.8, sx = w·128 − 256·(w/2) + 256·Y, sy = h·128 + 256·(h/2) − 256·X.
  for (uint32_t Y = 0; Y < w; ++Y) {
    for (uint32_t X = 0; X < h; ++X) {
      // With w = 4 this is 512 - 512 + 256·Y, so row Y of the result reads source column Y.
      int64_t sx = int64_t(w) * 128 - 256 * (w / 2) + 256 * int64_t(Y);
      // With h = 2 this is 512 - 256·X. X = 0 gives source row 2, which is outside, and X = 1
      // gives row 1, so the result shows background beside the pixels 5 to 8.
      int64_t sy = int64_t(h) * 128 + 256 * (h / 2) - 256 * int64_t(X);
      // The sign is tested before the shift and the cast, because a negative position would turn
      // into a huge unsigned coordinate.
      uint32_t expected = sx < 0 || sy < 0 || sx >> 8 >= w || sy >> 8 >= h
                              ? background
                              : ZnImageBitmapGetPixel(source.bitmap, uint32_t(sx >> 8), uint32_t(sy >> 8));
      EXPECT_EQ(ZnImageBitmapGetPixel(rotated.bitmap, X, Y), expected) << X << "," << Y;
    }
  }
  EXPECT_EQ(ZnImageBitmapGetPixel(rotated.bitmap, 0, 0), background) << "no quarter turn: the first column falls outside";
}

TEST(PixelRotation, CornersOutsideTheSourceAreTheBackground) {
  BitmapHolder source(MakeBitmap(10, 10, std::vector<uint32_t>(100, Opaque(0xFFFFFF))));
  for (bool bilinear : {false, true}) {
    BitmapHolder rotated(Rotated(source.bitmap, 30, bilinear));
    // 10 × (0.866 + 0.5) is 13.66, rounded up to 14.
    EXPECT_EQ(rotated->width, 14u);
    EXPECT_EQ(ZnImageBitmapGetPixel(rotated.bitmap, 0, 0), 0u);
    EXPECT_EQ(ZnImageBitmapGetPixel(rotated.bitmap, 13, 13), 0u);
    EXPECT_EQ(ZnImageBitmapGetPixel(rotated.bitmap, 7, 7), Opaque(0xFFFFFF));
  }
  // Bilinear edges fade into the background over a pixel.
  BitmapHolder soft(Rotated(source.bitmap, 30, true));
  bool partial = false;
  // Alpha strictly between 0 and 255 can come only from mixing the opaque source with the
  // transparent background.
  for (uint32_t pixel : PixelsOf(soft.bitmap)) partial = partial || ((pixel >> 24) != 0 && (pixel >> 24) != 255);
  EXPECT_TRUE(partial);
}

TEST(PixelRotation, SidesBeyondTheLimitAreRefused) {
  // The pixels are null, so the refusal has to come from the sides alone, before a pixel is read.
  ZnImageBitmap huge = {70000, 1, 70000 * 4, nullptr, false, false};
  ZnImageBitmap* rotated = nullptr;
  EXPECT_FALSE(ZnImageBitmapRotateNearest(&huge, 0.5, 0, &rotated));
}

TEST(ViewTransforms, NoneWithoutAngleFlipsOrStretch) {
  // The picture's size, the rectangle it is shown in, the angle, then the three switches: locked
  // location, left-right flip, top-bottom flip.
  ZnImageViewState state = {100, 50, {10, 20, 100, 50}, 0, false, false, false};
  ZnGAffineTransform transform;
  ZnRectangle rectangle;
  // The answer is false for no transform, but the rectangle is filled in all the same, with the
  // one in the state.
  EXPECT_FALSE(ZnImageComputeRotationTransform(state, &transform, &rectangle));
  EXPECT_EQ(rectangle.width, 100);
  EXPECT_EQ(rectangle.x, 10);
  EXPECT_FALSE(ZnImageComputeStretchTransform(state, &transform));
  EXPECT_FALSE(ZnImageComputeFlipTransform(state, &transform));
}

TEST(ViewTransforms, ATurnResizesTheRectangleAroundItsCentre) {
  ZnImageViewState state = {100, 50, {10, 20, 100, 50}, 90, false, false, false};
  ZnGAffineTransform t;
  ZnRectangle rectangle;
  ASSERT_TRUE(ZnImageComputeRotationTransform(state, &t, &rectangle));
  EXPECT_EQ(rectangle.width, 50);
  EXPECT_EQ(rectangle.height, 100);
  // The centre stays at (60, 45). The new size is 50 × 100, so x = 60 - 25 and y = 45 - 50.
  EXPECT_EQ(rectangle.x, 35);
  EXPECT_EQ(rectangle.y, -5);
  // Anticlockwise: the picture's top-left corner goes to the bottom left.
  ZnGPoint corner = ZnGAffineTransformApplyToPoint({0, 0}, t);
  EXPECT_NEAR(corner.x, 0, 1e-4);
  EXPECT_NEAR(corner.y, 100, 1e-4);

  // Locked, the turned picture is squeezed into the old 100 × 50, so the same corner lands at y =
  // 50 and not 100.
  state.lock_location = true;
  ASSERT_TRUE(ZnImageComputeRotationTransform(state, &t, &rectangle));
  EXPECT_EQ(rectangle.width, 100) << "a locked location keeps its size";
  corner = ZnGAffineTransformApplyToPoint({0, 0}, t);
  EXPECT_NEAR(corner.x, 0, 1e-4);
  EXPECT_NEAR(corner.y, 50, 1e-4);

  // An odd width becoming even moves one more.
  ZnImageViewState odd = {4, 4, {0, 0, 5, 4}, 0, false, false, true};
  ASSERT_TRUE(ZnImageComputeRotationTransform(odd, &t, &rectangle));
  EXPECT_EQ(rectangle.width, 4);
  EXPECT_EQ(rectangle.x, 1);
  corner = ZnGAffineTransformApplyToPoint({0, 0}, t);
  EXPECT_NEAR(corner.y, 4, 1e-4) << "flipped top to bottom";
}

TEST(ViewTransforms, StretchAndFlip) {
  // A 10 × 20 picture shown at 30 × 40 and flipped left to right: the top-left corner goes to x =
  // 30.
  ZnImageViewState state = {10, 20, {0, 0, 30, 40}, 0, false, true, false};
  ZnGAffineTransform t;
  ASSERT_TRUE(ZnImageComputeStretchTransform(state, &t));
  ZnGPoint corner = ZnGAffineTransformApplyToPoint({0, 0}, t);
  EXPECT_NEAR(corner.x, 30, 1e-4);
  EXPECT_NEAR(corner.y, 0, 1e-4);
  // The flip transform leaves the stretching out, so the same corner lands at the picture's own
  // width, 10.
  ASSERT_TRUE(ZnImageComputeFlipTransform(state, &t));
  corner = ZnGAffineTransformApplyToPoint({0, 0}, t);
  EXPECT_NEAR(corner.x, 10, 1e-4);
}

}  // namespace
