// Controls drawing into the card's drawing context.
#include "objects/control.h"
#include "render/drawing_context.h"

namespace {

constexpr uint8_t kCopyInk = 3;

}  // namespace

void ZnControl::Draw(ZnDrawingContext&, const ZnRectangle&, bool, bool) {}

void ZnControl::DrawClipped(ZnDrawingContext& context, const ZnRectangle& dirty) {
  if (!IsShownForRedraw()) return;
  const ZnRectangle area = ZnRectangleIntersect(dirty, GetVisibleRect());
  if (area.width <= 0 || area.height <= 0) return;
  context.Save();
  context.SetOpacity(255);
  context.SetInk(kCopyInk);
  context.ClipToRect(area);
  Draw(context, area, false, false);
  context.Restore();
}
