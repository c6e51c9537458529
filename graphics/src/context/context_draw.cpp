// Fills, strokes, images, masks and the context's pixels.
#include <cmath>
#include <new>
#include <vector>

#include "context/context_private.h"
#include "geometry/kit_matrix.h"
#include "images/raster_bitmap.h"
#include "paints/legacy_gradient_shader.h"
#include "paths/path_private.h"

using namespace zn_context;

namespace {

// Chooses which half of the graphics state MakePaint reads: the fill fields, or the stroke fields
// together with dashes, join, cap and width.
enum class PaintKind { kFill, kStroke };

// The colour, gradient, pattern or stipple of one paint. A gradient is
// shaded over the clip bounds and drawn at full strength.
bool PaintSource(ZnGContextRef context, uint32_t colour, ZnGPatternRef pattern, ZnGGradientRef gradient,
                 int32_t stipple, kit::Paint* paint) {
  // The first source present wins: gradient, then pattern, then stipple, then plain colour. A
  // state holding both a gradient and a pattern therefore paints the gradient alone.
  if (gradient != nullptr) {
    ZnGRectangle bounds = ZnGContextGetClipBounds(context);
    if (!ZnGLegacyGradientShaderCreate(gradient, bounds.x, bounds.y, bounds.width, bounds.height, &paint->shader)) {
      return false;
    }
    // Opaque black carries full alpha, and the early return keeps the state's colour from
    // replacing it.
    paint->color = 0xff000000u;
    return true;
  }
  if (pattern != nullptr) {
    if (!ZnGPatternCreateShader(pattern, &paint->shader)) return false;
    kit::Matrix m;
    // Joins the pattern's own transform with the canvas matrix, so the test below sees the whole
    // step from pattern to device. A pattern that is merely shifted lands pixel on pixel and takes
    // no filter, whatever level it asks for.
    m.SetConcat(TopCanvas(context).TotalMatrix(), zn_geometry::ToKitMatrix(pattern->transform));
    bool only_translates = m.IsTranslate();
    int32_t filter = pattern->filter;
    paint->filter = only_translates || filter <= 0 ? kit::FilterLevel::kNone
                    : filter == 1                  ? kit::FilterLevel::kLow
                    : filter == 2                  ? kit::FilterLevel::kMedium
                                                   : kit::FilterLevel::kHigh;
  } else if (stipple == kZnGPaintStyleStippled) {
    paint->mask_filter = kit::MakeStippleMaskFilter();
    if (!paint->mask_filter) return false;
  }
  // Reached by patterns and stipples too, so the paint keeps the state's colour beside their
  // shader or mask filter.
  paint->color = colour;
  return true;
}

// Builds a complete paint from the current state. False means that a shader, stipple or dash
// effect couldn't be made, and the paint must then not be used.
bool MakePaint(ZnGContextRef context, PaintKind kind, kit::Paint* paint) {
  const ZnGState& s = *context->state;
  if (kind == PaintKind::kFill) {
    if (!PaintSource(context, s.fill_color, s.fill_pattern, s.fill_gradient, s.fill_stipple, paint)) return false;
    paint->style = kit::Paint::Style::kFill;
  } else {
    if (!PaintSource(context, s.stroke_color, s.stroke_pattern, s.stroke_gradient, s.stroke_stipple, paint)) {
      return false;
    }
    if (!ZnGDashesCreatePathEffect(s.dashes, &paint->dash)) return false;
    paint->style = kit::Paint::Style::kStroke;
    paint->miter_limit = s.miter_limit;
    // Join and cap values that match no named style fall back to miter and butt.
    paint->join = s.join_style == kZnGJoinStyleBevel  ? kit::Join::kBevel
                  : s.join_style == kZnGJoinStyleRound ? kit::Join::kRound
                                                       : kit::Join::kMiter;
    paint->cap = s.cap_style == kZnGCapStyleRound    ? kit::Cap::kRound
                 : s.cap_style == kZnGCapStyleSquare ? kit::Cap::kSquare
                                                     : kit::Cap::kButt;
    // A width of exactly 1 is drawn a little wider with anti-aliasing.
    paint->stroke_width = s.stroke_width == 1.0f && s.antialias ? 1.01f : s.stroke_width;
  }
  paint->antialias = s.antialias;
  paint->xfermode = TransferMode(s.blend_mode);
  return true;
}

// Draws the current path with one paint; the path stays current.
bool DrawCurrentPath(ZnGContextRef context, PaintKind kind) {
  kit::Paint paint;
  if (!MakePaint(context, kind, &paint)) return false;
  kit::Path& path = context->path->path;
  if (kind == PaintKind::kFill) {
    // The rule is set on the path just before filling, so the state's rule at the time of the fill
    // counts, not the one in force while the path was built. Any nonzero value means even-odd.
    path.SetFillRule(context->state->fill_rule != 0 ? kit::FillRule::kEvenOdd : kit::FillRule::kWinding);
  }
  return TopCanvas(context).DrawPath(path, paint);
}

void DropPath(ZnGContextRef context) {
  ZnGPathRelease(context->path);
  // CurrentPath makes a new path only when this field is null, so it must be cleared along with
  // the release.
  context->path = nullptr;
}

// Fills first, so that the stroke lies on top. A missing path answers false but leaves the context
// valid, while a failed draw invalidates the context and keeps the path. If the fill fails, the
// stroke isn't tried.
bool DrawWithPath(ZnGContextRef context, bool fill, bool stroke) {
  if (!IsUsable(context) || context->path == nullptr) return false;
  bool ok = (!fill || DrawCurrentPath(context, PaintKind::kFill)) &&
            (!stroke || DrawCurrentPath(context, PaintKind::kStroke));
  context->valid = ok;
  if (ok) DropPath(context);
  return ok;
}

// Turns origin and size into edges: x 10, y 20, width 30, height 40 becomes 10, 20, 40, 60.
kit::Rect ToKitRect(const ZnGRectangle& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

// The image rule: how a bitmap is painted, and whether it is filtered.
bool DrawBitmap(ZnGContextRef context, const kit::Bitmap& bitmap, const ZnGRectangle* source,
                const ZnGRectangle* centre, const ZnGRectangle& destination, ZnGImageFilter filter) {
  kit::Paint paint;
  // Colour bitmaps bring their own colours and need only opacity and blend mode. Other types are
  // painted with the fill source, so a fill colour, gradient or pattern shows through them, and
  // the state's opacity isn't applied here.
  if (bitmap.Info().color_type == kit::ColorType::kN32) {
    paint.SetAlpha(OpacityAlpha(context->state->opacity));
    paint.xfermode = TransferMode(context->state->blend_mode);
  } else if (!MakePaint(context, PaintKind::kFill, &paint)) {
    return false;
  }
  kit::Rect src = source != nullptr ? ToKitRect(*source) : kit::Rect{0, 0, float(bitmap.Width()), float(bitmap.Height())};
  kit::Rect dst = ToKitRect(destination);
  kit::Canvas& canvas = TopCanvas(context);
  kit::Matrix to_destination, m;
  to_destination.SetRectToRect(src, dst);
  // Maps source pixels straight to device pixels, so a destination scale that the canvas matrix
  // cancels counts as unscaled.
  m.SetConcat(canvas.TotalMatrix(), to_destination);
  bool unfiltered = m.IsTranslate();
  if (!unfiltered && m.RectStaysRect()) {
    // Scaled onto exactly as many whole pixels as it has: no filtering.
    kit::Rect mapped = m.MapRect(src);
    // Edges are rounded to whole pixels before comparing. Ten source pixels mapped to 0.3..10.4
    // round to 0 and 10, so they stay unfiltered; mapped to 0.3..10.6 they cover 11 and are
    // filtered.
    float width = std::floor(mapped.right + 0.5f) - std::floor(mapped.left + 0.5f);
    float height = std::floor(mapped.bottom + 0.5f) - std::floor(mapped.top + 0.5f);
    unfiltered = width == src.right - src.left && height == src.bottom - src.top;
  }
  // Overrides the anti-alias flag and pattern filter that MakePaint may have set; from here on
  // only the image's filter decides both.
  paint.antialias = false;
  paint.filter = kit::FilterLevel::kNone;
  if (!unfiltered) {
    switch (filter) {
      case 1: paint.filter = kit::FilterLevel::kLow; break;
      case 2:
        paint.antialias = true;
        paint.filter = kit::FilterLevel::kMedium;
        break;
      case 3:
        paint.antialias = true;
        paint.filter = kit::FilterLevel::kHigh;
        break;
      default: break;
    }
  }
  if (source != nullptr) return canvas.DrawBitmapRect(bitmap, &src, dst, paint);
  if (centre != nullptr) {
    // Rounds the centre inwards to whole pixels: x 2.3 with width 5.5 gives 3..7.
    kit::IRect c = {int32_t(std::ceil(centre->x)), int32_t(std::ceil(centre->y)),
                    int32_t(std::floor(centre->x + centre->width)), int32_t(std::floor(centre->y + centre->height))};
    return canvas.DrawBitmapNine(bitmap, c, dst, paint);
  }
  return canvas.DrawBitmapRect(bitmap, nullptr, dst, paint);
}

void DrawImage(ZnGContextRef context, ZnGImageRef image, const ZnGRectangle* source, const ZnGRectangle* centre,
               const ZnGRectangle& destination, ZnGImageFilter filter) {
  if (!IsUsable(context)) return;
  const kit::Bitmap* bitmap = ZnGImageGetBitmap(image);
  // An image without a bitmap is skipped and leaves the context valid; only a failed draw
  // invalidates it.
  if (bitmap == nullptr) return;
  context->valid = DrawBitmap(context, *bitmap, source, centre, destination, filter);
}

}  // namespace

bool ZnGContextFill(ZnGContextRef context) { return DrawWithPath(context, true, false); }

bool ZnGContextStroke(ZnGContextRef context) { return DrawWithPath(context, false, true); }

bool ZnGContextFillAndStroke(ZnGContextRef context) { return DrawWithPath(context, true, true); }

void ZnGContextDrawImage(ZnGContextRef context, ZnGImageRef image, const ZnGRectangle& destination,
                         ZnGImageFilter filter) {
  DrawImage(context, image, nullptr, nullptr, destination, filter);
}

void ZnGContextDrawRectOfImage(ZnGContextRef context, ZnGImageRef image, const ZnGRectangle& source,
                               const ZnGRectangle& destination, ZnGImageFilter filter) {
  DrawImage(context, image, &source, nullptr, destination, filter);
}

void ZnGContextDrawImageWithCenter(ZnGContextRef context, ZnGImageRef image, const ZnGRectangle& centre,
                                   const ZnGRectangle& destination, ZnGImageFilter filter) {
  DrawImage(context, image, nullptr, &centre, destination, filter);
}

void ZnGContextDrawPixels(ZnGContextRef context, const ZnGRaster& raster, const ZnGRectangle& destination,
                          ZnGImageFilter filter) {
  if (!IsUsable(context)) return;
  kit::Bitmap bitmap;
  // Unlike an image without a bitmap, a raster that can't be wrapped invalidates the context.
  if (!ZnGRasterToBitmap(raster, kZnGRasterCopyShare, &bitmap)) {
    context->valid = false;
    return;
  }
  context->valid = DrawBitmap(context, bitmap, nullptr, nullptr, destination, filter);
}

void ZnGContextFillMask(ZnGContextRef context, const ZnGMask& mask, int32_t dx, int32_t dy) {
  if (!IsUsable(context) || mask.width == 0 || mask.height == 0 || mask.pixels == nullptr) return;
  // The mask as 8-bit coverage: bits most significant first, subpixel
  // coverage as the mean of its three channels.
  kit::Bitmap bitmap;
  kit::ImageInfo info;
  info.color_type = kit::ColorType::kAlpha8;
  info.width = mask.width;
  info.height = mask.height;
  // Rows are exactly one byte per pixel with no padding, which the index into out below relies on.
  bitmap.SetInfo(info, mask.width);
  if (!bitmap.AllocatePixels()) {
    context->valid = false;
    return;
  }
  const uint8_t* in = static_cast<const uint8_t*>(mask.pixels);
  uint8_t* out = static_cast<uint8_t*>(bitmap.Pixels());
  for (uint32_t y = 0; y < mask.height; ++y) {
    for (uint32_t x = 0; x < mask.width; ++x) {
      uint8_t value;
      if (mask.kind == kZnGMaskKind1Bit) {
        // Pixel 10 of a row is in byte 1, shifted right by 5.
        value = (in[size_t(y) * mask.width + x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
      } else if (mask.kind == kZnGMaskKindSubpixel) {
        const uint8_t* p = in + (size_t(y) * mask.width + x) * 4;
        // Adding 1 rounds to the nearest value: a sum of 2 gives 1, and the largest sum, 765,
        // gives 255. The fourth byte is ignored.
        value = uint8_t((uint32_t(p[0]) + p[1] + p[2] + 1) / 3);
      } else {
        value = in[size_t(y) * mask.width + x];
      }
      out[size_t(y) * mask.width + x] = value;
    }
  }
  kit::Paint paint;
  // Masks take the plain fill colour; the fill's gradient, pattern and stipple aren't consulted.
  paint.color = context->state->fill_color;
  paint.antialias = context->state->antialias;
  paint.xfermode = TransferMode(context->state->blend_mode);
  // Added in 64 bits because the sum of two 32-bit positions can overflow. A position out of range
  // draws nothing and leaves the context valid.
  int64_t x = int64_t(mask.x) + dx, y = int64_t(mask.y) + dy;
  if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return;
  context->valid = TopCanvas(context).DrawSprite(bitmap, int32_t(x), int32_t(y), paint);
}

// Copies the top layer only, so with a layer open the result lacks what lies beneath it. An
// invalid context can still be copied, and its validity doesn't change.
bool ZnGContextCopyImage(ZnGContextRef context, ZnGImageRef* r_image) {
  if (context == nullptr) return false;
  return ZnGImageCreateWithBitmap(TopCanvas(context).Device(), r_image);
}

namespace {

// Walks to the bottom record, whose canvas covers the context's own bitmap. The context must not
// be null and must have at least one layer.
const kit::Bitmap& OwnBitmap(ZnGContextRef context) {
  ZnGLayer* bottom = context->layer;
  while (bottom->next != nullptr) bottom = bottom->next;
  return bottom->canvas->Device();
}

}  // namespace

// While a layer is open, drawing goes to the top canvas and so doesn't appear in these pixels.
void* ZnGContextGetPixelAddress(ZnGContextRef context) { return OwnBitmap(context).Pixels(); }

uint32_t ZnGContextGetPixelWidth(ZnGContextRef context) { return OwnBitmap(context).Width(); }

uint32_t ZnGContextGetPixelHeight(ZnGContextRef context) { return OwnBitmap(context).Height(); }
