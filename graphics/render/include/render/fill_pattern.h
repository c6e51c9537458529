// Fill patterns: an image tiled as a paint. A pattern holds either a fixed
// image (made from a raster, with a uniform scale) or a multi-density
// source with a transform; for a device scale it hands out the image to
// paint with and the transform from its pixels to user space, choosing
// the source density that fits the scale and keeping one resampled copy
// while the pattern is rotated or skewed. Main thread only; the count is
// not atomic.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"
#include "graphics/image.h"

// What a multi-density picture gives a pattern: its first frame at the
// density that best fits a scale, with that density. The picture library
// supplies it over its image representations.
class ZnPatternSource {
 public:
  virtual ~ZnPatternSource() = default;
  virtual void Retain() = 0;
  virtual void Release() = 0;
  // The frame's image (one reference for the caller, given back through
  // UnlockFrame) and its density.
  virtual bool LockFrame(float scale, ZnGImageRef* r_image, float* r_x_scale, float* r_y_scale) = 0;
  virtual void UnlockFrame(ZnGImageRef image) = 0;
  // The picture's size in pixels; false when it has none to give.
  virtual bool GetPixelSize(uint32_t* /*r_width*/, uint32_t* /*r_height*/) { return false; }
};

struct ZnPattern {
  ZnPatternSource* source;  // one reference held, or none
  ZnGAffineTransform transform;
  uint32_t filter;  // 0 none .. 3 high
  ZnGImageRef image;  // one reference held, or none
  ZnGImageRef cached_image;
  ZnGAffineTransform cached_transform;
  float cached_x_scale;
  float cached_y_scale;
  uint32_t count;
};

// A pattern over a source (one reference taken) with a transform from
// pattern space to user space; over an image (one reference taken) drawn
// at a uniform scale. Each answers the pattern with one reference.
bool ZnPatternCreateWithSource(ZnPatternSource* source, const ZnGAffineTransform& transform, uint32_t filter,
                               ZnPattern** r_pattern);
bool ZnPatternCreateWithImage(ZnGImageRef image, float scale, uint32_t filter, ZnPattern** r_pattern);
ZnPattern* ZnPatternRetain(ZnPattern* pattern);
// At zero releases the images and the source. Null is allowed.
void ZnPatternRelease(ZnPattern* pattern);
uint32_t ZnPatternGetFilter(const ZnPattern* pattern);
// The pattern's transform; the identity for a null pattern.
void ZnPatternCopyTransform(const ZnPattern* pattern, ZnGAffineTransform* r_transform);
// True for a pattern over an image without alpha; false for a null
// pattern and for patterns over a source.
bool ZnPatternIsOpaque(const ZnPattern* pattern);
// The source's pixel size mapped through the pattern's transform: the
// bounds of the transformed corners, each side taken up to the next whole
// number. False for a null pattern or a source without a size.
bool ZnPatternGetSize(const ZnPattern* pattern, uint32_t* r_width, uint32_t* r_height);

// The image to paint with for the device transform (one reference for the
// caller, given back through ZnPatternUnlockImage) and the transform from
// its pixels to user space. False for a null pattern, or when the source
// gives no frame or the resampling fails.
bool ZnPatternLockImage(ZnPattern* pattern, const ZnGAffineTransform& device, ZnGImageRef* r_image,
                        ZnGAffineTransform* r_transform);
// Releases the image when the pattern is not null.
void ZnPatternUnlockImage(ZnPattern* pattern, ZnGImageRef image);

// max(|a| + |c|, |b| + |d|): the most the transform stretches a unit
// vector along an axis.
float ZnAffineTransformGetMaxScale(const ZnGAffineTransform& transform);
