// The printer of the "pdf" destination: its settings copied from the
// current printer, its device that opens pages at the first drawing or mark,
// and the recording context that turns marks into the library's records.
#include "windows/custom_printer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "render/engine_path.h"
#include "render/fill_pattern.h"
#include "windows/recording_context.h"
#include "windows/win32_fonts.h"
#include "windows/win32_text.h"

namespace {

// Turns engine drawing into calls on a ZnCustomPrinterInterface library, which produces the
// document. ZnCustomPrinter owns the library and starts and ends the document; its device borrows
// the library and opens and closes pages. The device's Begin hands out a recording context, and
// End replays the context's marks through RenderPageInto, scaled from source to destination. Marks
// become paths, glyphs, images, groups or links, while BeginRasterization and EndRasterization
// send an area as pixels instead. The render callbacks return nothing, so a failure is kept in
// error_, which makes later marks be skipped until RenderPageInto reports it.
ZnCustomPrinterFontResolver g_font_resolver = nullptr;

// Folds ASCII letters only, independent of the locale, so "PDF" equals "pdf".
bool EqualNoCase(const char* a, const char* b) {
  for (; *a != 0 && *b != 0; ++a, ++b) {
    char x = *a >= 'A' && *a <= 'Z' ? char(*a + 32) : *a;
    char y = *b >= 'A' && *b <= 'Z' ? char(*b + 32) : *b;
    if (x != y) return false;
  }
  // Equal only if both strings ended together: "pdf" against "pdfx" stops with 0 against 'x' and
  // gives false.
  return *a == *b;
}

// The blend mode of a layer's ink, or -1 when the library has none.
int32_t BlendModeOfInk(uint8_t ink) {
  if (ink == 3 || ink == 29) return 2;
  if (ink == 27) return 0;
  if (ink == 28) return 1;
  // Inks 27 to 49 all map to ink - 27, so 30 gives 3 and 49 gives 22. Ink 3 is the one exception
  // and shares mode 2 with ink 29.
  if (ink >= 30 && ink <= 49) return ink - 27;
  return -1;
}

uint32_t ImageTypeOf(ZnGImageRef image) {
  if (ZnGImageIsOpaque(image)) return kZnCustomPrinterImageOpaque;
  // Transparency that is only on or off counts as masked, and the alpha type is kept for images
  // with partly transparent pixels.
  return ZnGImageHasPartialTransparency(image) ? kZnCustomPrinterImageAlpha : kZnCustomPrinterImageMasked;
}

// An engine path as the library's commands and points.
struct PathRecord {
  std::vector<uint32_t> commands;
  std::vector<ZnCustomPrinterPoint> points;

  // Walks the commands up to kZnPathEnd and copies as many points as each one takes: one for a
  // move or line, two for a quadratic, three for a cubic. Without an end command the walk would
  // not stop. An unknown command or a missing point returns false and leaves a partial record,
  // which callers drop.
  bool Build(const uint8_t* engine_commands, const int32_t* values, uint32_t point_count) {
    uint32_t point = 0;
    for (const uint8_t* c = engine_commands;; ++c) {
      uint32_t taken = 0;
      switch (*c) {
        case kZnPathEnd: commands.push_back(kZnCustomPrinterPathEnd); return true;
        case kZnPathMove: commands.push_back(kZnCustomPrinterPathMoveTo); taken = 1; break;
        case kZnPathLine: commands.push_back(kZnCustomPrinterPathLineTo); taken = 1; break;
        case kZnPathCubic: commands.push_back(kZnCustomPrinterPathCubicTo); taken = 3; break;
        case kZnPathQuadratic: commands.push_back(kZnCustomPrinterPathQuadraticTo); taken = 2; break;
        case kZnPathClose: commands.push_back(kZnCustomPrinterPathClose); break;
        default: return false;
      }
      for (uint32_t i = 0; i < taken; ++i, ++point) {
        if (point >= point_count) return false;
        // Engine coordinates are x, y pairs in 1/256 units, so a stored 384 becomes 1.5. The check
        // above keeps the read inside the given points.
        points.push_back({values[2 * point] / 256.0, values[2 * point + 1] / 256.0});
      }
    }
  }

  // The result points into both vectors, so this object must stay alive and unchanged until the
  // library call has returned.
  ZnCustomPrinterPath Record() const { return {commands.data(), points.data()}; }
};

class ZnCustomPrinterContext final : public ZnRecordingContext {
 public:
  ZnCustomPrinterContext(const ZnRectangle& bounds, ZnCustomPrinterInterface* library)
      : ZnRecordingContext(bounds), library_(library) {}
  ~ZnCustomPrinterContext() override { ZnGContextRelease(raster_); }

  // Renders the page into the destination; false when an operation failed.
  bool RenderPageInto(const ZnPrinterRectangle& source, const ZnPrinterRectangle& destination,
                      const ZnPrinterRectangle& page) {
    // An empty area prints nothing (and would scale by an infinity).
    if (source.right <= source.left || source.bottom <= source.top) return true;
    // Solves x' = scale * x + offset so that the source edges land on the destination edges. With
    // source 10 to 110 and destination 50 to 250 the scale is 2 and the offset 50 - 2 * 10 = 30,
    // so 10 maps to 50 and 110 to 250.
    scale_x_ = (destination.right - destination.left) / (source.right - source.left);
    scale_y_ = (destination.bottom - destination.top) / (source.bottom - source.top);
    offset_x_ = destination.left - scale_x_ * source.left;
    offset_y_ = destination.top - scale_y_ * source.top;
    // The clip is kept in output coordinates, and Map applies it after scaling.
    clip_ = {page.left, page.top, page.right, page.bottom};
    error_ = false;
    RenderPage();
    return !error_;
  }

  bool CanRenderMark(const ZnRecordingMark* mark) override {
    // After a failure the library is not asked again: the mark is accepted here and RenderMark
    // then drops it.
    if (error_) return true;
    switch (mark->kind) {
      case kZnRecordingMarkText:
        if (g_font_resolver == nullptr) return false;
        [[fallthrough]];
      case kZnRecordingMarkLine:
      case kZnRecordingMarkPolygon:
      case kZnRecordingMarkRectangle:
      case kZnRecordingMarkRoundRectangle:
      case kZnRecordingMarkArc:
      case kZnRecordingMarkPath: {
        const ZnRecordingFillState* fill = mark->fill;
        if (fill != nullptr && fill->gradient != nullptr) {
          // The low four bits hold the gradient kind. Kinds 3 to 9 become the library's 1 to 7,
          // and PaintOf must use the same shift by 2.
          const uint32_t kind = fill->gradient->bits & 0xF;
          if (kind < 3 || kind > 9) return false;
          return library_->CanFill({kZnCustomPrinterPaintGradient, kind - 2});
        }
        if (fill != nullptr && fill->style == 1) return library_->CanFill({kZnCustomPrinterPaintPattern, 3});
        return true;
      }
      case kZnRecordingMarkImage: {
        ZnGImageRef image = static_cast<const ZnRecordingImageMark*>(mark)->image.image;
        // Opaque images are accepted without asking; masked and alpha ones depend on the library.
        return ZnGImageIsOpaque(image) || library_->CanDrawImage(ImageTypeOf(image));
      }
      case kZnRecordingMarkLayer: {
        const auto* layer = static_cast<const ZnRecordingLayerMark*>(mark);
        const int32_t blend = BlendModeOfInk(layer->ink);
        // RenderLayer converts the blend mode to unsigned without checking it, so inks that map to
        // -1 have to be refused here, as are layers with effects.
        if (layer->effects != nullptr || blend < 0) return false;
        return library_->CanBeginGroup(uint32_t(blend), layer->opacity / 255.0);
      }
      case kZnRecordingMarkLink: return true;
      default: return false;
    }
  }

  void RenderMark(const ZnRecordingMark* mark) override {
    if (error_) return;
    switch (mark->kind) {
      case kZnRecordingMarkText: RenderText(static_cast<const ZnRecordingTextMark*>(mark)); break;
      case kZnRecordingMarkImage: RenderImage(static_cast<const ZnRecordingImageMark*>(mark)); break;
      case kZnRecordingMarkLayer: RenderLayer(static_cast<const ZnRecordingLayerMark*>(mark)); break;
      case kZnRecordingMarkLink: {
        const auto* link = static_cast<const ZnRecordingLinkMark*>(mark);
        if (!library_->MakeLink(Map(link->shape), link->target, 0)) error_ = true;
        break;
      }
      // Every remaining kind is a shape, and RenderShape ignores kinds it does not know.
      default: RenderShape(mark); break;
    }
  }

  ZnGContextRef BeginRasterization(const ZnRectangle& area) override {
    ZnGContextRelease(raster_);
    raster_ = nullptr;
    raster_area_ = area;
    // The raster holds 4 by 4 pixels for each unit of the area, so 100 by 50 units need 400 by 200
    // pixels. On failure the null result goes with error_, and EndRasterization then has nothing
    // to do.
    if (!ZnGContextCreate(uint32_t(area.width) * kRasterScale, uint32_t(area.height) * kRasterScale, true,
                          &raster_)) {
      raster_ = nullptr;
      error_ = true;
      return nullptr;
    }
    // Scaling is set before translating, so a point is first moved by the area's origin and then
    // enlarged. With the area at x = 20, a point at 30 lands on pixel (30 - 20) * 4 = 40.
    ZnGContextScaleCTM(raster_, float(kRasterScale), float(kRasterScale));
    ZnGContextTranslateCTM(raster_, -float(area.x), -float(area.y));
    return raster_;
  }

  void EndRasterization() override {
    if (raster_ == nullptr) return;
    ZnGImageRef image = nullptr;
    const bool copied = ZnGContextCopyImage(raster_, &image);
    ZnGContextRelease(raster_);
    raster_ = nullptr;
    if (!copied || image == nullptr) {
      error_ = true;
      return;
    }
    // Undoes the enlargement and puts the area back in place. For an area at x = 20, pixel 40
    // becomes 40 / 4 + 20 = 30 in engine units, which is then scaled and offset like any other
    // mark.
    const ZnCustomPrinterTransform transform = {scale_x_ / kRasterScale,
                                                0,
                                                0,
                                                scale_y_ / kRasterScale,
                                                raster_area_.x * scale_x_ + offset_x_,
                                                raster_area_.y * scale_y_ + offset_y_};
    if (!SendPixels(image, transform, Map(raster_area_))) error_ = true;
    // Our reference is dropped as soon as the library call returns, whether or not it succeeded.
    ZnGImageRelease(image);
  }

 private:
  static constexpr uint32_t kRasterScale = 4;

  // Gives the rectangle in output coordinates, cut to the page. A mark reaching from -10 to 50 on
  // a page that starts at 0 is clipped to 0 to 50.
  ZnCustomPrinterRectangle Map(const ZnRectangle& r) const {
    const double left = r.x * scale_x_ + offset_x_;
    const double top = r.y * scale_y_ + offset_y_;
    const double right = left + r.width * scale_x_;
    const double bottom = top + r.height * scale_y_;
    return {std::max(left, clip_.left), std::max(top, clip_.top), std::min(right, clip_.right),
            std::min(bottom, clip_.bottom)};
  }

  ZnCustomPrinterTransform PageTransform() const { return {scale_x_, 0, 0, scale_y_, offset_x_, offset_y_}; }

  // Translates a fill into the library's paint. The stops vector must be empty on entry and
  // outlive the paint, which points into it. Image pixels are borrowed from the pattern's image in
  // the same way.
  ZnCustomPrinterPaint PaintOf(const ZnRecordingFillState* fill, std::vector<ZnCustomPrinterGradientStop>* stops) {
    ZnCustomPrinterPaint paint = {};
    // With no fill the zeroed color fields remain, which gives solid black.
    if (fill == nullptr) {
      paint.type = kZnCustomPrinterPaintSolid;
      return paint;
    }
    if (fill->gradient != nullptr) {
      const ZnGradientRecord& g = *fill->gradient;
      paint.type = kZnCustomPrinterPaintGradient;
      paint.gradient_kind = (g.bits & 0xF) - 2;
      paint.mirror = (g.bits & 0x40) != 0;
      paint.wrap = (g.bits & 0x80) != 0;
      paint.repeat = g.repeat;
      for (uint32_t i = 0; i < g.ramp_length; ++i) {
        const uint32_t c = g.ramp[i].color;
        // Ramp colors are packed with alpha in the top byte, then red, green and blue. 0x80FF0000
        // becomes red 1.0, green 0, blue 0 and alpha 128 / 255, about 0.5; an offset of 65535
        // becomes 1.0.
        stops->push_back({((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          ((c >> 24) & 0xFF) / 255.0, g.ramp[i].offset / 65535.0});
      }
      paint.stop_count = uint32_t(stops->size());
      // Taken after the loop, because push_back may move the stops while they are being added.
      paint.stops = stops->data();
      // Maps (0, 0) to the origin, (1, 0) to the primary point and (0, 1) to the secondary one.
      // Origin (10, 20), primary (110, 20) and secondary (10, 70) give 100, 0, 0, 50, 10, 20.
      paint.gradient_transform = {double(g.primary.x - g.origin.x),   double(g.secondary.x - g.origin.x),
                                  double(g.primary.y - g.origin.y),   double(g.secondary.y - g.origin.y),
                                  double(g.origin.x),                 double(g.origin.y)};
      return paint;
    }
    if (fill->style == 1 && fill->pattern != nullptr && fill->pattern->image != nullptr) {
      ZnGRaster raster = {};
      ZnGImageRef image = fill->pattern->image;
      if (ZnGImageGetRaster(image, &raster)) {
        paint.type = kZnCustomPrinterPaintPattern;
        paint.image = {ImageTypeOf(image), image, raster.width, raster.height, raster.pixels,
                       raster.stride * raster.height};
        const ZnGAffineTransform& t = fill->pattern->transform;
        // The library's order is xx, xy, yx, yy, so c and b change places compared with the
        // engine's a, b, c, d. The pattern's own offset is added to the translation.
        paint.image_transform = {t.a, t.c, t.b, t.d, t.tx + fill->pattern_x, t.ty + fill->pattern_y};
        return paint;
      }
    }
    // A style 1 fill whose pattern has no usable raster passes this test and is painted in its
    // plain color below; styles from 2 up paint nothing.
    if (fill->style >= 2) {
      paint.type = kZnCustomPrinterPaintNone;
      return paint;
    }
    paint.type = kZnCustomPrinterPaintSolid;
    paint.red = fill->red / 65535.0;
    paint.green = fill->green / 65535.0;
    paint.blue = fill->blue / 65535.0;
    return paint;
  }

  // Builds an engine path for the mark's geometry, converts it and passes it to SendPath. The
  // presence of a stroke decides between outline and fill, and is also passed to the path builders
  // as half, 1 or 0.
  void RenderShape(const ZnRecordingMark* mark) {
    const ZnRecordingStrokeState* stroke = mark->stroke;
    const uint32_t half = stroke != nullptr ? 1 : 0;
    ZnPath* path = nullptr;
    bool even_odd = false;
    auto inset = [](ZnRectangle rect, uint16_t width) {
      if (width == 0) return rect;
      // Makes the width odd before halving in whole units: 1 gives an inset of 0, 4 becomes 5 and
      // gives 2.
      width |= 1;
      return ZnRectangleInset(rect, width / 2);
    };
    switch (mark->kind) {
      case kZnRecordingMarkLine: {
        const auto* m = static_cast<const ZnRecordingLineMark*>(mark);
        path = ZnPathCreateLine(m->x1, m->y1, m->x2, m->y2, half);
        break;
      }
      case kZnRecordingMarkPolygon: {
        const auto* m = static_cast<const ZnRecordingPolygonMark*>(mark);
        path = m->closed ? ZnPathCreatePolygon(m->points, m->count, half)
                         : ZnPathCreatePolyline(m->points, m->count, half);
        break;
      }
      case kZnRecordingMarkRectangle: {
        const auto* m = static_cast<const ZnRecordingRectangleMark*>(mark);
        const ZnRectangle r = inset(m->shape, m->inset);
        // A stroked rectangle one unit thick is drawn as a single line, so its two long edges are
        // not both stroked. The end is inclusive: x = 10 with width 5 runs from 10 to 14. Filled
        // rectangles keep their shape.
        if (stroke != nullptr && r.height == 1)
          path = ZnPathCreateLine(r.x, r.y, int16_t(r.x + r.width - 1), r.y, half);
        else if (stroke != nullptr && r.width == 1)
          path = ZnPathCreateLine(r.x, r.y, r.x, int16_t(r.y + r.height - 1), half);
        else
          path = ZnPathCreateRectangle(r, half);
        break;
      }
      case kZnRecordingMarkRoundRectangle: {
        const auto* m = static_cast<const ZnRecordingRoundRectangleMark*>(mark);
        path = ZnPathCreateRoundRectangle(inset(m->shape, m->inset), uint16_t(m->radius / 2), half);
        break;
      }
      case kZnRecordingMarkArc: {
        const auto* m = static_cast<const ZnRecordingArcMark*>(mark);
        const ZnRectangle r = inset(m->shape, m->inset);
        path = m->closed ? ZnPathCreatePie(r, m->start, m->angle, half) : ZnPathCreateArc(r, m->start, m->angle, half);
        break;
      }
      case kZnRecordingMarkPath: {
        const auto* m = static_cast<const ZnRecordingPathMark*>(mark);
        PathRecord record;
        // Copied so that an end command can be added when the mark's own list is empty or lacks
        // one, since Build stops at nothing else.
        std::vector<uint8_t> commands(m->commands, m->commands + m->command_count);
        if (commands.empty() || commands.back() != kZnPathEnd) commands.push_back(kZnPathEnd);
        if (!record.Build(commands.data(), m->points, m->point_count)) {
          error_ = true;
          return;
        }
        SendPath(record, mark, m->even_odd != 0);
        return;
      }
      default: return;
    }
    if (path == nullptr) {
      error_ = true;
      return;
    }
    PathRecord record;
    // The engine path gives no point count here, so the end command is what bounds the walk. Build
    // copies everything into the record, which is why the path can be released right after it.
    const bool built = record.Build(path->GetCommands(), path->GetPoints(), 0x7FFFFFFF);
    path->Release();
    if (!built) {
      error_ = true;
      return;
    }
    SendPath(record, mark, even_odd);
  }

  // A mark with a stroke is only stroked, with the fill's paint as its ink; even_odd matters just
  // for marks without one. The stops and dashes live in local vectors that must last until the
  // library call returns.
  void SendPath(const PathRecord& record, const ZnRecordingMark* mark, bool even_odd) {
    std::vector<ZnCustomPrinterGradientStop> stops;
    const ZnCustomPrinterPaint paint = PaintOf(mark->fill, &stops);
    const ZnCustomPrinterRectangle clip = Map(mark->rectangle);
    bool ok;
    if (const ZnRecordingStrokeState* s = mark->stroke) {
      std::vector<double> dashes;
      // These defaults, one unit wide with no dashes, stand as they are for a line width of 0; the
      // mark's cap, join and dashes are then ignored.
      ZnCustomPrinterStroke stroke = {1.0, 0, 2, 0, 0.0, nullptr, 10.0};
      if (s->line_width != 0) {
        stroke.thickness = s->line_width;
        // The numbering differs on the two sides: cap 1 becomes 0, 2 becomes 1 and the rest 2,
        // while join 2 becomes 0, 0 becomes 1 and the rest 2.
        stroke.cap = s->cap == 1 ? 0 : s->cap == 2 ? 1 : 2;
        stroke.join = s->join == 2 ? 0 : s->join == 0 ? 1 : 2;
        if (s->line_style == 1)
          for (uint16_t i = 0; i < s->dash_length; ++i) dashes.push_back(s->dashes[i]);
        stroke.dash_count = uint32_t(dashes.size());
        stroke.dash_offset = s->dash_offset;
        stroke.dashes = dashes.data();
        stroke.miter_limit = s->miter_limit;
      }
      ok = library_->StrokePath(record.Record(), stroke, paint, PageTransform(), clip);
    } else {
      ok = library_->FillPath(record.Record(), even_odd, paint, PageTransform(), clip);
    }
    if (!ok) error_ = true;
  }

  // State that RenderText passes through the layout call to SendRun. Being static, SendRun reaches
  // the library and error_ through self.
  struct GlyphRun {
    ZnCustomPrinterContext* self;
    ZnCustomPrinterPaint paint;
    ZnCustomPrinterTransform transform;
    ZnCustomPrinterRectangle clip;
    double size;
  };

  // Converts one laid-out run to UTF-8 and sends it with its glyphs. The cluster map comes with
  // one entry per UTF-16 unit and leaves with one per UTF-8 byte, so clusters and utf8 always have
  // the same length.
  static bool SendRun(void* context, const ZnWin32GlyphRunInfo& run) {
    auto* text = static_cast<GlyphRun*>(context);
    std::string utf8;
    std::vector<uint32_t> clusters;
    for (uint32_t i = 0; i < run.character_count; ++i) {
      char32_t c = run.characters[i];
      const uint32_t cluster = run.cluster_map[i];
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < run.character_count && run.characters[i + 1] >= 0xDC00 &&
          run.characters[i + 1] < 0xE000) {
        // Joins a surrogate pair: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        // The extra step skips the second half, so the pair keeps the cluster read for its first
        // half.
        c = 0x10000 + ((c - 0xD800) << 10) + (run.characters[i + 1] - 0xDC00);
        i += 1;
      } else if (c >= 0xD800 && c < 0xE000) {
        // A surrogate without its partner has no valid UTF-8 form and is sent as the replacement
        // character.
        c = 0xFFFD;
      }
      char bytes[4];
      size_t n;
      if (c < 0x80) {
        bytes[0] = char(c);
        n = 1;
      } else if (c < 0x800) {
        bytes[0] = char(0xC0 | (c >> 6));
        bytes[1] = char(0x80 | (c & 0x3F));
        n = 2;
      } else if (c < 0x10000) {
        bytes[0] = char(0xE0 | (c >> 12));
        bytes[1] = char(0x80 | ((c >> 6) & 0x3F));
        bytes[2] = char(0x80 | (c & 0x3F));
        n = 3;
      } else {
        bytes[0] = char(0xF0 | (c >> 18));
        bytes[1] = char(0x80 | ((c >> 12) & 0x3F));
        bytes[2] = char(0x80 | ((c >> 6) & 0x3F));
        bytes[3] = char(0x80 | (c & 0x3F));
        n = 4;
      }
      utf8.append(bytes, n);
      // Repeats the cluster for each byte just written: U+00E9 takes two bytes and so adds two
      // equal entries.
      clusters.insert(clusters.end(), n, cluster);
    }
    std::vector<ZnCustomPrinterGlyph> glyphs;
    glyphs.reserve(run.glyph_count);
    for (uint32_t i = 0; i < run.glyph_count; ++i)
      glyphs.push_back({run.glyphs[i].index, run.glyphs[i].x, -run.glyphs[i].y});
    const ZnCustomPrinterFont font = {double(ZnWin32GetScaledFontHeight(text->size, run.font)), run.font};
    if (!text->self->library_->DrawGlyphs(glyphs.data(), uint32_t(glyphs.size()), utf8.data(),
                                          uint32_t(utf8.size()), clusters.data(), font, text->paint, text->transform,
                                          text->clip)) {
      // Recorded in error_ as well as returned, because RenderText does not look at the layout
      // call's result.
      text->self->error_ = true;
      return false;
    }
    return true;
  }

  void RenderText(const ZnRecordingTextMark* mark) {
    const ZnWin32PlatformFont* font = g_font_resolver != nullptr ? g_font_resolver(mark->font) : nullptr;
    // Text whose font has no platform counterpart draws nothing and does not count as a failure.
    if (font == nullptr || font->font == nullptr) return;
    std::u16string units;
    if (mark->utf16) {
      units.assign(static_cast<const char16_t*>(mark->characters), mark->length);
    } else {
      ZnStringRef text = nullptr;
      if (!ZnStringCreateWithNativeChars(static_cast<const ZnNativeChar*>(mark->characters), mark->length, &text)) {
        error_ = true;
        return;
      }
      const uint32_t length = ZnStringGetLength(text);
      // The characters are copied into units before the temporary string is released.
      if (const ZnChar* chars = ZnStringGetCharPtr(text)) units.assign(reinterpret_cast<const char16_t*>(chars), length);
      ZnValueRelease(text);
    }
    const ZnRecordingFillState* fill = mark->fill;
    // The translation carries the mark's position, so glyph positions count from the text's own
    // origin. With scale 0.5 and offset 36, a mark at x = 100 starts at 86.
    GlyphRun run = {this, {}, {scale_x_, 0, 0, scale_y_, mark->x * scale_x_ + offset_x_, mark->y * scale_y_ + offset_y_},
                    Map(mark->rectangle), double(font->size)};
    run.paint.type = kZnCustomPrinterPaintSolid;
    if (fill != nullptr) {
      run.paint.red = fill->red / 65535.0;
      run.paint.green = fill->green / 65535.0;
      run.paint.blue = fill->blue / 65535.0;
    }
    ZnWin32LayoutText(units.data(), uint32_t(units.size()), *font, SendRun, &run);
  }

  bool SendPixels(ZnGImageRef image, const ZnCustomPrinterTransform& transform, const ZnCustomPrinterRectangle& clip) {
    ZnGRaster raster = {};
    // Rasters that hold alpha only are refused, and both callers turn the false result into
    // error_.
    if (!ZnGImageGetRaster(image, &raster) || raster.format == kZnGRasterFormatA) return false;
    const ZnCustomPrinterImage record = {ImageTypeOf(image), image, raster.width, raster.height, raster.pixels,
                                         raster.stride * raster.height};
    return library_->DrawImage(record, transform, clip);
  }

  void RenderImage(const ZnRecordingImageMark* mark) {
    // page ∘ translate ∘ own transform
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    if ((mark->image.flags & ZnImageDescriptor::kHasTransform) != 0) {
      const ZnGAffineTransform& t = mark->image.transform;
      a = t.a;
      b = t.b;
      c = t.c;
      d = t.d;
      tx = t.tx;
      ty = t.ty;
    }
    // Moves the picture so that its point (sx, sy) falls on (dx, dy). With sx = 32 and dx = 100
    // the shift is 68; the part outside the mark's rectangle is removed by the clip.
    tx += mark->dx - mark->sx;
    ty += mark->dy - mark->sy;
    // The page scale is applied last, so it multiplies each row of the picture's own matrix as
    // well as the translation.
    const ZnCustomPrinterTransform transform = {scale_x_ * a, scale_x_ * c, scale_y_ * b, scale_y_ * d,
                                                scale_x_ * tx + offset_x_, scale_y_ * ty + offset_y_};
    // The picture's own bytes when the library takes them as they are.
    static constexpr uint32_t kEncodedTypes[] = {0, kZnCustomPrinterImagePng, kZnCustomPrinterImageGif,
                                                 kZnCustomPrinterImageJpeg};
    const ZnImageDescriptor& info = mark->image;
    // The type indexes kEncodedTypes, hence the range check. Once the library has accepted the
    // format there is no second attempt with pixels: a failed DrawImage fails the page.
    if (info.data_type >= 1 && info.data_type <= 3 && info.data != nullptr &&
        library_->CanDrawImage(kEncodedTypes[info.data_type])) {
      const ZnCustomPrinterImage encoded = {kEncodedTypes[info.data_type], info.data,
                                            ZnGImageGetWidth(info.image), ZnGImageGetHeight(info.image), info.data,
                                            info.data_length};
      if (!library_->DrawImage(encoded, transform, Map(mark->rectangle))) error_ = true;
      return;
    }
    if (!SendPixels(mark->image.image, transform, Map(mark->rectangle))) error_ = true;
  }

  void RenderLayer(const ZnRecordingLayerMark* layer) {
    const uint32_t blend = uint32_t(BlendModeOfInk(layer->ink));
    const double opacity = layer->opacity / 255.0;
    // An opacity of 255 divides to exactly 1.0, so the comparison is reliable. With blend mode 2
    // such a layer changes nothing, and its children are drawn without a group.
    if (opacity == 1.0 && blend == 2) {
      RenderMarks(layer->first_child);
      return;
    }
    if (!library_->BeginGroup({blend, opacity, Map(layer->rectangle)})) {
      error_ = true;
      return;
    }
    RenderMarks(layer->first_child);
    // Reached even when a child failed, since children report through error_, so each group that
    // was begun is also ended.
    if (!library_->EndGroup()) error_ = true;
  }

  ZnCustomPrinterInterface* library_;
  double scale_x_ = 1, scale_y_ = 1, offset_x_ = 0, offset_y_ = 0;
  ZnCustomPrinterRectangle clip_ = {};
  bool error_ = false;
  ZnRectangle raster_area_ = {};
  ZnGContextRef raster_ = nullptr;
};

// Keeps the state of the open page between calls. The library is borrowed from the printer, which
// must outlive this device.
class ZnCustomPrinterDevice final : public ZnPrinterDevice {
 public:
  explicit ZnCustomPrinterDevice(ZnCustomPrinterInterface* library) : library_(library) {}

  bool cancelled() const { return cancelled_; }
  bool page_open() const { return page_open_; }
  ZnCustomPrinterInterface* library() const { return library_; }

  const char* GetError() override { return library_->GetError(); }

  int32_t Cancel() override {
    library_->CancelDocument();
    // Never cleared again: from here on Check refuses further work, and the printer's EndPrinting
    // skips the end of the document.
    cancelled_ = true;
    return kZnPrinterResultCancelled;
  }

  int32_t ShowPage() override {
    if (int32_t status = Check()) return status;
    // A page on which nothing was drawn is opened here, so that it still appears as a blank page.
    if (!page_open_ && !BeginPage()) return kZnPrinterResultError;
    if (!library_->EndPage()) return kZnPrinterResultError;
    page_open_ = false;
    return kZnPrinterResultSuccess;
  }

  // Used when the document ends with a page that ShowPage did not finish. With no open page it
  // adds none.
  int32_t EndOpenPage() {
    if (!page_open_) return kZnPrinterResultSuccess;
    page_open_ = false;
    return library_->EndPage() ? kZnPrinterResultSuccess : kZnPrinterResultError;
  }

  int32_t Begin(const ZnPrinterRectangle& source, const ZnPrinterRectangle& destination,
                ZnDrawingContext** r_context) override {
    *r_context = nullptr;
    if (int32_t status = Check()) return status;
    if (!page_open_ && !BeginPage()) return kZnPrinterResultError;
    // Widens the source to whole units, so 0.5 to 99.2 is recorded as 0 to 100 and no edge is
    // lost. The lower bound of 0 keeps a reversed area from turning into a huge unsigned size.
    const double left = std::floor(source.left), top = std::floor(source.top);
    const double right = std::ceil(source.right), bottom = std::ceil(source.bottom);
    const ZnRectangle bounds = {int16_t(left), int16_t(top), uint16_t(std::max(0.0, right - left)),
                                uint16_t(std::max(0.0, bottom - top))};
    auto* context = new (std::nothrow) ZnCustomPrinterContext(bounds, library_);
    if (context == nullptr) return kZnPrinterResultError;
    // Drawing is only recorded until End, so the areas are stored for that moment. A second Begin
    // before End would overwrite them.
    source_ = source;
    destination_ = destination;
    const ZnRectangle page = Znprinter != nullptr ? Znprinter->ComputePageRectangle() : ZnRectangle{0, 0, 612, 792};
    page_ = {double(page.x), double(page.y), double(page.x) + page.width, double(page.y) + page.height};
    *r_context = context;
    return kZnPrinterResultSuccess;
  }

  // Takes back the context made by Begin and deletes it on every path, including after a cancel or
  // an error, when nothing is rendered.
  int32_t End(ZnDrawingContext* context) override {
    auto* recording = static_cast<ZnCustomPrinterContext*>(context);
    int32_t status = Check();
    if (status == 0 && recording != nullptr && !recording->RenderPageInto(source_, destination_, page_))
      status = kZnPrinterResultError;
    // Asked again after rendering, since the library may hold an error even though its calls
    // returned true.
    if (status == 0 && library_->GetError() != nullptr) status = kZnPrinterResultError;
    delete recording;
    return status;
  }

  int32_t MakeAnchor(const char* name, double x, double y) override {
    if (int32_t status = Begun()) return status;
    return library_->MakeAnchor({x, y}, name) ? kZnPrinterResultSuccess : kZnPrinterResultError;
  }

  int32_t MakeLink(const char* target, const ZnPrinterRectangle& area, uint32_t type) override {
    if (int32_t status = Begun()) return status;
    return library_->MakeLink({area.left, area.top, area.right, area.bottom}, target, type) ? kZnPrinterResultSuccess
                                                                                            : kZnPrinterResultError;
  }

  int32_t MakeBookmark(const char* title, double x, double y, uint32_t depth, bool closed) override {
    if (int32_t status = Begun()) return status;
    return library_->MakeBookmark({x, y}, title, depth, closed) ? kZnPrinterResultSuccess : kZnPrinterResultError;
  }

 private:
  int32_t Check() {
    if (cancelled_) return kZnPrinterResultCancelled;
    if (library_->GetError() != nullptr) return kZnPrinterResultError;
    return kZnPrinterResultSuccess;
  }

  // Anchors, links and bookmarks need a page to sit on, so one is opened if necessary before they
  // are sent.
  int32_t Begun() {
    if (int32_t status = Check()) return status;
    return page_open_ || BeginPage() ? kZnPrinterResultSuccess : kZnPrinterResultError;
  }

  bool BeginPage() {
    ZnCustomPrinterPage page = {612, 792, 1};
    if (Znprinter != nullptr) {
      page = {double(Znprinter->GetPageWidth()), double(Znprinter->GetPageHeight()), Znprinter->GetPageScale()};
      const uint32_t orientation = Znprinter->GetPageOrientation();
      // Orientations 2 and 3 lie on their side: 612 by 792 becomes 792 by 612.
      if (orientation == 2 || orientation == 3) std::swap(page.width, page.height);
    }
    if (!library_->BeginPage(page)) return false;
    page_open_ = true;
    return true;
  }

  bool cancelled_ = false;
  ZnCustomPrinterInterface* library_;
  bool page_open_ = false;
  ZnPrinterRectangle page_ = {}, source_ = {}, destination_ = {};
};

// Owns the library, which lasts from construction to destruction, and a reference to the options.
// Devices made by BeginPrinting must be returned to EndPrinting before this object goes.
class ZnCustomPrinter final : public ZnPrinter {
 public:
  ZnCustomPrinter(const char* destination, ZnCustomPrinterInterface* library)
      : destination_(destination), library_(library) {}
  ~ZnCustomPrinter() override {
    library_->Destroy();
    ResetSettings();
    ZnValueRelease(options_);
  }

  void SetOptions(ZnArrayRef options) {
    ZnValueRelease(options_);
    options_ = options != nullptr ? static_cast<ZnArrayRef>(ZnValueRetain(options)) : nullptr;
  }

  void Initialize() override {}
  void Finalize() override {}
  // Only confirms that the name is its own destination; nothing is changed.
  bool ResetToPrinter(const char* name) override { return name != nullptr && EqualNoCase(name, destination_.c_str()); }
  // Matches GetSettings, which gives out no bytes: an empty block is the only one accepted.
  bool ResetToSettings(const uint8_t*, uint32_t length) override { return length == 0; }
  const char* GetName() override { return destination_.c_str(); }
  void GetSettings(uint8_t** r_bytes, uint32_t* r_length) override {
    *r_bytes = nullptr;
    *r_length = 0;
  }
  void ResyncSettings() override {}
  int32_t ShowPrinterSetupDialog(ZnWindowRecord*) override { return kZnPrinterNoSettings; }
  int32_t ShowPageSetupDialog(ZnWindowRecord*) override { return kZnPrinterNoSettings; }

  int32_t BeginPrinting(const char* document, ZnPrinterDevice** r_device) override {
    *r_device = nullptr;
    // Allocated before the document is begun, so running out of memory here leaves no document
    // open in the library.
    auto* device = new (std::nothrow) ZnCustomPrinterDevice(library_);
    if (device == nullptr) return kZnPrinterResultError;
    ZnWin32LoadFontLinks();
    std::vector<std::string> keys, values;
    bool options_ok = true;
    uint32_t position = 0;
    ZnNameRef key = nullptr;
    ZnValueRef value = nullptr;
    while (options_ != nullptr && options_ok && ZnArrayIterate(options_, &position, &key, &value)) {
      const uint32_t type = ZnValueGetTypeCode(value);
      // Option values may be strings or names. Any other type, or a failed conversion, ends the
      // loop and makes the whole call fail.
      ZnStringRef text = type == kZnValueTypeCodeString ? static_cast<ZnStringRef>(value)
                         : type == kZnValueTypeCodeName ? ZnNameGetString(static_cast<ZnNameRef>(value))
                                                        : nullptr;
      char* key_bytes = nullptr;
      char* value_bytes = nullptr;
      if (text == nullptr || !ZnStringConvertToUTF8String(ZnNameGetString(key), &key_bytes) ||
          !ZnStringConvertToUTF8String(text, &value_bytes)) {
        options_ok = false;
      } else {
        keys.emplace_back(key_bytes);
        values.emplace_back(value_bytes);
      }
      // Both buffers were copied into the vectors, and either may still be null if a conversion
      // did not run or failed.
      ZnMemoryDeallocate(key_bytes);
      ZnMemoryDeallocate(value_bytes);
    }
    std::vector<const char*> key_pointers, value_pointers;
    for (size_t i = 0; i < keys.size(); ++i) {
      // Collected only once both vectors are complete, because growing a vector can move its
      // strings and leave earlier c_str() pointers dangling.
      key_pointers.push_back(keys[i].c_str());
      value_pointers.push_back(values[i].c_str());
    }
    const char* location = GetDeviceOutputLocation();
    const ZnCustomPrinterDocument record = {document != nullptr ? document : "", location != nullptr ? location : "",
                                            uint32_t(keys.size()), key_pointers.data(), value_pointers.data()};
    if (!options_ok || !library_->BeginDocument(record)) {
      delete device;
      return kZnPrinterResultError;
    }
    *r_device = device;
    return kZnPrinterResultSuccess;
  }

  int32_t EndPrinting(ZnPrinterDevice* base) override {
    auto* device = static_cast<ZnCustomPrinterDevice*>(base);
    int32_t status = kZnPrinterResultSuccess;
    // The order matters: a cancelled or failed document is not ended, and an open page must be
    // closed before EndDocument.
    if (device->cancelled())
      status = kZnPrinterResultCancelled;
    else if (library_->GetError() != nullptr)
      status = kZnPrinterResultError;
    else if (device->EndOpenPage() != kZnPrinterResultSuccess)
      status = kZnPrinterResultError;
    else if (!library_->EndDocument())
      status = kZnPrinterResultError;
    // The device is deleted whatever the status, so the caller must not use it afterwards.
    delete device;
    ZnWin32FreeTextLayoutCaches();
    return status;
  }

 private:
  std::string destination_;
  ZnCustomPrinterInterface* library_;
  ZnArrayRef options_ = nullptr;
};

}  // namespace

// Without a resolver CanRenderMark turns text marks down, so this should be set before printing
// starts.
void ZnCustomPrinterSetFontResolver(ZnCustomPrinterFontResolver resolver) { g_font_resolver = resolver; }

ZnPrinter* ZnCustomPrinterCreateForDestination(const char* destination, const char* file, ZnArrayRef options) {
  // Null tells the caller that this destination is not handled here, and also that the PDF library
  // could not be loaded or created.
  if (destination == nullptr || !EqualNoCase(destination, "pdf")) return nullptr;
  if (!ZnPdfPrinterLibraryLoad(nullptr)) return nullptr;
  ZnCustomPrinterInterface* library = ZnCustomPrinterCreate();
  if (library == nullptr) return nullptr;
  return ZnCustomPrinterCreateWithLibrary(destination, file, options, library);
}

// Takes over the library in every case, destroying it even when the printer cannot be allocated.
// The destination must not be null, as it is copied into a string.
ZnPrinter* ZnCustomPrinterCreateWithLibrary(const char* destination, const char* file, ZnArrayRef options,
                                            ZnCustomPrinterInterface* library) {
  auto* printer = new (std::nothrow) ZnCustomPrinter(destination, library);
  if (printer == nullptr) {
    library->Destroy();
    return nullptr;
  }
  // Comes first, so that the defaults do not overwrite the device and page settings made below.
  printer->ResetToDefaults();
  printer->SetDeviceName(destination);
  printer->SetDeviceOutput(kZnPrinterOutputFile, file);
  printer->SetOptions(options);
  if (ZnPrinter* from = Znprinter) {
    printer->SetPageSize(from->GetPageWidth(), from->GetPageHeight());
    printer->SetPageOrientation(from->GetPageOrientation());
    printer->SetPageMargins(from->GetPageLeftMargin(), from->GetPageTopMargin(), from->GetPageRightMargin(),
                            from->GetPageBottomMargin());
    printer->SetPageScale(from->GetPageScale());
    printer->SetLayoutShowBorders(from->GetLayoutShowBorders());
    printer->SetLayoutSpacing(from->GetLayoutRowSpacing(), from->GetLayoutColumnSpacing());
    printer->SetLayoutRowsFirst(from->GetLayoutRowsFirst());
    printer->SetLayoutScale(from->GetLayoutScale());
  }
  // Computed last, when the size, orientation, margins and scale taken from the current printer
  // are in place.
  printer->SetDeviceRectangle(printer->ComputePageRectangle());
  return printer;
}

void ZnCustomPrinterInstall() { ZnEngineSetCustomPrinterFactory(ZnCustomPrinterCreateForDestination); }
