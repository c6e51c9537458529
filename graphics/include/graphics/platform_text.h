// Text in the platform's fonts: the graphics library rasterises everything
// else itself, but the platform measures and draws text in its own fonts.
// The platform installs its measurer; the library caches what it answers
// (keyed by the text, the font's number, size and kind, and the transform's
// linear part), so that the same text is measured once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/context.h"
#include "graphics/geometry.h"

struct ZnGPlatformFont {
  // The platform's font record.
  void* font;
  // The font's number, unique for the process (the cache's key).
  uint32_t id;
  uint16_t size;
  // The advance of every character of a monospaced font, else 0.
  uint16_t fixed_advance;
  float ascent;
  float descent;
  float leading;
  // Bit 0: a font formatted for printing.
  uint8_t flags;
};

using ZnGPlatformTextMeasurer = float (*)(ZnGContextRef context, const char16_t* text, uint32_t byte_length,
                                          const ZnGPlatformFont& font, const ZnGAffineTransform& transform);
// Null removes the measurer (every text then measures 0).
void ZnGSetPlatformTextMeasurer(ZnGPlatformTextMeasurer measurer);

// The width of byte_length ÷ 2 UTF-16 units in the font under the
// transform's linear part, from the cache or the measurer. The context is
// handed on and may be null. 0 for an empty or missing text.
float ZnGContextMeasurePlatformText(ZnGContextRef context, const char16_t* text, uint32_t byte_length,
                                    const ZnGPlatformFont& font, const ZnGAffineTransform& transform);

// ---- What the platform's drawing of text needs of the context ------------------

// The 32-bit premultiplied pixels of the top layer, rows `stride` bytes
// apart; the device transform maps user space onto them.
struct ZnGDevicePixels {
  uint32_t* pixels;
  uint32_t width;
  uint32_t height;
  size_t stride;
};
// False on an invalid context.
bool ZnGContextGetDevicePixels(ZnGContextRef context, ZnGDevicePixels* r_pixels);
// The fill colour as a packed pixel (alpha in the top byte, not
// premultiplied).
uint32_t ZnGContextGetFillColor(ZnGContextRef context);
// Draws premultiplied pixels (or opaque ones) unscaled with their top-left
// at device pixel (x, y), whatever the transform, with the state's
// anti-alias flag and blend mode (not its opacity).
void ZnGContextDrawDevicePixels(ZnGContextRef context, const ZnGDevicePixels& pixels, bool opaque, int32_t x,
                                int32_t y);
// Clears the valid flag (after a failure outside the library).
void ZnGContextInvalidate(ZnGContextRef context);
