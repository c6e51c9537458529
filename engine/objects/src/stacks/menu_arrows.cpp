// A menu too tall for its window shows arrow zones 16 pixels high: at the
// top while it is scrolled down, at the bottom while items lie below the
// window, each with a triangle in the border colour pointing the way the
// menu can go. The card draws only between them. No theme draws menus in
// this build, so the stack paints its own background and border.
#include "objects/stack.h"
#include "render/drawing_context.h"

namespace {

constexpr uint32_t kBackColorIndex = 1;
constexpr uint32_t kBorderColorIndex = 3;
constexpr int16_t kZone = 16;
constexpr int16_t kZoneInset = 2;
constexpr uint16_t kBorderWidth = 2;

}  // namespace

ZnRectangle ZnStack::DrawMenuArrows(ZnDrawingContext& context, const ZnRectangle& clip) {
  const ZnRectangle& rect = GetRect();
  const ZnRectangle window = {0, 0, rect.width, rect.height};
  const int16_t w = static_cast<int16_t>(rect.width);
  const int16_t h = static_cast<int16_t>(rect.height);
  SetDrawingColor(context, kBackColorIndex, false);
  context.FillRect(window, false);
  if ((GetFlags() & kZnObjectFlagThreeD) != 0) {
    Draw3DBorder(context, window, 0, kBorderWidth);
  } else {
    DrawBorder(context, window, kBorderWidth);
  }

  int32_t top = clip.y;
  int32_t bottom = clip.y + clip.height;
  auto zone = [&](int16_t y, const ZnPoint (&triangle)[3]) {
    SetDrawingColor(context, kBackColorIndex, false);
    context.FillRect(ZnRectangleInset(ZnRectangle{0, y, rect.width, static_cast<uint16_t>(kZone)}, kZoneInset), false);
    SetDrawingColor(context, kBorderColorIndex, false);
    context.FillPolygon(triangle, 3);
  };
  if (menu_scroll_offset_ < 0) {
    const ZnPoint up[3] = {{static_cast<int16_t>(w / 2), 4},
                           {static_cast<int16_t>(w / 2 - 5), 9},
                           {static_cast<int16_t>(w / 2 + 5), 9}};
    zone(0, up);
    if (top < kZone) top = kZone;
  }
  if (rect.height < menu_height_ + menu_scroll_offset_) {
    const ZnPoint down[3] = {{static_cast<int16_t>(w / 2), static_cast<int16_t>(h - 4)},
                             {static_cast<int16_t>(w / 2 - 5), static_cast<int16_t>(h - 9)},
                             {static_cast<int16_t>(w / 2 + 5), static_cast<int16_t>(h - 9)}};
    zone(static_cast<int16_t>(h - kZone), down);
    if (bottom > h - kZone) bottom = h - kZone;
  }
  if (bottom < top) bottom = top;
  return ZnRectangle{clip.x, static_cast<int16_t>(top), clip.width, static_cast<uint16_t>(bottom - top)};
}
