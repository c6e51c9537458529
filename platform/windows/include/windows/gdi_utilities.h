// Device-independent bitmaps of the shapes the window layer draws with: a
// 32-bit top-down section whose pixel is the packed pixel (alpha in the
// top byte, blue in the low byte) and a 1-bit mask section.
#pragma once

#include <cstdint>

#include "winapi/gdi.h"

// False when the section cannot be made.
bool ZnWin32CreateDIBSection32(HDC dc, int32_t width, int32_t height, HBITMAP* r_bitmap, void** r_pixels);
// A 1-bit top-down section whose palette is 0 white and 1 black.
bool ZnWin32CreateMaskDIBSection(HDC dc, int32_t width, int32_t height, HBITMAP* r_bitmap, void** r_bits);
