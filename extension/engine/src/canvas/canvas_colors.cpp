// Colours and solid paints of the canvas module. Components are never
// checked or clamped here: the graphics context clamps a solid colour when
// it is applied.
#include "extension/canvas_paints.h"
#include "foundation/foundation.h"

namespace {

// The output is written only when the colour could be created; on failure the caller's variable
// keeps what it held.
void MakeColor(const ZnCanvasColor& color, ZnValueRef* r_color) {
  ZnValueRef made = nullptr;
  if (ZnCanvasColorCreate(color, &made)) *r_color = made;
}

// A colour with one component replaced; the same component changes nothing.
void SetComponent(float ZnCanvasColor::*component, float value, ZnValueRef* x_color) {
  // Works on a copy of the components, so the colour value itself is never altered and the other
  // three components carry over.
  ZnCanvasColor color = ZnCanvasColorGet(*x_color);
  // NaN never compares equal, so setting NaN builds a new colour each time, while 0.0 and -0.0
  // count as the same.
  if (color.*component == value) return;
  color.*component = value;
  ZnValueRef made = nullptr;
  if (ZnCanvasColorCreate(color, &made)) ZnCanvasStoreInOut(x_color, made);
}

}  // namespace

// Maps 0..1 to 0..255 by truncation, not rounding: 0.5 scales to 127.5 and gives 127.
uint8_t ZnCanvasColorComponentToByte(float component) {
  float scaled = component * 255.0f;
  // NaN falls to 0 with the low bound.
  if (!(scaled > 0.0f)) return 0;
  // Both bounds must be tested before the cast, since converting a float outside the byte's range
  // is undefined.
  if (scaled >= 255.0f) return 255;
  return static_cast<uint8_t>(scaled);
}

uint32_t ZnCanvasColorPack(ZnCanvasColorRef color) {
  ZnCanvasColor c = ZnCanvasColorGet(color);
  // Alpha lands in the top byte, then red, green and blue: opaque red (1, 0, 0, 1) packs to
  // 0xFFFF0000. Each byte is widened first, because shifting a promoted int by 24 could reach its
  // sign bit.
  return uint32_t(ZnCanvasColorComponentToByte(c.alpha)) << 24 | uint32_t(ZnCanvasColorComponentToByte(c.red)) << 16 |
         uint32_t(ZnCanvasColorComponentToByte(c.green)) << 8 | uint32_t(ZnCanvasColorComponentToByte(c.blue));
}

void ZnCanvasColorCreateRGBA(float red, float green, float blue, float alpha, ZnValueRef* r_color) {
  MakeColor({red, green, blue, alpha}, r_color);
}

void ZnCanvasColorMakeRGBA(float red, float green, float blue, float alpha, ZnValueRef* r_color) {
  MakeColor({red, green, blue, alpha}, r_color);
}

void ZnCanvasColorMakeWithList(ZnValueRef list, ZnValueRef* r_color) {
  ZnCanvasColor color;
  // The components are uninitialised until the list has been read, so they are used only on
  // success; otherwise the output is left alone.
  if (ZnCanvasColorFromList(list, &color)) MakeColor(color, r_color);
}

void ZnCanvasColorGetRed(ZnValueRef color, float* r_value) { *r_value = ZnCanvasColorGet(color).red; }
void ZnCanvasColorGetGreen(ZnValueRef color, float* r_value) { *r_value = ZnCanvasColorGet(color).green; }
void ZnCanvasColorGetBlue(ZnValueRef color, float* r_value) { *r_value = ZnCanvasColorGet(color).blue; }
void ZnCanvasColorGetAlpha(ZnValueRef color, float* r_value) { *r_value = ZnCanvasColorGet(color).alpha; }

void ZnCanvasColorSetRed(float value, ZnValueRef* x_color) { SetComponent(&ZnCanvasColor::red, value, x_color); }
void ZnCanvasColorSetGreen(float value, ZnValueRef* x_color) { SetComponent(&ZnCanvasColor::green, value, x_color); }
void ZnCanvasColorSetBlue(float value, ZnValueRef* x_color) { SetComponent(&ZnCanvasColor::blue, value, x_color); }
void ZnCanvasColorSetAlpha(float value, ZnValueRef* x_color) { SetComponent(&ZnCanvasColor::alpha, value, x_color); }

void ZnCanvasSolidPaintMakeWithColor(ZnValueRef color, ZnValueRef* r_paint) {
  ZnValueRef made = nullptr;
  if (ZnCanvasSolidPaintCreate(color, &made)) *r_paint = made;
}

// The caller receives its own reference to the paint's colour and has to release it.
void ZnCanvasSolidPaintGetColor(ZnValueRef paint, ZnValueRef* r_color) {
  *r_color = ZnValueRetain(ZnCanvasSolidPaintGetColorValue(paint));
}

void ZnCanvasSolidPaintSetColor(ZnValueRef color, ZnValueRef* x_paint) {
  // The new paint is built from the colour alone, so nothing of the old one is read. Unlike the
  // component setters, an equal colour still makes a new paint.
  ZnValueRef made = nullptr;
  if (ZnCanvasSolidPaintCreate(color, &made)) ZnCanvasStoreInOut(x_paint, made);
}
