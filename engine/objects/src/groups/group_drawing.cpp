// How a group paints itself: its back colour when opaque, its children in
// layer order clipped to its content, its scrollbars, and its frame with
// the title set in a gap of the border.
#include <algorithm>
#include <cmath>

#include "foundation/foundation.h"
#include "model/rings.h"
#include "objects/font.h"
#include "objects/group.h"
#include "render/drawing_context.h"

namespace {

constexpr uint8_t kCopyInk = 3;
const ZnGAffineTransform kIdentity = {1, 0, 0, 1, 0, 0};

// The casts to int16_t don't clamp, so a coordinate outside that range wraps instead of stopping
// at the edge.
ZnPoint P(int32_t x, int32_t y) { return ZnPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

}  // namespace

void ZnGroup::Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool isolated, bool sprite) {
  // When BeginDrawFrame refuses, nothing is painted and EndDrawFrame is not called either.
  if (!BeginDrawFrame(context, isolated, sprite)) return;
  const ZnRectangle& rect = GetRect();
  if ((GetFlags() & kZnObjectFlagOpaque) != 0) {
    SetDrawingColor(context, kZnColorBackground, false);
    context.FillRect(sprite ? dirty : rect, false);
  }
  // A sprite's children are clipped to the dirty rect alone. Otherwise the content rect bounds
  // them too, which keeps scrolled children off the border, title and scrollbars.
  const ZnRectangle clip = sprite ? dirty : ZnRectangleIntersect(dirty, GetContentRect());
  if (clip.width > 0 && clip.height > 0)
    ZnRingEach(GetChildren(), [&](ZnControl* child) { child->DrawClipped(context, clip); });
  // The bars get a clip of their own, since GetContentRect leaves out the strips they occupy.
  const ZnRectangle bars = ZnRectangleIntersect(dirty, rect);
  for (ZnControl* bar : {GetHScrollbar(), GetVScrollbar()})
    if (bar != nullptr && bars.width > 0 && bars.height > 0) bar->DrawClipped(context, bars);
  // The children and bars paint through the same context, so opacity and ink are set afresh before
  // the frame.
  context.SetOpacity(255);
  context.SetInk(kCopyInk);
  DrawFrame(context, rect);
  EndDrawFrame(context, isolated);
}

void ZnGroup::DrawFrame(ZnDrawingContext& context, const ZnRectangle& rect) {
  const bool border = (GetFlags() & kZnObjectFlagShowBorder) != 0;
  const bool three_d = (GetFlags() & kZnObjectFlagThreeD) != 0;
  const uint16_t width = GetBorderWidth();
  // The label, else the name, with showName.
  ZnStringRef title = nullptr;
  if ((GetFlags() & kZnGroupFlagShowName) != 0) {
    ZnStringRef label = GetLabel();
    // Both branches retain the string, so title is owned here and released on either way out.
    if (label != nullptr && !ZnStringIsEmpty(label)) title = static_cast<ZnStringRef>(ZnValueRetain(label));
    else if (GetName() != nullptr) title = static_cast<ZnStringRef>(ZnValueRetain(ZnNameGetString(GetName())));
  }
  if (title == nullptr || ZnStringIsEmpty(title)) {
    if (title != nullptr) ZnValueRelease(title);
    if (!border) return;
    if (three_d) Draw3DBorder(context, rect, 0, width);
    else DrawBorder(context, rect, width);
    return;
  }
  ZnFont* font = GetFont();
  const int32_t ascent = static_cast<int32_t>(std::lround(ZnFontGetAscent(font)));
  const int32_t text_width = font != nullptr ? ZnFontMeasureText(font, title, kIdentity) : 0;
  // The gap runs from x0 to gap_right and the text starts at x0 + 2, leaving 2 pixels on each
  // side. With rect.x 10, width 2 and text 40 wide, the gap is 18 to 62 and the text covers 20 to
  // 60.
  const int32_t x0 = rect.x + width + 6;
  const int32_t gap_right = x0 + text_width + 4;
  if (border) {
    // Half the border width, but at least one line: width 5 draws 2 nested outlines, width 1 still
    // draws 1.
    const int32_t rings = std::max(1, width / 2);
    // The top line is lowered by half the ascent so that it meets the title at mid-height.
    const int32_t top = rect.y + ascent / 2;
    for (int32_t pass = 0; pass < (three_d ? 2 : 1); ++pass) {
      if (three_d) SetDrawingColor(context, pass == 0 ? 4 : 5, false);
      else SetDrawingColor(context, kZnColorBorder, false);
      for (int32_t i = 0; i < rings; ++i) {
        // The bottom-colour pass lies one pixel in from the top-colour one.
        const int32_t d = i + (three_d ? pass : 0);
        const int32_t l = rect.x + d, t = top + d, r = rect.x + rect.width - 1 - d,
                      b = rect.y + rect.height - 1 - d;
        // An open path: it starts right of the gap, runs clockwise round the rect and ends at x0,
        // so the stretch under the title is never drawn.
        const ZnPoint outline[6] = {P(gap_right, t), P(r, t), P(r, b), P(l, b), P(l, t), P(x0, t)};
        context.DrawLines(outline, 6, false);
      }
    }
  }
  SetDrawingColor(context, kZnColorForeground, false);
  context.DrawText(static_cast<float>(x0 + 2), static_cast<int16_t>(rect.y + width / 2 - 2 + ascent), title, font,
                   false, 0, 0);
  ZnValueRelease(title);
}
