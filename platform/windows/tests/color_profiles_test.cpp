// The screen's colour profiles: the RGB-to-XYZ matrix of a calibrated
// colour space, its logical colour space (fixed-point endpoints, gamma
// fields), and the transforms into sRGB, an embedded ICC profile among
// them (made here by lcms2 for a linear-light space).
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <vector>

#include "windows/color_profiles.h"
#include "windows/win32_screen.h"

namespace {

ZnColorSpaceInfo Calibrated(double gamma) {
  ZnColorSpaceInfo info = {};
  info.kind = kZnColorSpaceCalibrated;
  info.white_x = 0.3127;
  info.white_y = 0.3290;
  info.red_x = 0.64;
  info.red_y = 0.33;
  info.green_x = 0.30;
  info.green_y = 0.60;
  info.blue_x = 0.15;
  info.blue_y = 0.06;
  info.gamma = gamma;
  return info;
}

TEST(ColorProfilesTest, TheSrgbPrimariesGiveAMatrixWhoseLuminanceRowSumsToOne) {
  const float primaries[3][2] = {{0.64f, 0.33f}, {0.30f, 0.60f}, {0.15f, 0.06f}};
  float matrix[3][3];
  ASSERT_TRUE(ZnWin32RgbToXyzMatrix(0.3127f, 0.3290f, primaries, matrix));
  EXPECT_NEAR(matrix[1][0] + matrix[1][1] + matrix[1][2], 1.0f, 1e-5f);
  // The well-known sRGB matrix.
  EXPECT_NEAR(matrix[0][0], 0.4124f, 1e-3f);
  EXPECT_NEAR(matrix[1][0], 0.2126f, 1e-3f);
  EXPECT_NEAR(matrix[1][1], 0.7152f, 1e-3f);
  EXPECT_NEAR(matrix[2][2], 0.9505f, 1e-3f);
  // The white point's X and Z come back from the rows' sums.
  EXPECT_NEAR(matrix[0][0] + matrix[0][1] + matrix[0][2], 0.3127f / 0.3290f, 1e-4f);
}

TEST(ColorProfilesTest, CollinearPrimariesAreSingular) {
  // On the line y = x, in values that floats hold exactly.
  const float collinear[3][2] = {{0.125f, 0.125f}, {0.25f, 0.25f}, {0.375f, 0.375f}};
  float matrix[3][3];
  EXPECT_FALSE(ZnWin32RgbToXyzMatrix(0.3127f, 0.3290f, collinear, matrix));
  ZnColorSpaceInfo info = Calibrated(0.45455);
  info.red_x = info.red_y = 0.125;
  info.green_x = info.green_y = 0.25;
  info.blue_x = info.blue_y = 0.375;
  ZnWin32LogColorSpace space;
  EXPECT_FALSE(ZnWin32MakeLogColorSpace(info, &space));
  ZnWin32Screen screen;
  EXPECT_EQ(screen.CreateColorTransform(&info), nullptr);
}

TEST(ColorProfilesTest, TheLogicalColorSpaceHoldsFixedPointEndpointsAndGammaFields) {
  ZnWin32LogColorSpace space;
  ASSERT_TRUE(ZnWin32MakeLogColorSpace(Calibrated(0.45455), &space));
  EXPECT_EQ(space.signature, 0x50534F43u);
  EXPECT_EQ(space.version, 0x400u);
  EXPECT_EQ(space.size, 328u);
  EXPECT_EQ(space.type, 0);
  EXPECT_EQ(space.intent, 2);
  // 256 / 0.45455 = 563.2.
  EXPECT_EQ(space.gamma_red, 563u << 8);
  EXPECT_EQ(space.gamma_green, 563u << 8);
  EXPECT_EQ(space.gamma_blue, 563u << 8);
  // Red's X, Y, Z in 2.30.
  EXPECT_NEAR(space.endpoints[0][0] / 1073741824.0, 0.4124, 1e-3);
  EXPECT_NEAR(space.endpoints[0][1] / 1073741824.0, 0.2126, 1e-3);
  EXPECT_NEAR((space.endpoints[0][1] + space.endpoints[1][1] + space.endpoints[2][1]) / 1073741824.0, 1.0, 1e-5);
  EXPECT_EQ(space.file_name[0], '\0');
  ZnWin32LogColorSpace none;
  EXPECT_FALSE(ZnWin32MakeLogColorSpace(Calibrated(0.0), &none));
}

// A profile of sRGB's primaries with a linear tone curve, as an image file
// would embed it.
std::vector<uint8_t> LinearProfile() {
  cmsCIExyY white = {0.3127, 0.3290, 1.0};
  cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
  cmsToneCurve* curves[3] = {linear, linear, linear};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(linear);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::vector<uint8_t> bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

TEST(ColorProfilesTest, AnEmbeddedProfileConvertsTheImageToSrgb) {
  std::vector<uint8_t> profile = LinearProfile();
  ASSERT_FALSE(profile.empty());
  ZnColorSpaceInfo info = {};
  info.kind = kZnColorSpaceICC;
  info.profile = profile.data();
  info.profile_length = static_cast<uint32_t>(profile.size());
  ZnWin32Screen screen;
  ZnColorTransform* transform = screen.CreateColorTransform(&info);
  ASSERT_NE(transform, nullptr);
  // Linear half grey is sRGB's 188; black and white stay.
  uint32_t pixels[3] = {0xFF808080u, 0xFF000000u, 0xFFFFFFFFu};
  ZnImageBitmap bitmap = {3, 1, 12, pixels, false, false};
  ASSERT_TRUE(screen.TransformImageColors(transform, &bitmap));
  for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((pixels[0] >> shift) & 0xFF), 188, 2) << shift;
  EXPECT_EQ(pixels[0] >> 24, 0xFFu);
  EXPECT_EQ(pixels[1], 0xFF000000u);
  EXPECT_EQ(pixels[2], 0xFFFFFFFFu);
  screen.FreeColorTransform(transform);
  screen.FreeColorTransform(nullptr);
}

TEST(ColorProfilesTest, SrgbItselfNeedsNoTransform) {
  ZnColorSpaceInfo info = {};
  info.kind = kZnColorSpaceSRGB;
  ZnWin32Screen screen;
  EXPECT_EQ(screen.CreateColorTransform(&info), nullptr);
  uint32_t pixel = 0xFF123456u;
  ZnImageBitmap bitmap = {1, 1, 4, &pixel, false, false};
  EXPECT_FALSE(screen.TransformImageColors(nullptr, &bitmap));
  EXPECT_EQ(pixel, 0xFF123456u);
}

}  // namespace
