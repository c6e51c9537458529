// How a scrollbar paints itself in the engine's own looks (Motif,
// Macintosh, Windows 95): the trough, the arrows, the thumb with its grips,
// the blocks or rings of a progress bar, the sliders of a horizontal scale
// with their tick marks, the value text and the border.
#include <algorithm>
#include <cmath>

#include "engine/engine_globals.h"
#include "engine/number_format.h"
#include "foundation/foundation.h"
#include "objects/font.h"
#include "objects/looks.h"
#include "objects/object_flags.h"
#include "objects/scrollbar.h"
#include "render/drawing_context.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint16_t kFillSolid = 0;
constexpr uint16_t kFillOpaqueStipple = 3;
constexpr int32_t kMacKnobWidth = 27;
const ZnGAffineTransform kIdentity = {1, 0, 0, 1, 0, 0};

// The Macintosh look's ramp, light to dark (entries 1 to 5), and its greys.
const ZnColor kRamp[6] = {{0, 0, 0, 0},
                          {0xCCCC, 0xCCCC, 0xFFFF, 0},
                          {0x9999, 0x9999, 0xFFFF, 0},
                          {0x6666, 0x6666, 0xCCCC, 0},
                          {0x3333, 0x3333, 0x9999, 0},
                          {0x0000, 0x0000, 0x5555, 0}};
const ZnColor kInactiveGrey = {0xE8E8, 0xE8E8, 0xE8E8, 0};
const ZnColor kOutlineGrey = {0x7070, 0x7070, 0x7070, 0};

int32_t Trunc(double value) { return static_cast<int32_t>(value); }

ZnPoint P(int32_t x, int32_t y) { return ZnPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// Negative sizes become 0. Cast straight to the unsigned field, a width of -2 would turn into
// 65534.
ZnRectangle R(int32_t x, int32_t y, int32_t width, int32_t height) {
  return ZnRectangle{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(std::max(width, 0)),
                     static_cast<uint16_t>(std::max(height, 0))};
}

ZnRectangle Inset(const ZnRectangle& r, int32_t by) { return R(r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by); }

// The clamp keeps unused entry 0 out and lets callers add 1 for a darker pressed shade without
// leaving the ramp.
const ZnColor& Entry(int32_t n) { return kRamp[std::clamp(n, 1, 5)]; }

void Line(ZnDrawingContext& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  c.DrawLine(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2), static_cast<int16_t>(y2));
}

}  // namespace

// The painter works out once what one Draw needs.
class ZnScrollbarPainter {
 public:
  // The look and the drag state are read once, so one painting does not mix two of them. The
  // references are not owned, and the painter must not outlive the bar or the context.
  ZnScrollbarPainter(ZnScrollbar& bar, ZnDrawingContext& context) : s_(bar), c_(context) {
    look_ = Znlookandfeel;
    dragging_ = (s_.GetState() & kZnScrollbarStateDragging) != 0;
  }
  void Draw(const ZnRectangle& dirty);

 private:
  bool Motif() const { return look_ == kLookMotif; }
  bool Mac() const { return look_ == kLookMacintosh; }
  bool Win95() const { return look_ == kLookWindows95; }
  bool Plain() const { return !s_.IsScale() && !s_.IsProgress(); }
  bool Flag(uint32_t bit) const { return (s_.GetFlags() & bit) != 0; }
  void Color(uint32_t index) { s_.SetDrawingColor(c_, index, false); }
  ZnRectangle ThumbRect(double value) const;
  void DrawTrough(const ZnRectangle& r, int32_t t);
  void DrawArrows(const ZnRectangle& r, int32_t t);
  void DrawProgress(ZnRectangle r);
  void DrawMacProgress(const ZnRectangle& r, int32_t e);
  void DrawWindowsSlider(const ZnRectangle& r);
  void DrawMacSlider(const ZnRectangle& r);
  void DrawTicks(int32_t a, int32_t b, int32_t y0);
  void DrawThumb(ZnRectangle t);
  void DrawMacThumb(const ZnRectangle& t);
  void DrawValueText(const ZnRectangle& t);
  void DrawBorder(const ZnRectangle& b);

  ZnScrollbar& s_;
  ZnDrawingContext& c_;
  uint16_t look_;
  bool dragging_;
  bool active_ = true;
  // The body inside the border. Draw must set it before ThumbRect is called, which takes the
  // thumb's size across the bar from it.
  ZnRectangle inner_ = {};
};

ZnRectangle ZnScrollbarPainter::ThumbRect(double value) const {
  int32_t start = 0, length = 0;
  s_.GetThumbExtent(value, &start, &length);
  if (s_.IsVertical()) return R(inner_.x, start, inner_.width, length);
  return R(start, inner_.y, length, inner_.height);
}

void ZnScrollbarPainter::DrawTrough(const ZnRectangle& r, int32_t t) {
  // A plain bar in this look gets its stippled trough even when inactive or not opaque. The fill
  // style must be set back to solid, or the fills that follow would be stippled too.
  if (Win95() && Plain()) {
    c_.SetBackground(c_.GetWhite());
    c_.SetForeground(c_.GetGray());
    c_.SetFillStyle(kFillOpaqueStipple, nullptr, 0, 0);
    c_.FillRect(r, false);
    c_.SetFillStyle(kFillSolid, nullptr, 0, 0);
    return;
  }
  if (!active_ || !Flag(kZnObjectFlagOpaque)) return;
  // A horizontal scale outside Motif gets no trough here, because its slider painter draws a
  // groove of its own.
  if (!(Motif() || s_.IsProgress() || s_.IsVertical() || (Plain() && Mac()))) return;
  Color(kZnColorShadow);
  c_.FillRect(r, false);
  if (!(Plain() && Mac())) return;
  c_.SetForeground(c_.GetBlack());
  // One black line closes off each arrow, and the bevel fills what lies between. With a height of
  // 196 and t = 16 the lines fall on rows 16 and 179, and the bevel covers rows 17 to 178.
  if (s_.IsVertical()) {
    Line(c_, r.x, r.y + t, r.x + r.width - 1, r.y + t);
    Line(c_, r.x, r.y + r.height - t - 1, r.x + r.width - 1, r.y + r.height - t - 1);
    s_.Draw3DBorder(c_, R(r.x, r.y + t + 1, r.width, r.height - 2 * t - 2), 2, 1);
  } else {
    Line(c_, r.x + t, r.y, r.x + t, r.y + r.height - 1);
    Line(c_, r.x + r.width - t - 1, r.y, r.x + r.width - t - 1, r.y + r.height - 1);
    s_.Draw3DBorder(c_, R(r.x + t + 1, r.y, r.width - 2 * t - 2, r.height), 2, 1);
  }
}

void ZnScrollbarPainter::DrawArrows(const ZnRectangle& r, int32_t t) {
  if (!Plain() || t <= 0) return;
  // The mode alone is not enough to show an arrow pressed, since KeyDown sets the line modes for a
  // moment with no button held.
  const bool held = (s_.GetState() & kZnScrollbarStateHeld) != 0;
  const uint16_t mode = ZnScrollbar::GetTrackingMode();
  // Only the Macintosh look paints the arrows of an inactive bar as disabled.
  const bool enabled = !(Mac() && !active_);
  const bool vertical = s_.IsVertical();
  const int32_t size = t;
  const int32_t x2 = vertical ? r.x : r.x + r.width - t;
  const int32_t y2 = vertical ? r.y + r.height - t : r.y;
  s_.DrawArrowButton(c_, r.x, r.y, static_cast<uint16_t>(size), vertical ? 0 : 2, enabled,
                     held && mode == kZnScrollbarTrackLineDec);
  s_.DrawArrowButton(c_, static_cast<int16_t>(x2), static_cast<int16_t>(y2), static_cast<uint16_t>(size),
                     vertical ? 1 : 3, enabled, held && mode == kZnScrollbarTrackLineInc);
  if (Mac() && !active_) {
    c_.SetForeground(c_.GetGray());
    if (vertical) {
      Line(c_, r.x, r.y + t, r.x + r.width - 1, r.y + t);
      Line(c_, r.x, r.y + r.height - t, r.x + r.width - 1, r.y + r.height - t);
    } else {
      Line(c_, r.x + t, r.y, r.x + t, r.y + r.height - 1);
      Line(c_, r.x + r.width - t, r.y, r.x + r.width - t, r.y + r.height - 1);
    }
  }
}

void ZnScrollbarPainter::DrawProgress(ZnRectangle r) {
  r = Inset(r, 1);
  // The signed range makes a descending bar fill correctly: from 100 down to 0 at value 75, -25 /
  // -100 fills a quarter of the width. An empty range fills nothing.
  const double range = s_.GetEndValue() - s_.GetStartValue();
  const int32_t e = r.x + (range == 0 ? 0 : Trunc((s_.GetThumbPosition() - s_.GetStartValue()) / range * r.width));
  if (Mac() && !s_.IsVertical()) {
    DrawMacProgress(r, e);
    return;
  }
  ZnColor hilite = {Znhilitecolor.red, Znhilitecolor.green, Znhilitecolor.blue, 0};
  ZnColor own = {0, 0, 0, 0};
  // A colour set on the bar itself replaces the global highlight colour.
  if (s_.GetColor(2, &own)) hilite = own;
  c_.SetForeground(hilite);
  // Blocks are two thirds as wide as the bar is high, with gaps of 2 pixels. At height 18 a block
  // is 12 wide and the next starts 14 further on. Blocks are drawn whole, so when e is 50 past the
  // start the fourth covers 42 to 53.
  const int32_t block = std::max(1, Trunc(2.0 * r.height / 3));
  for (int32_t x = r.x; x < e; x += block + 2) c_.FillRect(R(x, r.y, block, r.height), false);
}

void ZnScrollbarPainter::DrawMacProgress(const ZnRectangle& r, int32_t e) {
  // The filled part reaches one pixel out of the inset body on the left, top and bottom, undoing
  // the inset made by DrawProgress. Column e is its moving edge.
  const ZnRectangle f = R(r.x - 1, r.y - 1, e - r.x + 1, r.height + 2);
  const int32_t h = f.height, a = h / 2 - 1, n = h / 8, b = r.width;
  if (!active_) {
    c_.SetForeground(Entry(2));
    c_.FillRect(f, false);
    Color(kZnColorForeground);
    Line(c_, e, f.y, e, f.y + h);
    return;
  }
  c_.SetForeground(c_.GetBlack());
  Line(c_, e, f.y, e, f.y + h);
  // At the start of the range the filled part is one pixel wide, which leaves nothing to shade.
  if (f.width < 2) return;
  c_.SetForeground(kOutlineGrey);
  Line(c_, e + 1, f.y, e + 1, f.y + h);
  c_.SetForeground(c_.GetGray());
  const ZnPoint grey[3] = {P(e + 2, f.y + h), P(e + 2, f.y + 1), P(r.x + b, f.y + 1)};
  c_.DrawLines(grey, 3, false);
  Color(kZnColorTop);
  const ZnPoint light[3] = {P(e + 3, f.y + h - 2), P(r.x + b - 1, f.y + h - 2), P(r.x + b - 1, f.y + 1)};
  c_.DrawLines(light, 3, false);
  // Rings lightening inwards; the rings of a bar too low for A are the
  // outermost entry.
  for (int32_t k = 0;; ++k) {
    const ZnRectangle ring = Inset(f, k);
    if (ring.width == 0 || ring.height == 0) break;
    // The shade goes from entry 5 at the rim down to 1. With h = 18, a is 8: ring 0 uses entry 5,
    // ring 2 entry 4 and ring 4 entry 3. The loop ends when Inset has shrunk a side to 0.
    c_.SetForeground(Entry(a > 0 ? std::max(1, 5 - Trunc(5.0 * k / a)) : 5));
    c_.DrawRect(ring, true);
  }
  c_.SetForeground(Entry(3));
  for (int32_t i = 1; i <= n; ++i) Line(c_, f.x + i, f.y, f.x + i, f.y + h);
  c_.SetForeground(Entry(2));
  for (int32_t i = n + 1; i <= 2 * n; ++i) Line(c_, f.x + i, f.y + a / 3, f.x + i, f.y + h - a / 2);
  // The gloss lines keep a distance of a from both ends, so a filled part shorter than it is high
  // has no room for them.
  if (f.width >= f.height) {
    Color(kZnColorTop);
    for (int32_t i = 1; i <= n; ++i) Line(c_, f.x + a, f.y + a + i, f.x + f.width - a, f.y + a + i);
    for (int32_t i = 0; i < n; ++i) Line(c_, f.x + a - i, f.y + a + n + 1, f.x + a - i, f.y + a);
  }
}

void ZnScrollbarPainter::DrawTicks(int32_t a, int32_t b, int32_t y0) {
  const double step = s_.GetPageIncrement() - s_.GetLineIncrement();
  const int32_t width = s_.GetRect().width;
  const uint32_t n =
      step == 0 ? 0 : static_cast<uint32_t>(Trunc(std::fabs(s_.GetEndValue() - s_.GetStartValue()) / step)) & 0xFFFF;
  c_.SetForeground(c_.GetBlack());
  // A count of 0xFFFF, such as a range of 65535 with a step of 1 gives, is left out and only the
  // end ticks are drawn.
  if (n != 0 && n != 0xFFFF) {
    for (uint32_t k = 1; k <= n; ++k) {
      // The product is taken in 64 bits, as a large count times the width can exceed 32 bits.
      const int32_t x = a + b / 2 + static_cast<int32_t>(static_cast<int64_t>(k) * (width - b + 1) / (n + 1));
      Line(c_, x, y0, x, y0 + 3);
    }
  }
  Line(c_, a + b / 2, y0, a + b / 2, y0 + 4);
  Line(c_, a - b / 2 + width, y0, a - b / 2 + width, y0 + 4);
}

void ZnScrollbarPainter::DrawWindowsSlider(const ZnRectangle& r) {
  const ZnRectangle& whole = s_.GetRect();
  // Below a height of 26 the groove moves up in proportion, and it never starts more than 8 pixels
  // down. With whole.height 24 and r.height 20, f is about 0.77, q is 4 and the groove starts 5
  // down; a height of 40 gives q = 10, which is cut to 8.
  const double f = r.height < 26 ? r.height / 26.0 : 1.0;
  const int32_t q = Trunc(whole.height * 0.25 * f);
  const int32_t y0 = whole.y + std::min(q + 1, 8);
  const int32_t right = whole.x + whole.width - 1;
  c_.SetForeground(c_.GetGray());
  Line(c_, whole.x, y0, right, y0);
  c_.SetForeground(c_.GetBlack());
  Line(c_, whole.x, y0 + 1, right, y0 + 1);
  Color(kZnColorTop);
  Line(c_, whole.x, y0 + 2, right, y0 + 2);
  Line(c_, whole.x, y0 + 3, right, y0 + 3);
  const ZnRectangle t = ThumbRect(s_.GetThumbPosition());
  // The knob is a box with a point at the bottom: m is the column of the tip and k the row where
  // the sides turn inwards. With w = 30 and h = 24, k is y + 8, and the point then drops 15 rows
  // over 15 columns, a slope of 45 degrees.
  const int32_t x = t.x, y = t.y, w = t.width, h = t.height, m = x + w / 2, k = y + h - w / 2 - 1;
  const ZnPoint knob[5] = {P(x + 2, y + 2), P(x + w - 2, y + 2), P(x + w - 2, k), P(m, y + h - 2), P(x + 2, k)};
  Color(active_ ? kZnColorShadow : kZnColorBackground);
  c_.FillPolygon(knob, 5);
  Color(kZnColorBackground);
  const ZnPoint l1[4] = {P(x + w - 2, y + 1), P(x + 1, y + 1), P(x + 1, k), P(m - 1, y + h - 3)};
  c_.DrawLines(l1, 4, false);
  c_.SetForeground(c_.GetGray());
  const ZnPoint l2[3] = {P(x + w - 2, y + 1), P(x + w - 2, k), P(m, y + h - 2)};
  c_.DrawLines(l2, 3, false);
  c_.SetForeground(c_.GetBlack());
  const ZnPoint l3[3] = {P(x + w - 1, y), P(x + w - 1, k), P(m, y + h - 1)};
  c_.DrawLines(l3, 3, false);
  Color(kZnColorTop);
  const ZnPoint l4[4] = {P(x + w - 2, y), P(x, y), P(x, k), P(m - 1, y + h - 2)};
  c_.DrawLines(l4, 4, false);
  // The value text and the ticks share the space under the knob, so only one of them is drawn.
  if (Flag(kZnScrollbarFlagShowValue)) DrawValueText(t);
  else DrawTicks(whole.x, w, y + h + 2);
}

void ZnScrollbarPainter::DrawMacSlider(const ZnRectangle& r) {
  const int32_t left = s_.GetRect().x;
  // The groove is 3 pixels high and starts 4 below the top of the body. The outline and the
  // shading around it are measured from this rectangle.
  const ZnRectangle g = R(r.x + 2, r.y + 4, r.width - 2, 3);
  Color(kZnColorShadow);
  c_.FillRect(g, false);
  c_.SetForeground(active_ ? c_.GetBlack() : c_.GetGray());
  const ZnPoint outline[8] = {P(g.x + 1, g.y),           P(g.x + 1, g.y + 2),           P(g.x + 2, g.y + 3),
                              P(g.x + g.width - 2, g.y + 3), P(g.x + g.width - 1, g.y + 2), P(g.x + g.width - 1, g.y),
                              P(g.x + g.width - 2, g.y - 1), P(g.x + 2, g.y - 1)};
  c_.DrawLines(outline, 8, false);
  if (active_) {
    Color(kZnColorTop);
    const ZnPoint light[7] = {P(g.x + 1, g.y + 3),     P(g.x + 2, g.y + 4),     P(g.x + g.width - 1, g.y + 4),
                              P(g.x + g.width - 1, g.y + 3), P(g.x + g.width, g.y + 3), P(g.x + g.width, g.y),
                              P(g.x + g.width - 1, g.y - 1)};
    c_.DrawLines(light, 7, false);
    c_.SetForeground(c_.GetGray());
    const ZnPoint dark[6] = {P(g.x + g.width - 2, g.y - 2), P(left + 5, g.y - 2), P(left + 4, g.y - 2),
                             P(left + 4, g.y - 1),          P(left + 3, g.y - 1), P(left + 3, g.y + 2)};
    c_.DrawLines(dark, 6, false);
  }
  const ZnRectangle thumb = ThumbRect(s_.GetThumbPosition());
  // Only x follows the value. The knob has a fixed shape, from 3 above y to 12 below it, placed
  // from the top of the body. While it is dragged, s moves its face and grips one step darker.
  const int32_t x = thumb.x, y = r.y + 2, s = dragging_ ? 1 : 0;
  const ZnPoint knob[10] = {P(x, y),          P(x, y - 2),      P(x + 1, y - 3),  P(x + 13, y - 3), P(x + 14, y - 2),
                            P(x + 14, y + 6), P(x + 8, y + 12), P(x + 6, y + 12), P(x + 1, y + 7),  P(x, y + 6)};
  if (active_) c_.SetForeground(Entry(2 + s));
  else Color(kZnColorBackground);
  c_.FillPolygon(knob, 10);
  c_.SetForeground(active_ ? c_.GetBlack() : c_.GetGray());
  c_.DrawLines(knob, 10, true);
  if (active_) {
    c_.SetForeground(Entry(1));
    const ZnPoint light[3] = {P(x + 1, y + 6), P(x + 1, y - 2), P(x + 13, y - 2)};
    c_.DrawLines(light, 3, false);
    c_.SetForeground(Entry(3));
    Line(c_, x + 13, y - 2, x + 13, y + 6);
    const ZnPoint dark[4] = {P(x + 13, y + 6), P(x + 8, y + 11), P(x + 6, y + 11), P(x + 2, y + 7)};
    c_.DrawLines(dark, 4, false);
    c_.SetForeground(Entry(1 + s));
    // The light grip lines stand on even columns and the dark ones beside them, one row lower,
    // which makes the grips look raised.
    for (int32_t gx : {4, 6, 8}) Line(c_, x + gx, y, x + gx, y + 5);
    c_.SetForeground(Entry(4 + s));
    for (int32_t gx : {5, 7, 9}) Line(c_, x + gx, y + 1, x + gx, y + 6);
  }
  if (Flag(kZnScrollbarFlagShowValue)) DrawValueText(R(x, thumb.y, kMacKnobWidth, thumb.height));
  else DrawTicks(s_.GetRect().x + 1, kMacKnobWidth, y + 12 + 2);
}

void ZnScrollbarPainter::DrawMacThumb(const ZnRectangle& t) {
  const bool horizontal = !s_.IsVertical();
  if ((horizontal && t.height < 7) || (!horizontal && t.height < 5)) return;
  const int32_t s = dragging_ ? 1 : 0;
  const int32_t x = t.x, y = t.y, w = t.width, h = t.height, right = x + w - 1, bottom = y + h - 1;
  // The first pass draws the light grip lines and the second the dark ones, shifted by one pixel
  // each way. For a horizontal thumb 40 wide, g is 10 and the count 4, so the light lines fall on
  // columns 16, 18, 20 and 22 and the dark ones on 17, 19, 21 and 23.
  for (int32_t pass = 0; pass < 2; ++pass) {
    c_.SetForeground(Entry(pass == 0 ? 1 + s : 4 + s));
    const int32_t d = pass;
    if (horizontal) {
      const int32_t g = std::min(w - 6, 10), count = ZnScrollbar::MacGripCount(w, true);
      for (int32_t i = 0; i < count; ++i) {
        const int32_t cx = x + (w - g) / 2 + 1 + 2 * i + d;
        Line(c_, cx, y + h / 4 + d, cx, bottom - h / 4 - 1 + d);
      }
    } else {
      const int32_t g = std::min(h - 4, 10), count = ZnScrollbar::MacGripCount(h, false);
      for (int32_t i = 0; i < count; ++i) {
        const int32_t cy = y + (h - g) / 2 + 1 + 2 * i + d;
        Line(c_, x + w / 4 + d, cy, right - w / 4 - 1 + d, cy);
      }
    }
  }
  // Black lines go only on the two ends that face the track. The bevel is then moved in by one
  // pixel along the bar so as not to paint over them.
  c_.SetForeground(c_.GetBlack());
  int32_t x1 = x, y1 = y, x2 = right, y2 = bottom;
  if (horizontal) {
    Line(c_, x, y, x, bottom);
    Line(c_, right, y, right, bottom);
    x1 += 1;
    x2 -= 1;
  } else {
    Line(c_, x, y, right, y);
    Line(c_, x, bottom, right, bottom);
    y1 += 1;
    y2 -= 1;
  }
  c_.SetForeground(Entry(1 + s));
  const ZnPoint light[3] = {P(x1, y2), P(x1, y1), P(x2, y1)};
  c_.DrawLines(light, 3, false);
  c_.SetForeground(Entry(3 + s));
  const ZnPoint dark[3] = {P(x1 + 1, y2), P(x2, y2), P(x2, y1 + 1)};
  c_.DrawLines(dark, 3, false);
}

void ZnScrollbarPainter::DrawThumb(ZnRectangle t) {
  // GetThumbExtent gives a length of 0 when there is no thumb. The value may still be shown,
  // placed from the empty rectangle.
  if (t.width == 0 || t.height == 0) {
    if (Flag(kZnScrollbarFlagShowValue)) DrawValueText(t);
    return;
  }
  if (Motif() || !Flag(kZnObjectFlagOpaque)) {
    Color(kZnColorBackground);
  } else if (Mac()) {
    c_.SetForeground(Entry(2 + (dragging_ ? 1 : 0)));
  } else {
    ZnControl* owner = s_.GetOwner();
    // A bar owned by a field takes its thumb colour from whatever holds the field, so it does not
    // take on the field's own background.
    if (owner != nullptr && owner->GetType() == kZnObjectTypeField && owner->GetParent() != nullptr)
      owner->GetParent()->SetDrawingColor(c_, kZnColorBackground, false);
    else
      Color(kZnColorBackground);
  }
  c_.FillRect(t, false);
  if (Plain() && Mac()) DrawMacThumb(t);
  else if (Flag(kZnObjectFlagThreeD)) s_.Draw3DBorder(c_, t, 1, 2);
  else s_.ZnObject::DrawBorder(c_, t, 2);
  // Kept because the inset below can leave a thin thumb empty, and the value text then needs the
  // uncut rectangle to place itself.
  const ZnRectangle whole = t;
  t = Inset(t, 2);
  // A scale's thumb has a notch across its middle, one light line next to a dark one, marking the
  // point that stands for the value.
  if (s_.IsScale()) {
    if (s_.IsVertical()) {
      const int32_t cy = t.y + t.height / 2;
      Color(kZnColorTop);
      Line(c_, t.x - 1, cy, t.x + t.width, cy);
      Color(kZnColorBottom);
      Line(c_, t.x - 1, cy - 1, t.x + t.width, cy - 1);
    } else {
      const int32_t cx = t.x + t.width / 2;
      Color(kZnColorTop);
      Line(c_, cx, t.y - 1, cx, t.y + t.height);
      Color(kZnColorBottom);
      Line(c_, cx - 1, t.y - 1, cx - 1, t.y + t.height);
    }
  }
  if (Flag(kZnScrollbarFlagShowValue)) DrawValueText(t.width == 0 || t.height == 0 ? whole : t);
}

void ZnScrollbarPainter::DrawValueText(const ZnRectangle& t) {
  ZnFont* font = s_.GetFont();
  if (font == nullptr) return;
  const ZnRectangle& whole = s_.GetRect();
  const int32_t ascent = static_cast<int32_t>(std::lround(ZnFontGetAscent(font)));
  const int32_t descent = static_cast<int32_t>(std::lround(ZnFontGetDescent(font)));
  // The text needs more height outside the thumb than its ascent, or it is not drawn. A bar 40
  // high with a thumb of 24 leaves 16, enough for an ascent of 12.
  if (ascent >= whole.height - t.height) return;
  uint16_t width = 0, trailing = 0, forced = 0;
  s_.GetNumberFormat(&width, &trailing, &forced);
  ZnStringRef text = nullptr;
  if (!ZnUtilFormatReal(s_.GetThumbPosition(), width, trailing, forced, &text)) {
    ZnExecDropPendingError();
    return;
  }
  const int32_t m = ZnFontMeasureText(font, text, kIdentity);
  int32_t x, baseline;
  if (s_.IsVertical()) {
    // Centred in the space to the right of the thumb: a bar 60 wide with a thumb of 20 and text of
    // 10 leaves 15 on either side.
    x = t.x + t.width + (whole.width - t.width - m) / 2;
    baseline = t.y + (t.height + ascent) / 2;
  } else {
    // Centred on the thumb but held within the bar near the ends. The right limit is applied last,
    // so text wider than the bar sticks out on the left.
    x = std::min(std::max(t.x + (t.width - m) / 2, static_cast<int32_t>(whole.x)), whole.x + whole.width - m);
    // Motif has the value above the slider and the other looks have it below, matching where Draw
    // puts the body.
    baseline = Motif() ? whole.y + ascent : whole.y + whole.height - descent;
  }
  Color(kZnColorForeground);
  c_.DrawText(static_cast<float>(x), static_cast<int16_t>(baseline), text, font, false, 0, 0);
  // The formatted string is ours to release, and the failure path above leaves without one.
  ZnValueRelease(text);
}

void ZnScrollbarPainter::DrawBorder(const ZnRectangle& b) {
  if (!Flag(kZnObjectFlagShowBorder)) return;
  // A horizontal scale gets no border in the Macintosh and Windows 95 looks, where the groove and
  // knob stand alone.
  const bool horizontal_scale = s_.IsScale() && !s_.IsVertical();
  if (Mac()) {
    if (s_.IsProgress()) {
      const int32_t x = b.x, y = b.y, w = b.width, h = b.height;
      if (active_) {
        c_.SetForeground(kOutlineGrey);
        const ZnPoint grey[3] = {P(x, y + h), P(x, y), P(x + w - 1, y)};
        c_.DrawLines(grey, 3, false);
        Color(kZnColorTop);
        const ZnPoint light[3] = {P(x, y + h - 1), P(x + w - 1, y + h - 1), P(x + w - 1, y)};
        c_.DrawLines(light, 3, false);
        c_.SetForeground(c_.GetBlack());
        const ZnPoint ring[4] = {P(x + 1, y + 1), P(x + 1, y + h - 2), P(x + w - 2, y + h - 2), P(x + w - 2, y + 1)};
        c_.DrawLines(ring, 4, true);
      } else {
        Color(kZnColorTop);
        const ZnPoint ring[4] = {P(x, y), P(x, y + h - 1), P(x + w - 1, y + h - 1), P(x + w - 1, y)};
        c_.DrawLines(ring, 4, true);
        Color(kZnColorForeground);
        const ZnPoint inner[4] = {P(x + 1, y + 1), P(x + 1, y + h - 2), P(x + w - 2, y + h - 2), P(x + w - 2, y + 1)};
        c_.DrawLines(inner, 4, true);
      }
    } else if (!horizontal_scale) {
      s_.ZnObject::DrawBorder(c_, b, 1);
    }
    return;
  }
  if (Win95() && horizontal_scale) return;
  if (Flag(kZnObjectFlagThreeD)) s_.Draw3DBorder(c_, b, 2, s_.GetBorderWidth());
  else s_.ZnObject::DrawBorder(c_, b, s_.GetBorderWidth());
}

void ZnScrollbarPainter::Draw(const ZnRectangle& dirty) {
  const double range = std::fabs(s_.GetEndValue() - s_.GetStartValue());
  // Outside Motif, a plain bar whose thumb size covers the whole range has nothing to scroll and
  // is painted as inactive, as a disabled one is. A range of 100 with a thumb size of 100 is such
  // a case.
  active_ = !s_.IsDisabled() && !(Plain() && !Motif() && s_.GetThumbSize() >= range);
  // The body: a scale showing its value under Motif, or a vertical one,
  // leaves the value area beside its slider.
  ZnRectangle b = s_.GetRect();
  if (s_.IsScale() && Flag(kZnScrollbarFlagShowValue) && (Motif() || s_.IsVertical())) {
    const int32_t thickness = s_.GetSliderThickness();
    if (s_.IsVertical()) b.width = static_cast<uint16_t>(std::min<int32_t>(b.width, thickness));
    else b = R(b.x, b.y + b.height - thickness, b.width, thickness);
  }
  if (Motif() && (s_.GetState() & kZnObjectStateFocused) != 0 &&
      (s_.GetExtraFlags() & kZnObjectExtraNoFocusBorder) == 0)
    s_.DrawFocusBorder(c_, dirty);
  const ZnRectangle r = Inset(b, Mac() ? 1 : s_.GetBorderWidth());
  // Has to come before the painting below, which finds the thumb through it.
  inner_ = r;
  const int32_t t = s_.IsVertical() ? r.width : r.height;
  if (Mac() && !active_ && !s_.IsScale()) {
    c_.SetForeground(kInactiveGrey);
    c_.FillRect(r, false);
  }
  // The order matters: the trough fills the whole body, so the arrows and the thumb go on top of
  // it, and the border comes last.
  DrawTrough(r, t);
  DrawArrows(r, t);
  if (s_.IsProgress()) {
    DrawProgress(r);
  } else if (s_.IsScale() && !s_.IsVertical() && !Motif()) {
    if (Mac()) DrawMacSlider(r);
    else DrawWindowsSlider(r);
  } else if (active_) {
    DrawThumb(ThumbRect(s_.GetThumbPosition()));
  }
  DrawBorder(b);
}

// Each grip takes 2 pixels of at most 10, less one grip. A horizontal thumb 40 long gets 4 and one
// 12 long gets 2; at 6 or less the result would be negative and is raised to 0.
int32_t ZnScrollbar::MacGripCount(int32_t length, bool horizontal) {
  const int32_t g = std::min(length - (horizontal ? 6 : 4), 10);
  return std::max(0, g / 2 - 1);
}

void ZnScrollbar::Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool isolated, bool sprite) {
  // The painter asks for the orientation throughout, so it is brought up to date with the
  // rectangle first.
  UpdateOrientation();
  // When the frame cannot be started nothing is painted, and EndDrawFrame must not be called.
  if (!BeginDrawFrame(context, isolated, sprite)) return;
  ZnScrollbarPainter painter(*this, context);
  painter.Draw(dirty);
  EndDrawFrame(context, isolated);
}
