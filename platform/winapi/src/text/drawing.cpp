// Drawing text into a context's pixels: the shaped glyphs are placed
// through the world transform at their exact device positions, FreeType
// renders each one as grey coverage (light hinting, the transform and the
// sub-pixel part of the position applied to the outline), and the coverage
// blends the text colour over the pixels within the context's clip. An
// open path takes the glyphs' unhinted outlines instead. The font's
// escapement turns the baseline about the reference point and its
// orientation turns each glyph; the compatible graphics mode turns the
// glyphs with the baseline.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gdi/gdi_objects.h"
#include "text/fonts.h"
#include "text/glyph_layout.h"
#include "text/paths.h"
#include "user/desktop_internal.h"

namespace {

struct Affine {
  double a, b, c, d, tx, ty;
  void Map(double x, double y, double* r_x, double* r_y) const {
    *r_x = a * x + c * y + tx;
    *r_y = b * x + d * y + ty;
  }
};

// A device coordinate as a whole pixel, kept far inside LONG's range.
LONG DevicePixel(double value) { return static_cast<LONG>(std::fmax(-1e9, std::fmin(1e9, value))); }

Affine WorldOf(HDC dc) {
  const XFORM& w = dc->world;
  return {w.eM11, w.eM12, w.eM21, w.eM22, w.eDx, w.eDy};
}

// The transform applied first and then `outer`.
Affine Then(const Affine& inner, const Affine& outer) {
  return {outer.a * inner.a + outer.c * inner.b,  outer.b * inner.a + outer.d * inner.b,
          outer.a * inner.c + outer.c * inner.d,  outer.b * inner.c + outer.d * inner.d,
          outer.a * inner.tx + outer.c * inner.ty + outer.tx, outer.b * inner.tx + outer.d * inner.ty + outer.ty};
}

// A counter-clockwise turn on the screen (y grows downwards) by tenths of
// a degree about (x, y); quarter turns are exact.
Affine Turn(LONG tenths, double x, double y) {
  const LONG steps = ((tenths % 3600) + 3600) % 3600;
  double cosine, sine;
  if (steps % 900 == 0) {
    static const double kCos[] = {1, 0, -1, 0}, kSin[] = {0, 1, 0, -1};
    cosine = kCos[steps / 900];
    sine = kSin[steps / 900];
  } else {
    const double radians = steps * 3.14159265358979323846 / 1800;
    cosine = std::cos(radians);
    sine = std::sin(radians);
  }
  return {cosine, -sine, sine, cosine, x - cosine * x - sine * y, y + sine * x - cosine * y};
}

// The glyphs' own turn: the orientation in the advanced graphics mode,
// the escapement in the compatible one.
LONG GlyphTurn(HDC dc, const ZnTextFont* font) {
  return dc->graphics_mode == GM_ADVANCED ? font->request.lfOrientation : font->request.lfEscapement;
}

// The packed pixel's red, green and blue of a COLORREF.
uint32_t PixelOf(COLORREF color) {
  return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

// The colour over the pixel at coverage c (0..255); the pixel keeps its
// alpha.
inline uint32_t Blend(uint32_t pixel, uint32_t color, uint32_t c) {
  if (c == 255) return (pixel & 0xFF000000) | color;
  const uint32_t rest = 255 - c;
  uint32_t out = pixel & 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t v = ((pixel >> shift & 0xFF) * rest + (color >> shift & 0xFF) * c + 127) / 255;
    out |= v << shift;
  }
  return out;
}

// The device rectangles the text may touch: the target within the
// context's clip and, for ETO_CLIPPED, the rectangle's device bounds.
std::vector<RECT> DrawableRects(HDC dc, const ZnGdiTarget& target, const RECT* clip_rect, const Affine& world) {
  ZnRegionSet area(RECT{0, 0, target.width, target.height});
  if (dc->has_clip) area = ZnRegionSet::Combine(area, dc->clip, RGN_AND);
  if (clip_rect != nullptr) {
    double xs[4], ys[4];
    world.Map(clip_rect->left, clip_rect->top, &xs[0], &ys[0]);
    world.Map(clip_rect->right, clip_rect->top, &xs[1], &ys[1]);
    world.Map(clip_rect->left, clip_rect->bottom, &xs[2], &ys[2]);
    world.Map(clip_rect->right, clip_rect->bottom, &xs[3], &ys[3]);
    RECT bounds = {DevicePixel(std::round(*std::min_element(xs, xs + 4))),
                   DevicePixel(std::round(*std::min_element(ys, ys + 4))),
                   DevicePixel(std::round(*std::max_element(xs, xs + 4))),
                   DevicePixel(std::round(*std::max_element(ys, ys + 4)))};
    area.Intersect(bounds);
  }
  return area.Rects();
}

// Fills the pixels whose centres lie in the logical rectangle (x0, y0) ..
// (x1, y1) under the world transform.
void FillLogical(const ZnGdiTarget& target, const std::vector<RECT>& rects, const Affine& world, double x0, double y0,
                 double x1, double y1, uint32_t color) {
  const double determinant = world.a * world.d - world.b * world.c;
  if (determinant == 0 || x1 <= x0 || y1 <= y0) return;
  double xs[4], ys[4];
  world.Map(x0, y0, &xs[0], &ys[0]);
  world.Map(x1, y0, &xs[1], &ys[1]);
  world.Map(x0, y1, &xs[2], &ys[2]);
  world.Map(x1, y1, &xs[3], &ys[3]);
  const LONG left = DevicePixel(std::floor(*std::min_element(xs, xs + 4)));
  const LONG top = DevicePixel(std::floor(*std::min_element(ys, ys + 4)));
  const LONG right = DevicePixel(std::ceil(*std::max_element(xs, xs + 4)));
  const LONG bottom = DevicePixel(std::ceil(*std::max_element(ys, ys + 4)));
  for (const RECT& r : rects) {
    for (LONG y = std::max(top, r.top); y < std::min(bottom, r.bottom); y++) {
      auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target.pixels) + target.stride * y);
      for (LONG x = std::max(left, r.left); x < std::min(right, r.right); x++) {
        // The pixel's centre back in logical coordinates.
        const double px = x + 0.5 - world.tx, py = y + 0.5 - world.ty;
        const double lx = (world.d * px - world.c * py) / determinant;
        const double ly = (world.a * py - world.b * px) / determinant;
        if (lx >= x0 && lx < x1 && ly >= y0 && ly < y1) row[x] = (row[x] & 0xFF000000) | color;
      }
    }
  }
}

// Blends a rendered grey glyph whose top-left pixel is device (left, top).
void BlendGlyph(const ZnGdiTarget& target, const std::vector<RECT>& rects, const FT_Bitmap& bitmap, LONG left, LONG top,
                uint32_t color) {
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr) return;
  const LONG right = left + static_cast<LONG>(bitmap.width);
  const LONG bottom = top + static_cast<LONG>(bitmap.rows);
  const int pitch = bitmap.pitch;
  for (const RECT& r : rects) {
    const LONG y0 = std::max(top, r.top), y1 = std::min(bottom, r.bottom);
    const LONG x0 = std::max(left, r.left), x1 = std::min(right, r.right);
    for (LONG y = y0; y < y1; y++) {
      const long row_index = y - top;
      const unsigned char* coverage =
          pitch >= 0 ? bitmap.buffer + row_index * pitch : bitmap.buffer + (bitmap.rows - 1 - row_index) * -pitch;
      auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target.pixels) + target.stride * y);
      for (LONG x = x0; x < x1; x++) {
        const uint32_t c = coverage[x - left];
        if (c != 0) row[x] = Blend(row[x], color, c);
      }
    }
  }
}

// The reference point's offset from the text's start on its baseline.
void AlignmentOffset(UINT align, const TEXTMETRICW& metrics, double advance, double* r_x, double* r_y) {
  const UINT horizontal = align & TA_CENTER;
  *r_x = horizontal == TA_CENTER ? -advance / 2 : horizontal == TA_RIGHT ? -advance : 0;
  const UINT vertical = align & TA_BASELINE;
  *r_y = vertical == TA_BASELINE ? 0 : vertical == TA_BOTTOM ? -metrics.tmDescent : metrics.tmAscent;
}

// FreeType's matrix for a transform of logical units (its y axis points
// up, the device's down).
FT_Matrix FreeTypeMatrix(const Affine& t) {
  return {static_cast<FT_Fixed>(std::lround(t.a * 65536)), static_cast<FT_Fixed>(std::lround(-t.c * 65536)),
          static_cast<FT_Fixed>(std::lround(-t.b * 65536)), static_cast<FT_Fixed>(std::lround(t.d * 65536))};
}

// The outlines go into the path in logical units: the baseline turned by
// `baseline` (the text's start is at (x, y) before it), each glyph by
// `glyph_turn`.
void AddOutlines(HDC dc, ZnTextFont* font, const std::vector<ZnTextPlacedGlyph>& glyphs, double x, double y,
                 const Affine& baseline, const Affine& glyph_turn) {
  FT_Matrix matrix = FreeTypeMatrix(glyph_turn);
  Znft.FT_Set_Transform(font->ft, &matrix, nullptr);
  for (const ZnTextPlacedGlyph& glyph : glyphs) {
    if (Znft.FT_Load_Glyph(font->ft, glyph.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
    if (font->ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE) continue;
    double ox = 0, oy = 0;
    baseline.Map(x + glyph.x, y + glyph.y, &ox, &oy);
    ZnTextPathAddOutline(dc->path, &font->ft->glyph->outline, ox, oy);
  }
  Znft.FT_Set_Transform(font->ft, nullptr, nullptr);
}

// Glyphs beyond this many device pixels a side are not rendered: a
// transform that blows them up draws nothing rather than asking FreeType
// for bitmaps of gigabytes.
constexpr double kLargestGlyphPixels = 8192;

// `placement` maps the glyphs' origins (the text's start at (x, y)) to
// the device, `shape` their outlines.
void RenderGlyphs(ZnTextFont* font, const ZnGdiTarget& target, const std::vector<RECT>& rects, const Affine& placement,
                  const Affine& shape, const std::vector<ZnTextPlacedGlyph>& glyphs, double x, double y, uint32_t color) {
  const double scale = std::fmax(std::fmax(std::fabs(shape.a), std::fabs(shape.b)),
                                 std::fmax(std::fabs(shape.c), std::fabs(shape.d)));
  if (!(scale * font->em_pixels * 2 <= kLargestGlyphPixels)) return;
  FT_Matrix matrix = FreeTypeMatrix(shape);
  for (const ZnTextPlacedGlyph& glyph : glyphs) {
    double px = 0, py = 0;
    placement.Map(x + glyph.x, y + glyph.y, &px, &py);
    if (!std::isfinite(px) || !std::isfinite(py) || std::fabs(px) > 1e7 || std::fabs(py) > 1e7) continue;
    const double ix = std::floor(px), iy = std::floor(py);
    FT_Vector delta = {static_cast<FT_Pos>(std::lround((px - ix) * 64)), static_cast<FT_Pos>(std::lround(-(py - iy) * 64))};
    Znft.FT_Set_Transform(font->ft, &matrix, &delta);
    const FT_Error error = Znft.FT_Load_Glyph(font->ft, glyph.index,
                                              FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER);
    if (error != 0) continue;
    const FT_GlyphSlot slot = font->ft->glyph;
    BlendGlyph(target, rects, slot->bitmap, static_cast<LONG>(ix) + slot->bitmap_left,
               static_cast<LONG>(iy) - slot->bitmap_top, color);
  }
  // Measuring reads the face untransformed.
  Znft.FT_Set_Transform(font->ft, nullptr, nullptr);
}

}  // namespace

UINT SetTextAlign(HDC dc, UINT align) {
  if (dc == nullptr) return GDI_ERROR;
  const UINT old = dc->text_align;
  dc->text_align = align;
  return old;
}

UINT GetTextAlign(HDC dc) { return dc == nullptr ? GDI_ERROR : dc->text_align; }

bool ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const char16_t* text, UINT count,
                 const int* dx) {
  if (dc == nullptr || (text == nullptr && count > 0) || count > 0x7FFFFFFF) return false;
  const bool recording = dc->path != nullptr && dc->path->open;
  ZnGdiTarget target;
  if (!recording && !ZnGdiGetTarget(dc, &target)) return false;
  const Affine world = WorldOf(dc);
  const std::vector<RECT> rects =
      recording ? std::vector<RECT>() : DrawableRects(dc, target, (options & ETO_CLIPPED) != 0 ? rect : nullptr, world);
  if (!recording && (options & ETO_OPAQUE) != 0 && rect != nullptr)
    FillLogical(target, rects, world, rect->left, rect->top, rect->right, rect->bottom, PixelOf(dc->bk_color));
  ZnTextFont* font = ZnTextFontOf(dc);
  if (count == 0) return true;
  if (font == nullptr) return false;
  std::vector<ZnTextPlacedGlyph> glyphs;
  double advance = 0;
  if (!ZnTextLayoutGlyphs(font, text, static_cast<int>(count), dx, (options & ETO_RTLREADING) != 0, &glyphs, &advance))
    return false;
  double start_x = 0, baseline = 0;
  AlignmentOffset(dc->text_align, font->metrics, advance, &start_x, &baseline);
  start_x += x;
  baseline += y;
  // The text's own space: the baseline turned about the reference point.
  const Affine turned = Turn(font->request.lfEscapement, x, y);
  const Affine glyph_turn = Turn(GlyphTurn(dc, font), 0, 0);
  if (recording) {
    AddOutlines(dc, font, glyphs, start_x, baseline, turned, glyph_turn);
    return true;
  }
  const Affine placement = Then(turned, world);
  if (dc->bk_mode == OPAQUE)
    FillLogical(target, rects, placement, start_x, baseline - font->metrics.tmAscent, start_x + advance,
                baseline + font->metrics.tmDescent, PixelOf(dc->bk_color));
  RenderGlyphs(font, target, rects, placement, Then(glyph_turn, world), glyphs, start_x, baseline,
               PixelOf(dc->text_color));
  if (dc->window != nullptr) ZnDesktopPresent(ZnDesktopFind(dc->window), RECT{0, 0, target.width, target.height});
  return true;
}

bool TextOutW(HDC dc, int x, int y, const char16_t* text, int count) {
  if (count < 0) return false;
  return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}
