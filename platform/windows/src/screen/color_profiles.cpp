// The calibrated colour space's matrix and logical colour space, and the
// Windows screen's colour transforms.
#include "windows/color_profiles.h"

#include <cmath>
#include <cstring>

#include "windows/win32_screen.h"

bool ZnWin32RgbToXyzMatrix(float white_x, float white_y, const float primaries[3][2], float r_matrix[3][3]) {
  if (white_y == 0.0f) return false;
  float p[3][3];
  for (int i = 0; i < 3; ++i) {
    p[0][i] = primaries[i][0];
    p[1][i] = primaries[i][1];
    p[2][i] = 1.0f - primaries[i][0] - primaries[i][1];
  }
  const float reciprocal = 1.0f / white_y;
  const float white[3] = {white_x * reciprocal, 1.0f, (1.0f - white_x - white_y) * reciprocal};
  // The inverse by cofactors.
  float c[3][3];
  c[0][0] = p[1][1] * p[2][2] - p[1][2] * p[2][1];
  c[0][1] = p[1][2] * p[2][0] - p[1][0] * p[2][2];
  c[0][2] = p[1][0] * p[2][1] - p[1][1] * p[2][0];
  c[1][0] = p[0][2] * p[2][1] - p[0][1] * p[2][2];
  c[1][1] = p[0][0] * p[2][2] - p[0][2] * p[2][0];
  c[1][2] = p[0][1] * p[2][0] - p[0][0] * p[2][1];
  c[2][0] = p[0][1] * p[1][2] - p[0][2] * p[1][1];
  c[2][1] = p[0][2] * p[1][0] - p[0][0] * p[1][2];
  c[2][2] = p[0][0] * p[1][1] - p[0][1] * p[1][0];
  const float determinant = p[0][0] * c[0][0] + p[0][1] * c[0][1] + p[0][2] * c[0][2];
  if (determinant == 0.0f) return false;
  const float d = 1.0f / determinant;
  // The inverse's row i is the cofactors of column i.
  float scale[3];
  for (int i = 0; i < 3; ++i) scale[i] = (c[0][i] * white[0] + c[1][i] * white[1] + c[2][i] * white[2]) * d;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) r_matrix[row][column] = p[row][column] * scale[column];
  return true;
}

bool ZnWin32MakeLogColorSpace(const ZnColorSpaceInfo& info, ZnWin32LogColorSpace* r_space) {
  const float primaries[3][2] = {{static_cast<float>(info.red_x), static_cast<float>(info.red_y)},
                                 {static_cast<float>(info.green_x), static_cast<float>(info.green_y)},
                                 {static_cast<float>(info.blue_x), static_cast<float>(info.blue_y)}};
  float matrix[3][3];
  if (!ZnWin32RgbToXyzMatrix(static_cast<float>(info.white_x), static_cast<float>(info.white_y), primaries, matrix))
    return false;
  // A gamma of 0 (or none, or too small to count) would divide by nothing.
  const float gamma = static_cast<float>(info.gamma);
  if (!(gamma > 0.0f) || !std::isfinite(256.0f / gamma)) return false;
  ZnWin32LogColorSpace space;
  std::memset(&space, 0, sizeof space);
  space.signature = 0x50534F43;
  space.version = 0x400;
  space.size = 328;
  space.type = 0;
  space.intent = 2;
  for (int primary = 0; primary < 3; ++primary)
    for (int axis = 0; axis < 3; ++axis) {
      const double fixed = std::trunc(static_cast<double>(matrix[axis][primary]) * 1073741824.0);
      space.endpoints[primary][axis] =
          fixed >= 2147483647.0 ? INT32_MAX : fixed <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(fixed);
    }
  // 256 / gamma truncated, kept to 16 bits.
  const double inverse = std::trunc(static_cast<double>(256.0f / gamma));
  const uint32_t field = static_cast<uint32_t>(static_cast<uint64_t>(std::fmod(inverse, 65536.0))) & 0xFFFF;
  space.gamma_red = space.gamma_green = space.gamma_blue = field << 8;
  *r_space = space;
  return true;
}

// The transforms go through the colour library: a calibrated space only
// when it makes a logical colour space, sRGB needing none.
ZnColorTransform* ZnWin32Screen::CreateColorTransform(const ZnColorSpaceInfo* info) {
  if (info == nullptr) return nullptr;
  if (info->kind == kZnColorSpaceCalibrated) {
    ZnWin32LogColorSpace space;
    if (!ZnWin32MakeLogColorSpace(*info, &space)) return nullptr;
    return ZnColorTransformCreate(*info);
  }
  if (info->kind == kZnColorSpaceICC) return ZnColorTransformCreate(*info);
  return nullptr;
}

void ZnWin32Screen::FreeColorTransform(ZnColorTransform* transform) { ZnColorTransformDestroy(transform); }

bool ZnWin32Screen::TransformImageColors(ZnColorTransform* transform, ZnImageBitmap* bitmap) {
  return transform != nullptr && bitmap != nullptr && ZnColorTransformApply(transform, bitmap);
}
