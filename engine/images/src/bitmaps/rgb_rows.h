// Rows of 8-bit red, green and blue bytes to and from bitmap pixels, four
// pixels an instruction where the processor can shuffle bytes.
#pragma once

#include <cstdint>

// width pixels from 3 × width bytes (red, green, blue), each made opaque.
void ZnImageRowFromRGB(const uint8_t* rgb, uint32_t width, uint32_t* pixels);
// width pixels to 3 × width bytes (red, green, blue); alpha is dropped.
void ZnImageRowToRGB(const uint32_t* pixels, uint32_t width, uint8_t* rgb);
