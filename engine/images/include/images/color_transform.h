// Colour management of decoded pictures: a file's colour space (an ICC
// profile, sRGB with a rendering intent, or chromaticities with a gamma) is
// turned into the screen's, which is sRGB. The transforms run on lcms2,
// opened by soname at the first use; without it no transform is made and
// the callers fall back to plain gamma correction.
#pragma once

#include <cstdint>

#include "images/bitmap.h"

enum : uint32_t {
  kZnColorSpaceCalibrated = 1,
  kZnColorSpaceSRGB = 2,
  kZnColorSpaceICC = 3,
};

struct ZnColorSpaceInfo {
  uint32_t kind;
  // Calibrated: white point, red, green and blue (x, y each), and the file
  // gamma (the encoding exponent, 0.45455 for 1/2.2).
  double white_x, white_y, red_x, red_y, green_x, green_y, blue_x, blue_y;
  double gamma;
  // sRGB.
  uint32_t intent;
  // ICC: the profile's bytes (the caller's).
  const void* profile;
  uint32_t profile_length;
};

struct ZnColorTransform;

// A transform into the screen's colour space, or null when the space
// cannot be read or the colour library is not there. An ICC profile of a
// CMYK space makes a transform that takes packed CMYK pixels (byte 0 cyan
// to byte 3 black) and gives opaque ones.
ZnColorTransform* ZnColorTransformCreate(const ZnColorSpaceInfo& info);
// Null is ignored.
void ZnColorTransformDestroy(ZnColorTransform* transform);
// Converts the bitmap in place (alpha kept, or 255 after CMYK).
bool ZnColorTransformApply(ZnColorTransform* transform, ZnImageBitmap* bitmap);
// Whether lcms2 could be opened; otherwise the loader's failure text.
bool ZnColorManagementIsAvailable(const char** r_failure);
