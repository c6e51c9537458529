// Engine regions over graphics regions, and the rectangle and pixel
// conversions of the drawing code.
#include "render/engine_regions.h"

#include <cmath>

namespace {

ZnGIntegerRectangle ToInteger(const ZnRectangle& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

// A float holds whole numbers exactly only up to 16777216, so larger coordinates may be rounded
// here.
ZnGRectangle ToFloat(const ZnRectangle32& rect) {
  return ZnGRectangle{static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
                      static_cast<float>(rect.height)};
}

}  // namespace

bool ZnRegionCreate(ZnGRegionRef* r_region) { return ZnGRegionCreate(r_region); }

void ZnRegionDestroy(ZnGRegionRef region) {
  if (region != nullptr) ZnGRegionDestroy(region);
}

bool ZnRegionIsEmpty(ZnGRegionRef region) { return ZnGRegionIsEmpty(region); }

bool ZnRegionSetEmpty(ZnGRegionRef region) { return ZnGRegionSetEmpty(region); }

bool ZnRegionSetRect(ZnGRegionRef region, const ZnRectangle& rect) { return ZnGRegionSetRect(region, ToInteger(rect)); }

bool ZnRegionAddRect(ZnGRegionRef region, const ZnRectangle& rect) { return ZnGRegionAddRect(region, ToInteger(rect)); }

bool ZnRegionAddRegion(ZnGRegionRef region, ZnGRegionRef other) { return ZnGRegionAddRegion(region, other); }

// The union is built in a copy, so target may be the same region as a or b, and a failed add
// leaves it untouched. The copy is destroyed on both outcomes.
bool ZnRegionSetToUnion(ZnGRegionRef target, ZnGRegionRef a, ZnGRegionRef b) {
  ZnGRegionRef copy = nullptr;
  if (!ZnGRegionCopy(a, &copy)) return false;
  bool ok = ZnGRegionAddRegion(copy, b) && ZnGRegionSetRegion(target, copy);
  ZnGRegionDestroy(copy);
  return ok;
}

bool ZnRegionTransform(ZnGRegionRef region, const ZnGAffineTransform& transform, ZnGRegionRef* r_region) {
  return ZnGRegionTransform(region, transform, r_region);
}

// Adapts the caller's callback to the one the graphics region takes. The lambda captures nothing,
// so callback and context travel through the held pointer, and the callback's answer is passed on
// to the iteration.
bool ZnRegionForEachRect(ZnGRegionRef region, ZnRegionRectCallback callback, void* context) {
  struct Walk {
    ZnRegionRectCallback callback;
    void* context;
  } walk = {callback, context};
  return ZnGRegionIterate(
      region,
      [](void* held, const ZnGIntegerRectangle& rect) {
        auto* state = static_cast<Walk*>(held);
        // Rectangles reach the callback in the 16-bit form, with values outside its range clamped
        // by ZnRectToShortRect.
        return state->callback(state->context,
                               ZnRectToShortRect(ZnRectangle32{rect.x, rect.y, rect.width, rect.height}));
      },
      &walk);
}

// The rectangle is mapped into the target's space first. What is added is the bounding rectangle
// of the mapped shape, so a turn adds more than the shape itself covers.
bool ZnRegionAddTransformedRect(const ZnTransformedRegion& target, const ZnRectangle& rect) {
  return ZnRegionAddRect(target.region, ZnRectangleTransform(rect, target.transform));
}

ZnRectangle ZnRectMake(int16_t x, int16_t y, uint16_t width, uint16_t height) { return {x, y, width, height}; }

bool ZnRectangleEqual(const ZnRectangle& a, const ZnRectangle& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Works on edges in 64 bits, because x + width can pass the 32-bit range. Rectangles that are
// apart or only touch give a size of 0 in that direction, but the position is still the larger of
// the two starts: 0 to 10 against 20 to 25 gives x 20 and width 0.
ZnRectangle32 ZnRect32Intersect(const ZnRectangle32& a, const ZnRectangle32& b) {
  int64_t left = a.x > b.x ? a.x : b.x;
  int64_t top = a.y > b.y ? a.y : b.y;
  int64_t right = std::min<int64_t>(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
  int64_t bottom = std::min<int64_t>(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
  // The difference is never larger than either width, so it fits 32 bits again.
  return ZnRectangle32{static_cast<int32_t>(left), static_cast<int32_t>(top),
                       right > left ? static_cast<int32_t>(right - left) : 0,
                       bottom > top ? static_cast<int32_t>(bottom - top) : 0};
}

// Clamps each value by itself: positions to -32768 to 32767 and sizes to 0 to 65535. An x of 40000
// becomes 32767 and a width of -6 becomes 0; without the clamp the narrowing casts would wrap
// around.
ZnRectangle ZnRectToShortRect(const ZnRectangle32& rect) {
  auto coordinate = [](int32_t value) {
    return static_cast<int16_t>(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
  };
  auto size = [](int32_t value) { return static_cast<uint16_t>(value < 0 ? 0 : value > 65535 ? 65535 : value); };
  return ZnRectangle{coordinate(rect.x), coordinate(rect.y), size(rect.width), size(rect.height)};
}

// Maps through floats and takes the integer bounds of the result. Negative sizes are turned into
// 0, so callers get an empty rectangle instead.
ZnRectangle32 ZnRect32Transform(const ZnRectangle32& rect, const ZnGAffineTransform& transform) {
  ZnGRectangle mapped = ZnGRectangleApplyAffineTransform(ToFloat(rect), transform);
  ZnGIntegerRectangle bounds = ZnGRectangleGetIntegerBounds(mapped);
  auto cap = [](int32_t value) { return value < 0 ? 0 : value; };
  return ZnRectangle32{bounds.x, bounds.y, cap(bounds.width), cap(bounds.height)};
}

ZnRectangle32 ZnRectangle32FromRectangleTransform(const ZnRectangle& rect, const ZnGAffineTransform& transform) {
  return ZnRect32Transform(ZnRectangle32{rect.x, rect.y, rect.width, rect.height}, transform);
}

ZnRectangle ZnRect32ToRectangle(const ZnRectangle32& rect, const ZnGAffineTransform& transform) {
  return ZnRectToShortRect(ZnRect32Transform(rect, transform));
}

// The difference of two 32-bit edges can need 33 bits: from -2000000000 to 2000000000 it is
// 4000000000, which is capped before the cast and ends as 65535. A left of 10 and a right of 4
// give -6, which ends as 0.
ZnRectangle ZnRectangleFromIntEdges(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  int64_t width = int64_t{right} - left;
  int64_t height = int64_t{bottom} - top;
  return ZnRectToShortRect(ZnRectangle32{left, top, static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX)),
                                         static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX))});
}

ZnRectangle ZnRectangleTransform(const ZnRectangle& rect, const ZnGAffineTransform& transform) {
  return ZnRectToShortRect(ZnRectangle32FromRectangleTransform(rect, transform));
}

// Cuts off the fraction instead of rounding, so 0.5 gives 127.5 and answers 127.
uint8_t ZnColorComponentFromFloat(float value) {
  float scaled = value * 255.0f;
  if (scaled >= 255.0f) return 255;
  // Written as a negation so that NaN, for which every comparison is false, also ends as 0 and
  // does not reach the cast, where it would be undefined.
  if (!(scaled > 0.0f)) return 0;
  return static_cast<uint8_t>(scaled);
}

uint32_t ZnPixelPack(uint32_t order, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  // Widened first, because a uint8_t is promoted to a signed int and a shift by 24 could then run
  // into the sign bit.
  uint32_t r = red;
  uint32_t g = green;
  uint32_t b = blue;
  uint32_t a = alpha;
  // For red 0x11, green 0x22, blue 0x33 and alpha 0x44 the orders 0 to 3 give 0x44332211,
  // 0x44112233, 0x11223344 and 0x33221144. Any other order answers 0.
  switch (order) {
    case 0:
      return a << 24 | b << 16 | g << 8 | r;
    case 1:
      return a << 24 | r << 16 | g << 8 | b;
    case 2:
      return r << 24 | g << 16 | b << 8 | a;
    case 3:
      return b << 24 | g << 16 | r << 8 | a;
    default:
      return 0;
  }
}

// The inverse of ZnPixelPack; the cases of the two must change together. An unknown order writes
// none of the results, so callers have to set them beforehand or check the order.
void ZnPixelUnpack(uint32_t order, uint32_t pixel, uint8_t* r_red, uint8_t* r_green, uint8_t* r_blue,
                   uint8_t* r_alpha) {
  auto byte = [pixel](int shift) { return static_cast<uint8_t>(pixel >> shift); };
  switch (order) {
    case 0:
      *r_alpha = byte(24), *r_blue = byte(16), *r_green = byte(8), *r_red = byte(0);
      break;
    case 1:
      *r_alpha = byte(24), *r_red = byte(16), *r_green = byte(8), *r_blue = byte(0);
      break;
    case 2:
      *r_red = byte(24), *r_green = byte(16), *r_blue = byte(8), *r_alpha = byte(0);
      break;
    case 3:
      *r_blue = byte(24), *r_green = byte(16), *r_red = byte(8), *r_alpha = byte(0);
      break;
    default:
      break;
  }
}

// Keeps the high byte of each 16-bit component and makes the pixel fully opaque.
uint32_t ZnColorToPixel(const ZnColor& color, uint32_t order) {
  return ZnPixelPack(order, static_cast<uint8_t>(color.red >> 8), static_cast<uint8_t>(color.green >> 8),
                     static_cast<uint8_t>(color.blue >> 8), 255);
}

void ZnPixelToColor(uint32_t order, uint32_t pixel, ZnColor* r_color) {
  // An unknown order leaves the colour as it was, instead of turning it black through the zeros
  // below.
  if (order > 3) return;
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 0;
  ZnPixelUnpack(order, pixel, &red, &green, &blue, &alpha);
  // Times 257 repeats the byte in both halves: 0xFF becomes 0xFFFF and 0x80 becomes 0x8080. The
  // shift by 8 in ZnColorToPixel gets the same byte back. The pixel's alpha is dropped.
  r_color->red = static_cast<uint16_t>(red * 257);
  r_color->green = static_cast<uint16_t>(green * 257);
  r_color->blue = static_cast<uint16_t>(blue * 257);
}
