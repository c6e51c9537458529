// Blit kernels: combine a rectangle of source pixels into a rectangle of
// destination pixels with one ink and one opacity.
//
// dst and src point at the first pixel of each rectangle (packed 32-bit
// pixels as in inks.h); the strides are signed byte distances from one row to
// the next, multiples of 4. Pixels outside width are never touched. Opacity
// 0 writes nothing; below 255 every kernel but source over mixes its result
// with the old pixel, each channel rnd(c * R + (255 - c) * D). Source over
// (inks "srcCopy" and "blendSrcOver") instead thins the source by the
// opacity before laying it over, and leaves the pixel alone where the
// source word is 0.
#pragma once

#include <cstdint>

#include "graphics/inks.h"

using ZnInkKernel = void (*)(void* dst, int32_t dst_stride, const void* src, int32_t src_stride,
                             uint32_t width, uint32_t height, uint8_t opacity);

// The kernels for opaque destinations, by ink number: they use the
// destination's channels as they stand, never unpremultiplied. The blend inks
// 41-49 leave alpha 0 in the destination at opacity 255 (their result has no
// alpha byte; only the opacity step brings back rnd((255 - c) * da)).
extern const ZnInkKernel ZnInkKernelTable[kZnInkCount];

// The kernels for destinations that carry alpha: each ink's per-pixel
// operation followed by the opacity step.
extern const ZnInkKernel ZnInkKernelTableGeneral[kZnInkCount];

// Lays straight-alpha (not premultiplied) source pixels over premultiplied
// ones: a = sa (or rnd(sa * c) below opacity 255), each colour channel
// rnd(a * s + (255 - a) * d), alpha rnd(a * 255 + (255 - a) * da); a source
// of alpha 0 leaves the pixel.
void ZnBlitUnpremultipliedOver(void* dst, int32_t dst_stride, const void* src, int32_t src_stride,
                               uint32_t width, uint32_t height, uint8_t opacity);

// Copies the source as opaque: at opacity 255 the pixel becomes the source
// with alpha 255; otherwise each channel rnd(c * S) + rnd((255 - c) * D),
// the source's alpha taken as 255.
void ZnBlitOpaqueCopy(void* dst, int32_t dst_stride, const void* src, int32_t src_stride,
                      uint32_t width, uint32_t height, uint8_t opacity);
