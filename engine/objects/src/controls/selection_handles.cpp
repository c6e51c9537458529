// The selection feedback of a control: a dashed outline of its rectangle
// and eight round handles on its corners and edges, in the selection handle
// colour; and the card's side of it, which draws the handles of every
// selected control and asks for them to be drawn again when they change.
#include <algorithm>

#include "compositor/tile_cache.h"
#include "engine/exec_context.h"
#include "graphics/inks.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/object_drawing.h"
#include "objects/stack.h"
#include "render/drawing_context.h"
#include "runtime/interface_settings.h"
#include "cards/pointed_controls.h"

uint16_t Znhandlesize = 8;
bool Znhidehandles = false;

namespace {

// The fill style that marks a control whose location is locked.
constexpr uint16_t kLockedFillStyle = 2;

bool IsSelected(const ZnObject* object) { return (object->GetState() & kZnObjectStateSelected) != 0; }

// Each selected control under the control (itself, or members of a group
// at any depth), bottom first.
template <typename Visit>
void EachSelected(ZnControl* control, Visit visit) {
  if (IsSelected(control)) visit(control);
  ZnGroup* group = ZnGroup::From(control);
  if (group == nullptr) return;
  ZnControl* first = group->GetChildren();
  for (ZnControl* child = first; child != nullptr;) {
    EachSelected(child, visit);
    child = static_cast<ZnControl*>(child->Next());
    if (child == first) break;
  }
}

}  // namespace

void ZnControl::GetHandleRects(const ZnRectangle& rect, ZnRectangle r_handles[8]) {
  const int32_t size = Znhandlesize;
  const int32_t half = size >> 1;
  const int32_t columns[3] = {rect.x - half, rect.x + ((int32_t(rect.width) - size) >> 1),
                              rect.x + int32_t(rect.width) - half};
  const int32_t rows[3] = {rect.y - half, rect.y + ((int32_t(rect.height) - size) >> 1),
                           rect.y + int32_t(rect.height) - half};
  int index = 0;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (row == 1 && column == 1) continue;
      r_handles[index++] = ZnRectangle{int16_t(std::clamp(columns[column], -32768, 32767)),
                                       int16_t(std::clamp(rows[row], -32768, 32767)), uint16_t(size),
                                       uint16_t(size)};
    }
  }
}

ZnRectangle ZnControl::GetRectWithHandles(const ZnRectangle& rect) {
  ZnRectangle handles[8];
  GetHandleRects(rect, handles);
  // The outline's antialiased edge reaches a pixel beyond the rectangle.
  ZnRectangle bounds = ZnRectangleInset(rect, -1);
  for (const ZnRectangle& handle : handles) bounds = ZnRectangleUnion(bounds, handle);
  return bounds;
}

void ZnControl::DrawSelectionHandles(ZnDrawingContext& context) {
  if (!IsShownForRedraw() || Znhidehandles) return;
  context.SetOpacity(255);
  context.SetAntialias(1);
  context.SetInk(kZnInkSrcCopy);
  const ZnRectangle& rect = GetRect();
  ZnDrawMarqueeRect(context, rect);
  const bool locked = (GetFlags() & kZnControlFlagLockLocation) != 0;
  if (locked) context.SetFillStyle(kLockedFillStyle, nullptr, 0, 0);
  ZnInterfaceNamedColor colour = {nullptr, 0, 0, 0};
  ZnExecContext exec;
  ZnInterfaceGetSelectionHandleColor(exec, &colour);
  context.SetForeground(ZnColor{colour.red, colour.green, colour.blue, 0});
  ZnRectangle handles[8];
  GetHandleRects(rect, handles);
  for (const ZnRectangle& handle : handles) context.FillArc(handle, 0, 360, true);
  if (locked) context.SetFillStyle(0, nullptr, 0, 0);
  context.SetAntialias(0);
}

// ---- The card's selection feedback ------------------------------------------------------------

void ZnCard::DrawSelectionHandles(ZnDrawingContext& context) {
  ZnEachPointedControl(GetPointers(), [&](ZnControl* control) {
    EachSelected(control, [&](ZnControl* selected) { selected->DrawSelectionHandles(context); });
  });
  context.SetOpacity(255);
  context.SetInk(kZnInkSrcCopy);
  DrawMarquee(context);
}

void ZnCard::DrawMarquee(ZnDrawingContext& context) {
  if (!IsSelectingByMarquee()) return;
  context.SetOpacity(255);
  context.SetInk(kZnInkSrcCopy);
  ZnDrawMarqueeRect(context, Zncardmarquee);
}

bool ZnCard::GetForegroundBounds(ZnRectangle* r_rect) {
  bool found = IsSelectingByMarquee();
  // The marquee's antialiased edge reaches a pixel beyond it.
  ZnRectangle bounds = found ? ZnRectangleInset(Zncardmarquee, -1) : ZnRectangle{0, 0, 0, 0};
  ZnEachPointedControl(GetPointers(), [&](ZnControl* control) {
    EachSelected(control, [&](ZnControl* selected) {
      if (!selected->IsShownForRedraw()) return;
      const ZnRectangle area = ZnControl::GetRectWithHandles(selected->GetRect());
      bounds = found ? ZnRectangleUnion(bounds, area) : area;
      found = true;
    });
  });
  if (found) *r_rect = bounds;
  return found;
}

void ZnCard::InvalidateWithHandles(ZnControl* control) {
  ZnStack* stack = GetOwnStack();
  if (control == nullptr || stack == nullptr) return;
  const ZnRectangle area = ZnControl::GetRectWithHandles(control->GetRect());
  UpdateForegroundLayer(area, area);
  stack->DirtyRect(area);
}
