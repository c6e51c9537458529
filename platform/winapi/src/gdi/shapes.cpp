// Brushes, pens and the shapes they draw: rectangles, ellipses, arcs and
// pie slices, rasterised by pixel centres in device pixels within the
// context's clip. A pixel is inside an ellipse when its centre is; the
// pen's edge is the band between the ellipse and the one inset by the
// pen's width; an arc keeps the edge pixels whose centres lie between its
// two rays, counter-clockwise on the screen.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "gdi/gdi_objects.h"
#include "user/desktop_internal.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

ZnGdiObject* NewDrawingObject(ZnGdiKind kind, COLORREF color, int width, bool draws) {
  auto* object = new (std::nothrow) ZnGdiObject();
  if (object == nullptr) return nullptr;
  object->kind = kind;
  object->color = color & 0xFFFFFF;
  object->pen_width = width < 1 ? 1 : width;
  object->draws = draws;
  return object;
}

ZnGdiObject* Stock(ZnGdiKind kind, COLORREF color, bool draws) {
  ZnGdiObject* object = NewDrawingObject(kind, color, 1, draws);
  if (object != nullptr) object->stock = true;
  return object;
}

HGDIOBJ BrushOf(HDC dc) { return dc->brush != nullptr ? dc->brush : ZnGdiStockBrushOrPen(WHITE_BRUSH); }
HGDIOBJ PenOf(HDC dc) { return dc->pen != nullptr ? dc->pen : ZnGdiStockBrushOrPen(BLACK_PEN); }

// The packed pixel of a COLORREF, alpha 0 as GDI leaves it.
uint32_t PixelOf(COLORREF color) { return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF); }

// Where a context may draw: its target's pixels within its clip.
struct Canvas {
  ZnGdiTarget target;
  std::vector<RECT> rects;
  void Put(LONG x, LONG y, uint32_t pixel) const {
    for (const RECT& r : rects) {
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target.pixels) + target.stride * y);
        row[x] = pixel;
        return;
      }
    }
  }
};

bool CanvasOf(HDC dc, Canvas* r_canvas) {
  if (dc == nullptr || !ZnGdiGetTarget(dc, &r_canvas->target)) return false;
  ZnRegionSet area(RECT{0, 0, r_canvas->target.width, r_canvas->target.height});
  if (dc->has_clip) area = ZnRegionSet::Combine(area, dc->clip, RGN_AND);
  r_canvas->rects = area.Rects();
  return true;
}

void Show(HDC dc, const Canvas& canvas) {
  if (dc->window != nullptr)
    ZnDesktopPresent(ZnDesktopFind(dc->window), RECT{0, 0, canvas.target.width, canvas.target.height});
}

// The ellipse of a rectangle and what lies where on it.
struct Oval {
  double cx, cy, rx, ry;
  // The centre's distance from the origin of the ellipse inset by d, in
  // units of that ellipse (1 on its edge); beyond any inset larger than a
  // radius nothing is inside.
  bool Inside(double x, double y, double inset) const {
    const double ax = rx - inset, ay = ry - inset;
    if (ax <= 0 || ay <= 0) return false;
    const double u = (x - cx) / ax, v = (y - cy) / ay;
    return u * u + v * v <= 1;
  }
  // The angle of the point seen from the centre, counter-clockwise on the
  // screen from three o'clock, in 0 .. 2π.
  double Angle(double x, double y) const {
    const double angle = std::atan2(-(y - cy), x - cx);
    return angle < 0 ? angle + 2 * kPi : angle;
  }
};

Oval OvalOf(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return {(left + right) / 2.0, (top + bottom) / 2.0, (right - left) / 2.0, (bottom - top) / 2.0};
}

// Whether the angle lies on the sweep from `start` counter-clockwise to
// `end`; a sweep whose rays coincide is the whole turn.
bool OnSweep(double angle, double start, double end) {
  double sweep = end - start;
  while (sweep <= 0) sweep += 2 * kPi;
  double along = angle - start;
  while (along < 0) along += 2 * kPi;
  return along <= sweep;
}

// A one-pixel line from centre to centre of the two pixels (both ends
// drawn).
void Line(const Canvas& canvas, LONG x0, LONG y0, LONG x1, LONG y1, uint32_t pixel) {
  const LONG dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const LONG sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  LONG error = dx + dy;
  for (;;) {
    canvas.Put(x0, y0, pixel);
    if (x0 == x1 && y0 == y1) return;
    const LONG twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

enum class Shape { kEllipse, kArc, kPie };

bool DrawOval(HDC dc, Shape shape, int left, int top, int right, int bottom, int start_x, int start_y, int end_x,
              int end_y) {
  Canvas canvas;
  if (!CanvasOf(dc, &canvas)) return false;
  const Oval oval = OvalOf(left, top, right, bottom);
  const double start = oval.Angle(start_x, start_y), end = oval.Angle(end_x, end_y);
  const HGDIOBJ brush = BrushOf(dc), pen = PenOf(dc);
  const bool fills = shape != Shape::kArc && brush->draws;
  const uint32_t fill = PixelOf(brush->color), edge = PixelOf(pen->color);
  const double inset = pen->draws ? pen->pen_width : 0;
  // Far enough outside any target for the loops to stay bounded.
  const LONG x0 = std::max<LONG>(std::min(left, right), 0);
  const LONG x1 = std::min<LONG>(std::max(left, right), canvas.target.width);
  const LONG y0 = std::max<LONG>(std::min(top, bottom), 0);
  const LONG y1 = std::min<LONG>(std::max(top, bottom), canvas.target.height);
  for (LONG y = y0; y < y1; y++) {
    for (LONG x = x0; x < x1; x++) {
      const double px = x + 0.5, py = y + 0.5;
      if (!oval.Inside(px, py, 0)) continue;
      const bool swept = shape == Shape::kEllipse || OnSweep(oval.Angle(px, py), start, end);
      if (!oval.Inside(px, py, inset)) {
        if (pen->draws && swept) canvas.Put(x, y, edge);
      } else if (fills && swept) {
        canvas.Put(x, y, fill);
      }
    }
  }
  if (shape == Shape::kPie && pen->draws) {
    // The two radii, from the centre to where the rays leave the edge.
    const LONG cx = static_cast<LONG>(std::floor(oval.cx)), cy = static_cast<LONG>(std::floor(oval.cy));
    for (double angle : {start, end}) {
      const LONG ex = static_cast<LONG>(std::floor(oval.cx + std::cos(angle) * (oval.rx - 0.5)));
      const LONG ey = static_cast<LONG>(std::floor(oval.cy - std::sin(angle) * (oval.ry - 0.5)));
      Line(canvas, cx, cy, ex, ey, edge);
    }
  }
  Show(dc, canvas);
  return true;
}

}  // namespace

HGDIOBJ ZnGdiStockBrushOrPen(int which) {
  static ZnGdiObject* const white_brush = Stock(ZnGdiKind::kBrush, RGB(255, 255, 255), true);
  static ZnGdiObject* const black_brush = Stock(ZnGdiKind::kBrush, RGB(0, 0, 0), true);
  static ZnGdiObject* const null_brush = Stock(ZnGdiKind::kBrush, 0, false);
  static ZnGdiObject* const white_pen = Stock(ZnGdiKind::kPen, RGB(255, 255, 255), true);
  static ZnGdiObject* const black_pen = Stock(ZnGdiKind::kPen, RGB(0, 0, 0), true);
  static ZnGdiObject* const null_pen = Stock(ZnGdiKind::kPen, 0, false);
  switch (which) {
    case WHITE_BRUSH:
      return white_brush;
    case BLACK_BRUSH:
      return black_brush;
    case NULL_BRUSH:
      return null_brush;
    case WHITE_PEN:
      return white_pen;
    case BLACK_PEN:
      return black_pen;
    case NULL_PEN:
      return null_pen;
    default:
      return nullptr;
  }
}

HGDIOBJ ZnGdiSelectBrushOrPen(HDC dc, HGDIOBJ object) {
  const bool brush = object->kind == ZnGdiKind::kBrush;
  HGDIOBJ& slot = brush ? dc->brush : dc->pen;
  HGDIOBJ old = brush ? BrushOf(dc) : PenOf(dc);
  if (slot != nullptr) slot->uses--;
  object->uses++;
  slot = object;
  return old;
}

void ZnGdiReleaseBrushAndPen(HDC dc) {
  for (HGDIOBJ* slot : {&dc->brush, &dc->pen}) {
    if (*slot != nullptr) (*slot)->uses--;
    *slot = nullptr;
  }
}

HBRUSH CreateSolidBrush(COLORREF color) { return NewDrawingObject(ZnGdiKind::kBrush, color, 1, true); }

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style != PS_SOLID && style != PS_NULL) return nullptr;
  return NewDrawingObject(ZnGdiKind::kPen, color, width, style == PS_SOLID);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (rect == nullptr || brush == nullptr || brush->kind != ZnGdiKind::kBrush) return 0;
  Canvas canvas;
  if (!CanvasOf(dc, &canvas)) return 0;
  if (!brush->draws) return 1;
  const uint32_t pixel = PixelOf(brush->color);
  for (const RECT& r : canvas.rects) {
    const LONG top = std::max(rect->top, r.top), bottom = std::min(rect->bottom, r.bottom);
    const LONG left = std::max(rect->left, r.left), right = std::min(rect->right, r.right);
    for (LONG y = top; y < bottom; y++) {
      auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(canvas.target.pixels) + canvas.target.stride * y);
      std::fill(row + left, row + std::max(left, right), pixel);
    }
  }
  Show(dc, canvas);
  return 1;
}

bool Ellipse(HDC dc, int left, int top, int right, int bottom) {
  return DrawOval(dc, Shape::kEllipse, left, top, right, bottom, 0, 0, 0, 0);
}

bool Arc(HDC dc, int left, int top, int right, int bottom, int start_x, int start_y, int end_x, int end_y) {
  return DrawOval(dc, Shape::kArc, left, top, right, bottom, start_x, start_y, end_x, end_y);
}

bool Pie(HDC dc, int left, int top, int right, int bottom, int start_x, int start_y, int end_x, int end_y) {
  return DrawOval(dc, Shape::kPie, left, top, right, bottom, start_x, start_y, end_x, end_y);
}
