// Placing an object: its rectangle in the plain or the effective form
// (rect, loc, width, height and the edges and corners), and lockLoc. Every
// setter ends in ApplyRectProperty.
#include "engine/exec_context.h"
#include "objects/object.h"

void ZnObject::SetLockLoc(ZnExecContext&, bool on) {
  if (ChangeFlags(on, kZnObjectFlagLocked)) RedrawIfOpenControl();
}

void ZnObject::ApplyRectProperty(ZnExecContext&, bool effective, const ZnRectangle& rect) {
  ZnRectangle wanted = rect;
  if (effective) {
    // The request is turned into the plain form by the difference between
    // the two forms.
    const ZnRectangle plain = GetRectangle(false);
    const ZnRectangle outer = GetRectangle(true);
    wanted.x = static_cast<int16_t>(wanted.x + (plain.x - outer.x));
    wanted.y = static_cast<int16_t>(wanted.y + (plain.y - outer.y));
    wanted.width = static_cast<uint16_t>(wanted.width + (plain.width - outer.width));
    wanted.height = static_cast<uint16_t>(wanted.height + (plain.height - outer.height));
  }
  const ZnRectangle& current = GetRect();
  if (wanted.x == current.x && wanted.y == current.y && wanted.width == current.width &&
      wanted.height == current.height)
    return;
  // The mouse-within state and the parent group's bounds follow once the
  // desktop and groups exist.
  SetRect(wanted);
  RedrawIfOpenControl();
}

namespace {

// Half of a signed difference, rounded down as an arithmetic shift does.
int32_t Half(int32_t difference) { return difference >= 0 ? difference / 2 : -((1 - difference) / 2); }

// Width and height keep the centre unless the object is locked; a size
// below 2 becomes 1.
void Resize(ZnObject& object, ZnExecContext& context, bool effective, uint32_t size, bool horizontal) {
  ZnRectangle rect = object.GetRectangle(effective);
  const bool locked = (object.GetFlags() & kZnObjectFlagLocked) != 0;
  const int32_t old_size = horizontal ? rect.width : rect.height;
  const uint16_t new_size = size < 2 ? 1 : static_cast<uint16_t>(size);
  if (horizontal) {
    if (!locked) rect.x = static_cast<int16_t>(rect.x + Half(old_size - static_cast<int32_t>(size)));
    rect.width = new_size;
  } else {
    if (!locked) rect.y = static_cast<int16_t>(rect.y + Half(old_size - static_cast<int32_t>(size)));
    rect.height = new_size;
  }
  object.ApplyRectProperty(context, effective, rect);
}

}  // namespace

void ZnObject::SetWidth(ZnExecContext& context, uint32_t width) { Resize(*this, context, false, width, true); }

void ZnObject::SetEffectiveWidth(ZnExecContext& context, uint32_t width) { Resize(*this, context, true, width, true); }

void ZnObject::SetHeight(ZnExecContext& context, uint32_t height) { Resize(*this, context, false, height, false); }

void ZnObject::SetEffectiveHeight(ZnExecContext& context, uint32_t height) {
  Resize(*this, context, true, height, false);
}

void ZnObject::SetRectangle(ZnExecContext& context, const ZnRectangle& rect) {
  ApplyRectProperty(context, false, rect);
}

void ZnObject::SetEffectiveRectangle(ZnExecContext& context, const ZnRectangle& rect) {
  ApplyRectProperty(context, true, rect);
}
