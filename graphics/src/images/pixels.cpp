// Packed-pixel scaling and exact premultiplication, two channels at a time.
#include "graphics/image.h"
#include "inks/ink_arithmetic.h"

uint32_t ZnGPixelScale(uint32_t pixel, uint8_t s) { return zn_ink::Scale(pixel, s); }

uint32_t ZnGPixelPremultiply(uint32_t pixel) {
  uint32_t a = pixel >> 24;
  uint32_t rb = (pixel & 0x00ff00ff) * a + 0x00800080;
  rb = ((rb + ((rb >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
  uint32_t ag = ((pixel >> 8) & 0x00ff00ff) * a + 0x00800080;
  uint32_t green = (ag + ((ag >> 8) & 0xff)) & 0xff00;
  return rb | green | (a << 24);
}
