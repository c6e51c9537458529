// Conversions between 32-bit pixels (alpha in the high byte) and masks: 1-bit
// masks hold one bit per pixel, most significant bit first; 8-bit masks one
// byte per pixel. And 8-bit text in the ANSI code page as UTF-16.
#pragma once

#include <cstdint>

// Each pixel whose bit is set gets alpha 255 (its colour kept); each whose
// bit is clear becomes 0. A row starts at bit 128 >> first_bit of its first
// mask byte; pixel rows advance by the stride rounded down to a multiple
// of 4.
void ZnBitmaskApplyToPixels(uint32_t* x_pixels, uint32_t pixel_stride, const uint8_t* mask, uint32_t mask_stride,
                            uint32_t first_bit, uint32_t width, uint32_t height);
// Sets the bit of each pixel whose alpha is above the threshold (the bytes
// of a row are written whole, a partly filled last byte too).
void ZnBitmaskFromAlpha(const uint32_t* pixels, uint32_t pixel_stride, uint8_t* r_mask, uint32_t mask_stride,
                        uint32_t width, uint32_t height, uint8_t threshold);
// Each pixel's alpha into the 8-bit mask.
void ZnAlphaMaskFromPixels(const uint32_t* pixels, uint32_t pixel_stride, uint8_t* r_mask, uint32_t mask_stride,
                           uint32_t width, uint32_t height);
// The bytes in the ANSI code page as a new zero-ended UTF-16 buffer (count
// -1: up to and including the bytes' zero), freed with ZnMemoryDeallocate;
// null when memory runs out.
char16_t* ZnWin32AnsiToWide(const char* bytes, int32_t count);
