// The graphic drawn through the drawing context (fill, stroke, arrows,
// markers, label, border, edit handles), and its hit test.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "graphics/graphic_geometry.h"
#include "graphics/inks.h"
#include "objects/font.h"
#include "objects/graphic.h"
#include "render/drawing_context.h"
#include "render/engine_path.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint16_t kSolid = 0;
constexpr uint16_t kDashed = 1;
// Compared with the value of GetCapStyle in Draw, so it must stay equal to the graphic's own butt
// cap value.
constexpr uint16_t kCapButt = 1;
// GetJoinStyle is passed to the context unconverted for path styles, so these codes and the
// graphic's join values have to agree.
constexpr uint16_t kJoinRoundCode = 0;
constexpr uint16_t kJoinMiterCode = 1;
constexpr uint16_t kJoinBevelCode = 2;
constexpr uint32_t kLookMotif = 2;
constexpr uint16_t kStyleUnderline = 0x1000;
constexpr uint16_t kStyleStrikeout = 0x2000;
// 135 degrees in radians: the turn from an arrow's direction to each of its two back corners.
constexpr double kArrowSpread = 2.356194490192345;

// The runs of points between gaps, as [begin, end) index pairs.
std::vector<std::pair<size_t, size_t>> Subpaths(const std::vector<ZnPoint>& points) {
  // A gap is marked by its x value alone. For A, B, gap, C, D the runs are [0, 2) and [3, 5). Gaps
  // in a row or at either end add no empty run.
  std::vector<std::pair<size_t, size_t>> runs;
  size_t start = 0;
  while (start < points.size()) {
    size_t end = start;
    while (end < points.size() && points[end].x != kZnPointGap) ++end;
    if (end > start) runs.emplace_back(start, end);
    start = end + 1;
  }
  return runs;
}

bool SamePoint(const ZnPoint& a, const ZnPoint& b) { return a.x == b.x && a.y == b.y; }

// At least three points, not all on one vertical or one horizontal line.
bool Fillable(const ZnPoint* points, size_t count) {
  if (count < 3) return false;
  bool vertical = true, horizontal = true;
  // Comparing with the first point is enough: (0, 0), (5, 0), (9, 0) stays horizontal throughout
  // and is refused, as it encloses no area.
  for (size_t i = 1; i < count; ++i) {
    vertical = vertical && points[i].x == points[0].x;
    horizontal = horizontal && points[i].y == points[0].y;
  }
  return !vertical && !horizontal;
}

void FillSubpaths(ZnDrawingContext& context, const std::vector<ZnPoint>& points) {
  // Each run is painted as a polygon of its own, so a run inside another does not cut a hole. Draw
  // uses a path instead where a fill rule must decide that.
  for (const auto& [begin, end] : Subpaths(points))
    if (Fillable(points.data() + begin, end - begin))
      context.FillPolygon(points.data() + begin, static_cast<uint16_t>(end - begin));
}

// Strokes each run separately so that no line crosses a gap. The caller sets width, cap and join
// beforehand; butt must match the cap that was set.
void StrokeSubpaths(ZnDrawingContext& context, const std::vector<ZnPoint>& points, bool antialiased, bool butt) {
  for (const auto& [begin, end] : Subpaths(points)) {
    const size_t count = end - begin;
    const ZnPoint* run = points.data() + begin;
    bool one_point = true;
    // Repeated points count as one: (5, 5), (5, 5) has no length and is handled like a lone point.
    for (size_t i = 1; i < count; ++i) one_point = one_point && SamePoint(run[i], run[0]);
    if (one_point && antialiased) {
      // A lone point shows only as the cap around it.
      if (!butt) context.DrawLine(run[0].x, run[0].y, run[0].x, run[0].y);
      continue;
    }
    // A run that ends where it began is drawn closed, so its ends meet in a join and not in two
    // caps. The count test keeps a single point, which equals itself, from counting as closed.
    context.DrawLines(run, static_cast<uint16_t>(count), count > 1 && SamePoint(run[0], run[count - 1]));
  }
}

// The limit comes before the cast because converting a double outside the 16-bit range is
// undefined.
int16_t Clamp16(double value) { return static_cast<int16_t>(std::fmax(-32767.0, std::fmin(32767.0, value))); }

// The label split at line feeds.
std::vector<ZnStringRef> Lines(ZnStringRef text) {
  // The caller owns the returned strings and must release each one.
  std::vector<ZnStringRef> lines;
  const uint32_t length = ZnStringGetLength(text);
  uint32_t start = 0;
  // Runs one step past the last character so that the final line is stored too: "a\nb" gives two
  // lines, and "a\n" gives "a" and an empty one.
  for (uint32_t i = 0; i <= length; ++i) {
    if (i < length && ZnStringGetCharAtIndex(text, i) != '\n') continue;
    ZnStringRef line = nullptr;
    if (!ZnStringCopySubstring(text, start, i - start, &line)) {
      // The label is then drawn with the lines made so far, and the script sees no error from a
      // redraw.
      ZnExecDropPendingError();
      break;
    }
    lines.push_back(line);
    start = i + 1;
  }
  return lines;
}

}  // namespace

// Paints back to front: fill, stroke, markers, label, border, then the edit tool. Each step leaves
// gradient and line width reset, since the context is shared and the next step relies on it.
// Antialiasing is switched off again on both ways out.
void ZnGraphic::Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool isolated, bool sprite) {
  const bool antialiased = HasFlag(kZnGraphicFlagAntialiased);
  context.SetAntialias(antialiased ? 1 : 0);
  // A stroke gradient, or a fill gradient while the context records, is
  // painted in a layer of its own even without effects.
  const bool forced = stroke_gradient_ != nullptr ||
                      (fill_gradient_ != nullptr && context.GetKind() == kZnDrawingContextRecording);
  // With bitmap effects, or when isolated, the usual BeginDrawFrame path is taken instead.
  // Whichever branch opened the frame, the EndDrawFrame call below closes it.
  if (!isolated && forced && GetBitmapEffects() == nullptr) {
    if (!sprite) {
      // Turns a percentage into 0 to 255: 50 gives 50 * 255 / 100 = 127. For a sprite, opacity and
      // ink are not set here.
      context.SetOpacity(static_cast<uint8_t>(GetOpacity() * 255u / 100u));
      context.SetInk(GetInk());
    }
    context.BeginLayer(true);
  } else if (!BeginDrawFrame(context, isolated, sprite)) {
    context.SetAntialias(0);
    return;
  }
  if (Znlookandfeel == kLookMotif && (GetState() & kZnObjectStateFocused) != 0 && GetFocusBorderWidth() != 0)
    DrawFocusBorder(context, dirty);
  ZnRectangle r = GetRect();
  // From here r is the area inside the border. Rectangles, ovals and the label use it, while path
  // styles draw at their stored coordinates.
  if (HasFlag(kZnObjectFlagShowBorder)) r = ZnRectangleInset(r, GetBorderWidth());
  const uint32_t style = GetStyle();
  // Called to fill the cache: the fill and stroke below read regular_ directly.
  if (style == kZnGraphicStyleRegular) GetRegularPoints();
  // Declared outside both blocks because the context is given a pointer to the record, which has
  // to live until the gradient is set back to null.
  std::vector<ZnGradientStop> stops;
  ZnGradientRecord record = {};

  // The fill.
  if (HasFlag(kZnGraphicFlagFilled) && style != kZnGraphicStyleLine) {
    // Colour indexes in this file: 0 stroke and text, 1 fill, 2 marker outline, 3 marker fill, 5
    // the upper copy of a disabled label.
    SetDrawingColor(context, 1, false);
    if (fill_gradient_ != nullptr) {
      ZnGradientFillRecord(*fill_gradient_, &stops, &record);
      context.SetGradient(&record);
    }
    const bool inset = line_size_ != 0;
    // The inset fill depends on the line width, so it is set before the shape is filled and put
    // back to 0 afterwards.
    if (inset) context.SetLineAttributes(line_size_, kSolid, kCapButt, kJoinBevelCode);
    switch (style) {
      case kZnGraphicStyleRectangle: context.FillRect(r, inset); break;
      case kZnGraphicStyleRoundRect: context.FillRoundRect(r, round_radius_, inset); break;
      case kZnGraphicStyleOval: context.FillArc(r, start_angle_, arc_angle_, inset); break;
      case kZnGraphicStyleRegular:
        if (regular_.size() >= 3) context.FillPolygon(regular_.data(), static_cast<uint16_t>(regular_.size()));
        break;
      default:
        // A fill rule needs all runs in one path, so that overlaps can become holes. Without a
        // rule or without antialiasing, the runs are filled one by one.
        if (GetFillRule() != kZnGraphicFillRuleNone && antialiased && !points_.empty()) {
          ZnPath* path = ZnPathCreatePolygonWithGaps(points_.data(), static_cast<uint16_t>(points_.size()), 0);
          if (path != nullptr) {
            context.FillPath(path, GetFillRule() == kZnGraphicFillRuleEvenOdd);
            path->Release();
          }
        } else {
          FillSubpaths(context, points_);
        }
        break;
    }
    context.SetGradient(nullptr);
    if (inset) context.SetLineAttributes(0, kSolid, kCapButt, kJoinBevelCode);
  }

  // The stroke, with its arrows.
  if (line_size_ != 0) {
    SetDrawingColor(context, 0, false);
    if (stroke_gradient_ != nullptr) {
      ZnGradientFillRecord(*stroke_gradient_, &stops, &record);
      context.SetGradient(&record);
    }
    const bool dashed = HasFlag(kZnGraphicFlagDashes) && !dashes_.empty();
    if (dashed) context.SetDashes(0, dashes_.data(), static_cast<uint16_t>(dashes_.size()));
    const uint16_t line_style = dashed ? kDashed : kSolid;
    switch (style) {
      case kZnGraphicStyleRectangle:
        context.SetLineAttributes(line_size_, line_style, kCapButt, kJoinMiterCode);
        // A right-angled corner has a miter ratio of about 1.41, well under 10, so the corners
        // stay pointed.
        context.SetMiterLimit(10);
        context.DrawRect(r, true);
        break;
      case kZnGraphicStyleRoundRect:
        context.SetLineAttributes(line_size_, line_style, kCapButt, kJoinBevelCode);
        context.DrawRoundRect(r, round_radius_, true);
        break;
      case kZnGraphicStyleOval:
        context.SetLineAttributes(line_size_, line_style, kCapButt, kJoinBevelCode);
        if (HasFlag(kZnGraphicFlagFilled) && arc_angle_ != 360) context.DrawSegment(r, start_angle_, arc_angle_, true);
        else context.DrawArc(r, start_angle_, arc_angle_, true);
        break;
      case kZnGraphicStyleRegular:
        context.SetLineAttributes(line_size_, line_style, kCapButt, kJoinRoundCode);
        if (!regular_.empty()) context.DrawLines(regular_.data(), static_cast<uint16_t>(regular_.size()), true);
        break;
      default: {
        const bool arrows = HasFlag(kZnGraphicFlagStartArrow) || HasFlag(kZnGraphicFlagEndArrow);
        // Without antialiasing, a line with arrows gets butt ends, so no cap is added where the
        // heads go. The same value tells StrokeSubpaths whether a lone point has a cap to show.
        const uint16_t cap = !antialiased && arrows ? kCapButt : static_cast<uint16_t>(GetCapStyle());
        const uint32_t join = GetJoinStyle();
        context.SetLineAttributes(line_size_, line_style, cap, static_cast<uint16_t>(join));
        if (join == kZnGraphicJoinMiter) context.SetMiterLimit(miter_limit_);
        StrokeSubpaths(context, points_, antialiased, cap == kCapButt);
        const size_t n = points_.size();
        if (n >= 2) {
          // The head sits at the second point passed and points away from the first, so the start
          // arrow takes the points in reverse.
          if (HasFlag(kZnGraphicFlagStartArrow)) DrawArrow(context, points_[1], points_[0]);
          if (HasFlag(kZnGraphicFlagEndArrow)) DrawArrow(context, points_[n - 2], points_[n - 1]);
        }
        break;
      }
    }
    context.SetGradient(nullptr);
  }

  // The markers at the vertices.
  if (style == kZnGraphicStylePolygon && HasFlag(kZnGraphicFlagMarkerDrawn) && !points_.empty() &&
      !markers_.empty() && (marker_line_size_ != 0 || HasFlag(kZnGraphicFlagMarkerFilled))) {
    SetDrawingColor(context, 2, false);
    context.SetLineAttributes(marker_line_size_, kSolid, kZnGraphicCapRound, kJoinRoundCode);
    std::vector<ZnPoint> marker(markers_.size());
    for (const ZnPoint& vertex : points_) {
      if (vertex.x == kZnPointGap) continue;
      // Marker points are offsets from the vertex: (-4, 0) at vertex (100, 50) lands on (96, 50).
      // Gap entries are copied unshifted, or the marker's separate runs would be joined.
      for (size_t i = 0; i < markers_.size(); ++i)
        marker[i] = markers_[i].x == kZnPointGap ? markers_[i]
                                                 : ZnPoint{Clamp16(markers_[i].x + vertex.x),
                                                           Clamp16(markers_[i].y + vertex.y)};
      if (HasFlag(kZnGraphicFlagMarkerFilled)) {
        SetDrawingColor(context, 3, false);
        FillSubpaths(context, marker);
        // Back to the outline colour, which the stroke below and the next vertex expect.
        SetDrawingColor(context, 2, false);
      }
      if (marker_line_size_ != 0) StrokeSubpaths(context, marker, false, false);
    }
  }

  if (HasFlag(kZnGraphicFlagShowName)) DrawLabel(context, r);
  context.SetLineAttributes(0, kSolid, kCapButt, kJoinBevelCode);

  // Uses the full rectangle, not the inset r, and comes after the contents so that it covers
  // whatever reaches into the border.
  if (HasFlag(kZnObjectFlagShowBorder)) {
    if (HasFlag(kZnObjectFlagThreeD)) Draw3DBorder(context, GetRect(), 0, GetBorderWidth());
    else DrawBorder(context, GetRect(), GetBorderWidth());
  }
  EndDrawFrame(context, isolated);
  // Drawn after the frame has ended, so the graphic's opacity, ink and effects do not touch the
  // handles. An isolated drawing leaves them out.
  if (!isolated && edit_tool_ != nullptr) edit_tool_->Draw(context);
  context.SetAntialias(0);
}

void ZnGraphic::DrawArrow(ZnDrawingContext& context, const ZnPoint& p, const ZnPoint& q) {
  // Equal points give no direction to aim the head in.
  if (SamePoint(p, q)) return;
  const double theta = std::atan2(static_cast<double>(q.y) - p.y, static_cast<double>(q.x) - p.x);
  // The head grows with the line: width 4 and arrow size 8 give trunc(4 * 16 / 8) + 8 + 2 = 18.
  const double s = std::trunc(line_size_ * (arrow_size_ + 8) / 8.0) + arrow_size_ + 2;
  // The tip lies s beyond q and the other corners 135 degrees to either side. With s = 18 and a
  // line going right, the corners are q plus (18, 0), (-12, 12) and (-12, -12).
  const ZnPoint triangle[3] = {
      {Clamp16(q.x + std::trunc(s * std::cos(theta))), Clamp16(q.y + std::trunc(s * std::sin(theta)))},
      {Clamp16(q.x + std::trunc(s * std::cos(theta + kArrowSpread))),
       Clamp16(q.y + std::trunc(s * std::sin(theta + kArrowSpread)))},
      {Clamp16(q.x + std::trunc(s * std::cos(theta - kArrowSpread))),
       Clamp16(q.y + std::trunc(s * std::sin(theta - kArrowSpread)))}};
  context.FillPolygon(triangle, 3);
}

void ZnGraphic::DrawLabel(ZnDrawingContext& context, const ZnRectangle& r) {
  ZnStringRef text = label_;
  // An empty label falls back to the graphic's name.
  if ((text == nullptr || ZnStringIsEmpty(text)) && GetName() != nullptr) text = ZnNameGetString(GetName());
  ZnFont* font = GetFont();
  if (text == nullptr || ZnStringIsEmpty(text) || font == nullptr) return;
  // Each line is released at the end of its turn in the loop below, so an early exit from that
  // loop would leak the rest.
  std::vector<ZnStringRef> lines = Lines(text);
  const double a = ZnFontGetAscent(font), d = ZnFontGetDescent(font), l = ZnFontGetLeading(font);
  const int32_t ascent = static_cast<int32_t>(std::lround(a)), leading = static_cast<int32_t>(std::lround(l));
  const int32_t h = ascent + static_cast<int32_t>(std::lround(d)) + leading;
  // The centre of the area between the margins: x 0, width 100, left 10 and right 20 give 10 + 70
  // / 2 = 45.
  const int32_t cx = r.x + GetLeftMargin() + (r.width - GetRightMargin() - GetLeftMargin()) / 2;
  const int32_t cy = r.y + GetTopMargin() + (r.height - GetBottomMargin() - GetTopMargin()) / 2;
  // With ascent 12, descent 4, leading 2 and centre 100, one line has its baseline at 104. Three
  // lines of height 18 start at 100 - 27 + 1 + 12 = 86 and follow at 104 and 122.
  const auto n = static_cast<int32_t>(lines.size());
  // One line sits across the centre; several are stacked around it.
  int32_t baseline = n == 1 ? static_cast<int32_t>(std::round((a - d) / 2 + cy)) : cy - n * h / 2 + leading / 2 + ascent;
  const int32_t border = HasFlag(kZnObjectFlagShowBorder) ? GetBorderWidth() : 0;
  const uint32_t align = GetFlags() & kZnObjectFlagTextAlign;
  ZnNameRef font_name = nullptr;
  uint16_t size = 0, text_style = 0;
  GetFontAttrs(&font_name, &size, &text_style);
  const bool disabled = IsDisabled() && Znlookandfeel != kLookMotif;
  SetDrawingColor(context, 0, false);
  ZnRectangle single = {0, 0, 0, 0};
  for (ZnStringRef line : lines) {
    const int32_t width = ZnFontMeasureText(font, line, context.GetDeviceTransform());
    // Centred unless the alignment says otherwise. In a width of 100 with margins of 10 and no
    // border, text 30 wide starts at 62 when right-aligned and at 8 when left-aligned.
    int32_t x = cx - width / 2;
    if (align == 0x400) x = r.x + r.width - GetRightMargin() - width - border + 2;
    else if (align == 0) x = r.x + GetLeftMargin() + border - 2;
    const auto y = static_cast<int16_t>(baseline);
    if (disabled) {
      // A disabled label is drawn twice for an embossed look: first one unit right and down, then
      // in place on top in another colour.
      context.DrawText(static_cast<float>(x + 1), static_cast<int16_t>(y + 1), line, font, false, 0, 0);
      SetDrawingColor(context, 5, false);
    }
    context.DrawText(static_cast<float>(x), y, line, font, false, 0, 0);
    if ((text_style & kStyleUnderline) != 0)
      context.DrawLine(static_cast<int16_t>(x), static_cast<int16_t>(y + 1), static_cast<int16_t>(x + width),
                       static_cast<int16_t>(y + 1));
    if ((text_style & kStyleStrikeout) != 0) {
      // Half the ascent above the baseline: 6 units up for an ascent of 12.
      const auto middle = static_cast<int16_t>(y - std::trunc(a / 2));
      context.DrawLine(static_cast<int16_t>(x), middle, static_cast<int16_t>(x + width), middle);
    }
    // The next line's lower copy needs the first colour again.
    if (disabled) SetDrawingColor(context, 0, false);
    // Kept for the focus outline: the text with one unit to spare on either side, and its height
    // without the leading.
    if (n == 1) single = {static_cast<int16_t>(x - 1), static_cast<int16_t>(y - ascent),
                          static_cast<uint16_t>(std::max(0, width + 2)), static_cast<uint16_t>(std::max(0, h - leading))};
    baseline += h;
    ZnValueRelease(line);
  }
  // A focused graphic outlines its label with a dotted rectangle.
  if ((GetState() & kZnObjectStateFocused) != 0) {
    static const uint8_t kDots[] = {1, 1};
    context.SetDashes(0, kDots, 2);
    context.SetLineAttributes(0, kDashed, kCapButt, kJoinBevelCode);
    context.DrawRect(n == 1 ? single : ZnRectangleInset(r, 3), false);
    // Back to solid, so the dots do not carry over into the border.
    context.SetLineAttributes(0, kSolid, kCapButt, kJoinBevelCode);
  }
}

// ---- The hit test ---------------------------------------------------------------------------

bool ZnGraphic::IntersectsRect(const ZnRectangle& t) {
  // Tests run from cheap to exact: visibility, then the rectangle, then the outline for the style.
  if (!IsShownForMouse()) return false;
  const ZnRectangle rect = GetRect();
  const ZnRectangle overlap = ZnRectangleIntersect(t, rect);
  if (overlap.width == 0 || overlap.height == 0) return false;
  // A selected graphic is hit anywhere in its rectangle. A test area wider or taller than 2 only
  // has to touch the rectangle; a smaller one is treated as the point at its top left.
  if ((GetState() & kZnObjectStateSelected) != 0 || t.width > 2 || t.height > 2) return true;
  const int16_t px = t.x, py = t.y;
  // The tool's handles come before the shape, so a handle over an unfilled interior can still be
  // grabbed.
  if (edit_tool_ != nullptr && edit_tool_->HitTest(px, py) >= 0) return true;
  const bool filled = HasFlag(kZnGraphicFlagFilled);
  switch (GetStyle()) {
    case kZnGraphicStyleRectangle:
    case kZnGraphicStyleRoundRect: {
      if (filled) return true;
      // An unfilled shape is hit only near its edge: line size 4 and border 2 make a band 6 wide,
      // and a point further in misses.
      const int32_t inset = line_size_ + (HasFlag(kZnObjectFlagShowBorder) ? GetBorderWidth() : 0);
      return !ZnRectangleContainsPoint(ZnRectangleInset(rect, inset), px, py);
    }
    case kZnGraphicStylePolygon:
    case kZnGraphicStyleCurve: {
      // One point or none makes no outline to test, so the whole rectangle counts.
      if (points_.size() <= 1) return true;
      if (filled) {
        // Closed in a copy, because adding points to the stored list would change the drawn curve.
        std::vector<ZnPoint> closed = points_;
        // A curve's runs close for the test as a polygon's are closed already.
        if (!ZnGraphicCloseSubpaths(&closed)) closed = points_;
        if (ZnUtilPolygonContains(closed.data(), static_cast<uint32_t>(closed.size()), px, py)) return true;
      }
      // Also reached for a filled shape when the point is outside the polygon, since half the
      // stroke lies beyond it.
      return ZnUtilPolylineHit(points_.data(), static_cast<uint32_t>(points_.size()), px, py, line_size_);
    }
    case kZnGraphicStyleLine:
      return ZnUtilPolylineHit(points_.data(), static_cast<uint32_t>(points_.size()), px, py, line_size_);
    case kZnGraphicStyleRegular: {
      const std::vector<ZnPoint>& outline = GetRegularPoints();
      if (filled && ZnUtilPolygonContains(outline.data(), static_cast<uint32_t>(outline.size()), px, py)) return true;
      return ZnUtilPolylineHit(outline.data(), static_cast<uint32_t>(outline.size()), px, py, line_size_);
    }
    default: {
      // Too small to aim at precisely, so the whole rectangle counts.
      if (rect.width < 5 || rect.height < 5) return true;
      // The half axes get one extra unit so that points on the rim count: a width of 100 gives 51,
      // and a point at the left edge is at ratio -1, still a hit.
      const double rx = rect.width / 2 + 1, ry = rect.height / 2 + 1;
      const double dx = px - (rect.x + rx), dy = py - (rect.y + ry);
      if ((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry) > 1) return false;
      if (filled) return true;
      // The unfilled oval is hit between two ellipses. With rx 51 and line size 4, k is 6, so
      // along the horizontal axis distances above 45 and up to 51 hit.
      const double k = line_size_ + 2;
      if (ry - k > 0 && rx - k > 0) {
        const double ix = rx - k, iy = ry - k;
        return (dx / ix) * (dx / ix) + (dy / iy) * (dy / iy) > 1;
      }
      // The line is thick enough to leave no hollow middle, so a point within the outer ellipse is
      // a hit.
      return true;
    }
  }
}
