// The screen's colour profiles: a calibrated colour space (chromaticities
// and a gamma) described as the system's logical colour space, from the
// RGB-to-XYZ matrix of its primaries computed in 32-bit floats, and the
// screen's colour transforms into sRGB (the colour library's own sRGB
// profile is the destination).
#pragma once

#include <cstdint>

#include "images/color_transform.h"

// A logical colour space record as the system keeps one.
struct ZnWin32LogColorSpace {
  uint32_t signature;  // 'PSOC'
  uint32_t version;    // 0x400
  uint32_t size;       // 328
  int32_t type;        // 0: calibrated RGB
  int32_t intent;      // 2: graphics
  // The X, Y and Z of the red, green and blue endpoints in 2.30 fixed point.
  int32_t endpoints[3][3];
  uint32_t gamma_red, gamma_green, gamma_blue;
  char file_name[260];
};

// The matrix (rows X, Y, Z; a column per primary) that takes linear RGB to
// XYZ for the white point and primaries (x, y each); false when the
// primaries are collinear (the matrix is singular).
bool ZnWin32RgbToXyzMatrix(float white_x, float white_y, const float primaries[3][2], float r_matrix[3][3]);
// The logical colour space of a calibrated space; false when its matrix is
// singular.
bool ZnWin32MakeLogColorSpace(const ZnColorSpaceInfo& info, ZnWin32LogColorSpace* r_space);
