// Reducing full-colour bitmaps to a palette: the median-cut palette
// builder, the nearest-colour search over a table of squared differences,
// serpentine Floyd-Steinberg error diffusion for colours and (for cursors)
// for alpha, and the palette settings of the export command.
#pragma once

#include <cstdint>

#include "images/indexed.h"

enum : uint32_t {
  kZnImagePaletteNone = 0,
  kZnImagePaletteWebSafe = 1,
  kZnImagePaletteOptimal = 2,
  kZnImagePaletteCustom = 3,
};

// The palette an export asks for: optimal (1 to 256 colours) or custom
// (the colours, owned by the settings), or the 216 web-safe colours.
struct ZnImagePaletteSettings {
  uint32_t kind;
  ZnImageIndexedColor* colors;
  uint32_t color_count;
};

// One colour a line ("r,g,b", a palette number or a name); false for empty
// text or any line that is no colour. The colours come from
// ZnMemoryNewArray.
bool ZnImagePaletteParse(ZnStringRef text, uint32_t* r_count, ZnImageIndexedColor** r_colors);
// The export's reduction: the bitmap's partial alpha flattened, a palette
// made or taken, then every pixel mapped (dithered when asked). With
// keep_transparency fully transparent pixels get a transparent entry,
// which the palette leaves room for.
bool ZnImageReduceToPalette(const ZnImageBitmap* bitmap, const ZnImagePaletteSettings& settings, bool dither,
                            bool keep_transparency, ZnImageIndexed** r_image);
// A palette of exactly count entries (made when *x_colors is null): the
// bitmap's colours when there are no more, else the median cut's; the rest
// black.
bool ZnImageOptimalPalette(const ZnImageBitmap* bitmap, uint32_t count, ZnImageIndexedColor** x_colors);
// Every pixel to its nearest entry; with transparency, fully transparent
// pixels to a transparent entry added at the end (false when the table is
// full).
bool ZnImageBitmapToIndexed(const ZnImageBitmap* bitmap, const ZnImageIndexedColor* colors, uint32_t count,
                            bool dither, bool transparency, ZnImageIndexed** r_image);
// The entry nearest to the pixel's colour (the lower index on a tie).
uint32_t ZnImageFindNearestColor(uint32_t pixel, const ZnImageIndexedColor* colors, uint32_t count);
// Partial alpha composited over black; fully transparent pixels kept as 0
// (keep) or made opaque black.
void ZnImageBitmapFlattenAlpha(ZnImageBitmap* bitmap, bool keep_transparency);
// Alpha to 0 or 255 by error diffusion.
bool ZnImageBitmapDitherAlpha(ZnImageBitmap* bitmap);
// Frees the table of squared differences (built on the first use).
void ZnImageQuantiseFinalize();
