// The drawing operations that every class shares: drawing colours, 3D and
// plain borders, drop shadows, the selection marquee, placing an object
// beside another and the overlap test of two objects by their shapes.
#include "objects/looks.h"
#include "objects/object_drawing.h"

#include <algorithm>

#include "engine/engine_globals.h"
#include "images/bitmap.h"
#include "objects/object.h"
#include "render/drawing_context.h"

namespace {

// Look-and-feel settings.

bool IsBevelledLook(uint16_t look) {
  // Motif is left out because Draw3DBorder tests for it separately.
  return look == kLookAppearanceManager || look == kLookMacintosh || look == kLookWindows95;
}

// The L-shaped band along the top and left edges, t thick.
void FillTopLeftBand(ZnDrawingContext& context, const ZnRectangle& rect, int32_t t) {
  int32_t left = rect.x;
  int32_t top = rect.y;
  int32_t right = rect.x + rect.width;
  int32_t bottom = rect.y + rect.height;
  auto p = [](int32_t x, int32_t y) { return ZnPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)}; };
  // For a rectangle at 10,20 sized 100x50 with t = 2 the points are (10,20) (110,20) (110,22)
  // (12,22) (12,70) (10,70). Both ends are cut square, so this band fills the top-right and
  // bottom-left corners completely.
  const ZnPoint band[] = {p(left, top),         p(right, top),    p(right, top + t),
                          p(left + t, top + t), p(left + t, bottom), p(left, bottom)};
  context.FillPolygon(band, 6);
}

// The L-shaped band along the bottom and right edges, t thick.
void FillBottomRightBand(ZnDrawingContext& context, const ZnRectangle& rect, int32_t t) {
  int32_t left = rect.x;
  int32_t top = rect.y;
  int32_t right = rect.x + rect.width;
  int32_t bottom = rect.y + rect.height;
  auto p = [](int32_t x, int32_t y) { return ZnPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)}; };
  // The two ends are cut diagonally, from (left, bottom) to (left + t, bottom - t) and from (right
  // - t, top + t) to (right, top). Drawn after the top-left band, this covers half of each shared
  // corner and leaves a mitred joint, so the order of the two calls matters.
  const ZnPoint band[] = {p(right, bottom),         p(left, bottom),       p(left + t, bottom - t),
                          p(right - t, bottom - t), p(right - t, top + t), p(right, top)};
  context.FillPolygon(band, 6);
}

// Moves the origin in by left_top and takes both amounts off the size: 10,20 100x50 with 1 and 2
// becomes 11,21 97x47. The size stops at 0, because a negative value would turn into a huge one in
// the unsigned fields.
ZnRectangle Shrunk(const ZnRectangle& rect, int32_t left_top, int32_t right_bottom) {
  int32_t width = std::max<int32_t>(0, rect.width - left_top - right_bottom);
  int32_t height = std::max<int32_t>(0, rect.height - left_top - right_bottom);
  return ZnRectangle{static_cast<int16_t>(rect.x + left_top), static_cast<int16_t>(rect.y + left_top),
                     static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
}

}  // namespace

// Highlighting swaps the top and bottom colours, which makes a raised edge look pressed. The swap
// comes before the table lookup, so index 14 must be tested here while it is still distinct from
// its base.
void ZnObject::SetDrawingColor(ZnDrawingContext& context, uint32_t index, bool hilited) const {
  if (hilited) {
    if (index == kZnColorBackground || index == 14) index = kZnColorHilite;
    else if (index == kZnColorTop) index = kZnColorBottom;
    else if (index == kZnColorBottom) index = kZnColorTop;
  }
  // The drawing variants 8-14 resolve to their base index.
  static const uint8_t kBase[15] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 0, 1, 2, 0, 1};
  ZnColor color = {0, 0, 0, 0};
  // Index 12 is looked up as 2, while 15 and above go through unchanged. Black stands in when no
  // effective colour is found.
  if (!GetEffectiveColor(index < 15 ? kBase[index] : index, &color)) color = context.GetBlack();
  context.SetForeground(color);
  context.SetFillStyle(0, nullptr, 0, 0);
}

// Types 2 and 3 count as pressed, 1 and 3 as raised, and another value as neither. Only a
// thickness of exactly 2 under a bevelled look gets the four separate one-pixel lines.
void ZnObject::Draw3DBorder(ZnDrawingContext& context, const ZnRectangle& rect, uint32_t type, uint16_t width) const {
  // The thickness is capped at half the height: width 4 on a rectangle 5 high gives 2, and so
  // takes the detailed path below. A height of 1 gives 0 and draws nothing.
  int32_t n = std::min<int32_t>(width, rect.height / 2);
  if (n <= 0) return;
  const bool pressed = type == 2 || type == 3;
  const uint16_t look = Znlookandfeel;
  if (look == kLookMotif || (IsBevelledLook(look) && n != 2)) {
    SetDrawingColor(context, kZnColorTop, pressed);
    FillTopLeftBand(context, rect, n);
    SetDrawingColor(context, kZnColorBottom, pressed);
    FillBottomRightBand(context, rect, n);
    return;
  }
  if (!IsBevelledLook(look)) return;
  const bool raised = type == 1 || type == 3;
  // Outer top-left.
  if (raised) {
    if (pressed) context.SetForeground(context.GetBlack());
    else if ((GetFlags() & kZnObjectFlagOpaque) != 0) context.SetForeground(context.GetGray());
    else SetDrawingColor(context, kZnColorBackground, false);
  } else {
    SetDrawingColor(context, kZnColorTop, pressed);
  }
  // One pixel is left free at the right and bottom for the outer line drawn last. On a 10x10
  // rectangle at 0,0 this band spans 0 to 9.
  FillTopLeftBand(context, Shrunk(rect, 0, 1), 1);
  // Inner top-left.
  if (raised) {
    SetDrawingColor(context, kZnColorTop, pressed);
  } else if (pressed) {
    context.SetForeground(context.GetBlack());
  } else {
    SetDrawingColor(context, kZnColorBackground, false);
  }
  // On the same 10x10 rectangle this band spans 1 to 8, leaving the pixel from 8 to 9 for the
  // inner bottom-right line.
  FillTopLeftBand(context, Shrunk(rect, 1, 2), 1);
  // Inner bottom-right: a field's background is its parent's.
  if (raised || !(type == 2 && (look == kLookMacintosh || look == kLookAppearanceManager))) {
    if (!pressed) {
      SetDrawingColor(context, kZnColorBottom, false);
    } else {
      const ZnObject* owner = GetType() == kZnObjectTypeField && GetParent() != nullptr ? GetParent() : this;
      owner->SetDrawingColor(context, kZnColorBackground, false);
    }
    FillBottomRightBand(context, Shrunk(rect, 1, 1), 1);
  }
  // Outer bottom-right.
  if (pressed) SetDrawingColor(context, kZnColorTop, false);
  else context.SetForeground(context.GetBlack());
  FillBottomRightBand(context, rect, 1);
}

// Line width, join and miter limit are changed only for this rectangle and then put back, while
// style and cap stay as the context had them. The foreground colour is not restored.
void ZnObject::DrawBorder(ZnDrawingContext& context, const ZnRectangle& rect, uint16_t width) const {
  if (width == 0) return;
  SetDrawingColor(context, kZnColorBorder, false);
  uint16_t old_width, style, cap, join;
  context.GetLineAttributes(&old_width, &style, &cap, &join);
  double old_limit = context.GetMiterLimit();
  context.SetLineAttributes(width, style, cap, 1);
  context.SetMiterLimit(2.0);
  context.DrawRect(rect, true);
  context.SetLineAttributes(old_width, style, cap, join);
  context.SetMiterLimit(old_limit);
}

// The strips lie inside rect. With 0,0 100x50 and offset 4 they are 4,46 96x4 along the bottom and
// 96,4 4x46 along the right. Offset -4 puts them along the top, 0,0 96x4, and the left, 0,4 4x42.
void ZnObject::DrawDropShadow(ZnDrawingContext& context, const ZnRectangle& rect, int16_t offset) const {
  SetDrawingColor(context, kZnColorShadow, false);
  auto strip = [](int32_t x, int32_t y, int32_t width, int32_t height) {
    return ZnRectangle{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(std::max(width, 0)),
                       static_cast<uint16_t>(std::max(height, 0))};
  };
  const int32_t x = rect.x;
  const int32_t y = rect.y;
  const int32_t w = rect.width;
  const int32_t h = rect.height;
  if (offset >= 0) {
    const int32_t a = offset;
    context.FillRect(strip(x + a, y + h - a, w - a, a), false);
    context.FillRect(strip(x + w - a, y + a, a, h - a), false);
  } else {
    // Widened before negating, since the opposite of -32768 does not fit in 16 bits.
    const int32_t n = -int32_t{offset};
    context.FillRect(strip(x, y, w - n, n), false);
    context.FillRect(strip(x, y + n, n, h - 2 * n), false);
  }
}

// Horizontal takes 1 to 5 and vertical 6 to 10, running from wholly before the reference, through
// aligned and centred, to wholly after it. Another value keeps that coordinate, and the size never
// changes.
void ZnObject::PlaceRelativeTo(const ZnRectangle& reference, uint32_t horizontal, uint32_t vertical) {
  ZnRectangle rect = GetRect();
  const int32_t width = rect.width;
  const int32_t height = rect.height;
  int32_t x = rect.x;
  int32_t y = rect.y;
  switch (horizontal) {
    case 1: x = reference.x - width; break;
    case 2: x = reference.x; break;
    // The shift rounds down for negative differences too: width 31 against a reference 50 wide at
    // x = 100 gives -19 >> 1 = -10, so x = 110, where division would give 109.
    case 3: x = reference.x - ((width - reference.width) >> 1); break;
    case 4: x = reference.x + reference.width - width; break;
    case 5: x = reference.x + reference.width; break;
    default: break;
  }
  switch (vertical) {
    case 6: y = reference.y - height; break;
    case 7: y = reference.y; break;
    case 8: y = reference.y - ((height - reference.height) >> 1); break;
    case 9: y = reference.y + reference.height - height; break;
    case 10: y = reference.y + reference.height; break;
    default: break;
  }
  rect.x = static_cast<int16_t>(x);
  rect.y = static_cast<int16_t>(y);
  SetRectRaw(rect);
}

// The white pass starts its dashes 4 further on, so it fills the gaps of the black pass and the
// outline shows on dark and light content alike. Afterwards the line attributes hold fixed values
// and the foreground is white, so callers must set their own again.
void ZnDrawMarqueeRect(ZnDrawingContext& context, const ZnRectangle& rect) {
  static const uint8_t kDashes[2] = {4, 4};
  context.SetForeground(context.GetBlack());
  context.SetLineAttributes(0, 1, 1, 1);
  context.SetDashes(0, kDashes, 2);
  context.DrawRect(rect, false);
  context.SetForeground(context.GetWhite());
  context.SetDashes(4, kDashes, 2);
  context.DrawRect(rect, false);
  context.SetLineAttributes(0, 0, 1, 2);
}

void ZnObject::GetShape(ZnObjectShape* r_shape) {
  *r_shape = ZnObjectShape{};
  r_shape->kind = kZnShapeRectangle;
  r_shape->rect = GetRect();
}

void ZnObject::ReleaseShape(ZnObjectShape&) {}

namespace {

// The shape's alpha at a card point inside its rectangle: 255 for a
// rectangle.
uint32_t ShapeAlpha(const ZnObjectShape& shape, int32_t x, int32_t y) {
  if (shape.kind != kZnShapeMask) return 255;
  const ZnImageBitmap* mask = shape.mask;
  const int32_t column = x - shape.rect.x, row = y - shape.rect.y;
  // A point outside the mask counts as fully transparent. The signs are tested first, as the
  // unsigned casts would hide a negative value.
  if (mask == nullptr || column < 0 || row < 0 || static_cast<uint32_t>(column) >= mask->width ||
      static_cast<uint32_t>(row) >= mask->height)
    return 0;
  // The stride counts bytes, so the row is found through a byte pointer before the pixel is read
  // as a 32-bit word. Alpha is the top byte: 0x80FFFFFF gives 128.
  const auto* words = reinterpret_cast<const uint8_t*>(mask->pixels) + size_t(row) * mask->stride;
  return reinterpret_cast<const uint32_t*>(words)[column] >> 24;
}

}  // namespace

bool ZnObjectIntersect(ZnObject* object, ZnObject* other, uint32_t threshold) {
  if (object == nullptr || other == nullptr || threshold > 255) return false;
  // Card coordinates are the coordinates of the stack's window.
  ZnRectangle overlap = ZnRectangleIntersect(object->GetRect(), other->GetRect());
  if (overlap.width == 0 || overlap.height == 0) return false;
  // Threshold 0 asks only whether the rectangles overlap, so no shape is fetched.
  if (threshold == 0) return true;
  ZnObjectShape first, second;
  object->GetShape(&first);
  other->GetShape(&second);
  bool meets = false;
  if (first.kind != kZnShapeNone && second.kind != kZnShapeNone) {
    // Taken again from the shapes, whose rectangles may differ from those of the objects.
    overlap = ZnRectangleIntersect(first.rect, second.rect);
    const bool first_mask = first.kind == kZnShapeMask, second_mask = second.kind == kZnShapeMask;
    if (overlap.width == 0 || overlap.height == 0) {
      meets = false;
    } else if (!first_mask && !second_mask) {
      meets = true;
    } else {
      // Against a rectangle a mask's pixel must be more opaque than the
      // threshold; two masks meet where both are at least that opaque.
      const uint32_t least = first_mask && second_mask ? threshold : threshold + 1;
      for (int32_t y = overlap.y; y < overlap.y + int32_t{overlap.height} && !meets; ++y)
        for (int32_t x = overlap.x; x < overlap.x + int32_t{overlap.width} && !meets; ++x)
          meets = ShapeAlpha(first, x, y) >= least && ShapeAlpha(second, x, y) >= least;
    }
  }
  // Each path after the GetShape calls ends here, so both shapes are released whatever the result.
  object->ReleaseShape(first);
  other->ReleaseShape(second);
  return meets;
}
