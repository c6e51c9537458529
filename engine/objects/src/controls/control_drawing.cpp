// Controls drawing into the card's drawing context: the frame every
// control's Draw shares (ink, opacity, the layer with its bitmap effects),
// the focus border, the arrow buttons of the legacy looks and the tiled
// fill of a back pattern.
#include <algorithm>

#include "engine/engine_globals.h"
#include "objects/control.h"
#include "objects/image.h"
#include "render/drawing_context.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint8_t kCopyInk = 3;

ZnPoint P(int32_t x, int32_t y) { return ZnPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

}  // namespace

void ZnControl::Draw(ZnDrawingContext&, const ZnRectangle&, bool, bool) {}

void ZnControl::DrawClipped(ZnDrawingContext& context, const ZnRectangle& dirty) {
  if (!IsShownForRedraw()) return;
  // Limits drawing to the part of the control that needs it. An empty intersection returns before
  // Save, so Save and Restore stay paired.
  const ZnRectangle area = ZnRectangleIntersect(dirty, GetVisibleRect());
  if (area.width <= 0 || area.height <= 0) return;
  context.Save();
  // A known starting state for Draw, whatever was drawn before; the control's own opacity and ink
  // are set in BeginDrawFrame.
  context.SetOpacity(255);
  context.SetInk(kCopyInk);
  context.ClipToRect(area);
  Draw(context, area, false, false);
  context.Restore();
}

// EndDrawFrame must get the same isolated value: an isolated draw opens no layer here and closes
// none there. A sprite draw keeps the opacity and ink already on the context.
bool ZnControl::BeginDrawFrame(ZnDrawingContext& context, bool isolated, bool sprite) {
  if (isolated) return true;
  if (!sprite) {
    // Turns a percentage into 0 to 255, rounding down: 100 gives 255 and 50 gives 127.
    context.SetOpacity(static_cast<uint8_t>(GetOpacity() * 255u / 100u));
    context.SetInk(GetInk());
  }
  if (bitmap_effects_ == nullptr) {
    context.BeginLayer(false);
    return true;
  }
  const int32_t grow = GetFocusBorderWidth();
  const ZnRectangle& rect = GetRect();
  // The shape handed to the effects includes the focus border on all sides. With a border of 3, a
  // 100 by 20 control at (10, 10) gives 106 by 26 at (7, 7).
  const ZnRectangle shape = {static_cast<int16_t>(rect.x - grow), static_cast<int16_t>(rect.y - grow),
                             static_cast<uint16_t>(rect.width + 2 * grow),
                             static_cast<uint16_t>(rect.height + 2 * grow)};
  return context.BeginLayerWithEffects(bitmap_effects_, shape);
}

void ZnControl::EndDrawFrame(ZnDrawingContext& context, bool isolated) {
  if (!isolated) context.EndLayer();
}

void ZnControl::DrawFocusBorder(ZnDrawingContext& context, const ZnRectangle&) {
  const int32_t width = kZnControlFocusBorderWidth;
  const ZnRectangle& r = GetRect();
  const int32_t x = r.x - width, y = r.y - width, w = r.width + 2 * width;
  SetDrawingColor(context, kZnColorFocus, false);
  // The bands lie just outside the control. Top and bottom run the full width with the corners;
  // the sides are only as tall as the control, so no two bands overlap.
  const ZnRectangle bands[4] = {
      {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(w), static_cast<uint16_t>(width)},
      {static_cast<int16_t>(x), static_cast<int16_t>(r.y + r.height), static_cast<uint16_t>(w),
       static_cast<uint16_t>(width)},
      {static_cast<int16_t>(x), r.y, static_cast<uint16_t>(width), r.height},
      {static_cast<int16_t>(r.x + r.width), r.y, static_cast<uint16_t>(width), r.height}};
  context.FillRects(bands, 4);
}

void ZnControl::DrawArrowButton(ZnDrawingContext& context, int16_t x, int16_t y, uint16_t size, uint32_t direction,
                                bool enabled, bool pressed) {
  if (size == 0) return;
  const ZnRectangle square = {x, y, size, size};
  SetDrawingColor(context, kZnColorBackground, false);
  context.FillRect(square, false);
  // The bevel shrinks with the button: 2 from size 8 up, 1 for sizes 4 to 7, and none below 4.
  const uint16_t bevel = std::min<uint16_t>(2, static_cast<uint16_t>(size / 4));
  if (bevel > 0) Draw3DBorder(context, square, pressed ? 2 : 1, bevel);
  // A solid triangle of about a third of the square, shifted one pixel
  // while pressed.
  const int32_t shift = pressed ? 1 : 0;
  const int32_t cx = x + size / 2 + shift, cy = y + size / 2 + shift;
  const int32_t half = std::max<int32_t>(1, size / 4);
  ZnPoint points[3];
  // Directions 0, 1 and 2 point up, down and left, and any other value points right. For size 16,
  // not pressed, half is 4 and the up arrow has its base from (x + 4, y + 10) to (x + 13, y + 10)
  // and its tip at (x + 8, y + 5).
  switch (direction) {
    case 0: points[0] = P(cx - half, cy + half / 2); points[1] = P(cx + half + 1, cy + half / 2); points[2] = P(cx, cy - half / 2 - 1); break;
    case 1: points[0] = P(cx - half, cy - half / 2); points[1] = P(cx + half + 1, cy - half / 2); points[2] = P(cx, cy + half / 2 + 1); break;
    case 2: points[0] = P(cx + half / 2, cy - half); points[1] = P(cx + half / 2, cy + half + 1); points[2] = P(cx - half / 2 - 1, cy); break;
    default: points[0] = P(cx - half / 2, cy - half); points[1] = P(cx - half / 2, cy + half + 1); points[2] = P(cx + half / 2 + 1, cy); break;
  }
  if (enabled) SetDrawingColor(context, kZnColorForeground, false);
  else context.SetForeground(context.GetGray());
  context.FillPolygon(points, 3);
}

// ---- Back patterns -------------------------------------------------------------------------

namespace {

// Limits the value instead of letting the cast wrap: 40000 becomes 32767, not a negative
// coordinate.
int16_t Coordinate(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, -32768, 32767)); }

}  // namespace

bool ZnControl::DrawBackPattern(ZnDrawingContext& context, uint32_t index, int16_t x, int16_t y, int32_t hscroll,
                                int32_t vscroll) {
  // The nearest object that sets the colour or a pattern for it decides.
  uint32_t image_id = 0;
  const ZnObject* owner = nullptr;
  // A false answer, here or below, leaves the context's fill style as it was, so the caller has to
  // fill in another way.
  if (!FindEffectivePattern(index, &image_id, &owner)) return false;
  ZnPattern* pattern = ZnImageUseList::AcquireById(image_id, this);
  if (pattern == nullptr) {
    ZnExecDropPendingError();
    return false;
  }
  // The tiles move with the content, a whole tile at most.
  int32_t width = 0, height = 0;
  // If the image is not found both sizes stay 0; the tests below then skip the remainder, which
  // would divide by zero, and the tiles do not shift.
  if (ZnObject* image = FindImageById(image_id)) {
    width = image->GetRect().width;
    height = image->GetRect().height;
  }
  // With tiles 32 wide, a scroll of 70 gives 6, so the tiles start 6 to the left of x. A negative
  // scroll gives a negative remainder and moves them right.
  const int32_t dx = width > 0 ? hscroll % width : 0;
  const int32_t dy = height > 0 ? vscroll % height : 0;
  context.SetFillStyle(1, pattern, Coordinate(x - dx), Coordinate(y - dy));
  // The context holds the pattern while it fills with it.
  ZnImageUseList::Release(&pattern);
  return true;
}
