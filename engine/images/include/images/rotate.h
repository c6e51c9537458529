// Turning pictures: the pixels themselves (exact quarter turns, then
// nearest or bilinear sampling in 8.8 fixed point for the rest), and the
// view transforms with which an image control draws its representation
// turned, stretched or flipped. Positive angles turn anticlockwise on the
// screen.
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "graphics/geometry.h"
#include "images/bitmap.h"

// The bounds of a w × h picture turned by the angle (degrees), rounded up.
void ZnImageComputeRotatedSize(uint32_t width, uint32_t height, double angle, uint32_t* r_width, uint32_t* r_height);

// A rotated copy; pixels that fall outside the source are the background.
// Sides beyond 65535 pixels are refused.
bool ZnImageBitmapRotate(const ZnImageBitmap* bitmap, double angle, bool bilinear, uint32_t background,
                         ZnImageBitmap** r_bitmap);
bool ZnImageBitmapRotateNearest(const ZnImageBitmap* bitmap, double angle, uint32_t background,
                                ZnImageBitmap** r_bitmap);
bool ZnImageBitmapRotateBilinear(const ZnImageBitmap* bitmap, double angle, uint32_t background,
                                 ZnImageBitmap** r_bitmap);

// What an image control's view needs: its representation's size, its
// rectangle, the angle, and the lock-location and flip flags.
struct ZnImageViewState {
  uint32_t rep_width;
  uint32_t rep_height;
  ZnRectangle rectangle;
  int32_t angle;
  bool lock_location;
  bool flip_horizontally;
  bool flip_vertically;
};

// The transform for the angle (true when there is one) and the rectangle
// the image takes: its turned bounds around the same centre, unless the
// location is locked.
bool ZnImageComputeRotationTransform(const ZnImageViewState& state, ZnGAffineTransform* r_transform,
                                     ZnRectangle* r_rectangle);
// The transform that shows the representation at the rectangle's size,
// flipped as set; false when none is needed.
bool ZnImageComputeStretchTransform(const ZnImageViewState& state, ZnGAffineTransform* r_transform);
// The transform for the flips alone; false without flips.
bool ZnImageComputeFlipTransform(const ZnImageViewState& state, ZnGAffineTransform* r_transform);
