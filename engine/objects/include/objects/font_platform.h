// The seam through which fonts reach the platform: the platform font record
// that the font table makes for a (name, size, style, printer metrics)
// request, the draw-font record handed with every request, and the text
// measure, bounds and draw operations over them, in the shape of the
// graphics library's text operations.
//
// Until a platform layer installs its operations (ZnFontSetPlatform) no
// platform font can be made: every font handle then holds a null platform
// font, whose metrics read 0 and which measures 0 and draws nothing.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "graphics/geometry.h"

struct ZnGContext;
using ZnGContextRef = ZnGContext*;

// The record of one font the platform made, owned by the font table.
struct ZnPlatformFont {
  void* handle;
  uint16_t size;
  // 1 when the font measures with printer metrics.
  uint8_t printer_metrics;
  float ascent;
  float descent;
  float leading;
  float average_char_width;
};

// The font as one measure or draw request carries it.
struct ZnDrawFontRecord {
  void* handle;
  uint16_t size;
  // The width of every code unit of a monospaced font; 0 otherwise (and
  // while the font's own advance is being probed).
  uint16_t fixed_advance;
  float ascent;
  float descent;
  float leading;
  // Bit 0: printer metrics.
  uint8_t flags;
};

struct ZnFontPlatform {
  // A new platform font for the request; the size may be changed to the one
  // made. Null when the platform cannot make the font.
  ZnPlatformFont* (*create_font)(ZnNameRef name, uint16_t* x_size, uint16_t style, bool printer_metrics);
  void (*delete_font)(ZnPlatformFont* font);
  // The width of the units (byte_length counts two bytes a unit) under the
  // transform; the context may be null.
  float (*text_measure)(ZnGContextRef context, const ZnChar* units, uint32_t byte_length, const ZnDrawFontRecord& font,
                        const ZnGAffineTransform& transform);
  // The image bounds of the units drawn at the origin; false when the
  // platform cannot tell.
  bool (*text_bounds)(ZnGContextRef context, const ZnChar* units, uint32_t byte_length, const ZnDrawFontRecord& font,
                      const ZnGAffineTransform& transform, ZnGRectangle* r_bounds);
  // Draws the units with their baseline origin at (x, y).
  void (*text_draw)(ZnGContextRef context, const ZnChar* units, uint32_t byte_length, float x, float y,
                    const ZnDrawFontRecord& font, bool right_to_left);
  // The context's device transform (identity when not given).
  ZnGAffineTransform (*get_device_transform)(ZnGContextRef context);
};

// Installs the platform's operations (the caller keeps them alive); null
// removes them. Fonts made before keep their platform fonts until the font
// table is deleted.
void ZnFontSetPlatform(const ZnFontPlatform* platform);
const ZnFontPlatform* ZnFontGetPlatform();
