// The rectangle of an object as the screen's moves read and place it.
#include <algorithm>

#include "objects/object.h"

namespace {

// Values out of range stop at the nearest limit instead of wrapping: 40000 becomes 32767, not
// -25536.
int16_t Coordinate(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, -32768, 32767)); }
uint16_t Extent(int32_t value) { return static_cast<uint16_t>(std::clamp<int32_t>(value, 0, 65535)); }

}  // namespace

ZnRectangle32 ZnObject::GetObjectRect() {
  const ZnRectangle& rect = GetRect();
  return ZnRectangle32{rect.x, rect.y, rect.width, rect.height};
}

void ZnObject::SetObjectRect(const ZnRectangle32& rect) {
  SetRect(ZnRectangle{Coordinate(rect.x), Coordinate(rect.y), Extent(rect.width), Extent(rect.height)});
}

void ZnObject::ApplyNewRect(const ZnRectangle32& rect, bool) {
  const ZnRectangle& current = GetRect();
  // Limited to the storable range before comparing, so a request that ends up at the current
  // rectangle counts as no change and causes neither SetRect nor a redraw.
  const ZnRectangle wanted{Coordinate(rect.x), Coordinate(rect.y), Extent(rect.width), Extent(rect.height)};
  if (wanted.x == current.x && wanted.y == current.y && wanted.width == current.width &&
      wanted.height == current.height)
    return;
  SetRect(wanted);
  RedrawIfOpenControl();
}
