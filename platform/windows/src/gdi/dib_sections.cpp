// The window layer's two kinds of device-independent bitmaps.
#include "windows/gdi_utilities.h"

// Rows of 32-bit pixels have no padding, so callers find a pixel at y * width + x. The pixel
// memory belongs to the bitmap and goes away when the bitmap is deleted.
bool ZnWin32CreateDIBSection32(HDC dc, int32_t width, int32_t height, HBITMAP* r_bitmap, void** r_pixels) {
  BITMAPV4HEADER header = {};
  header.bV4Size = sizeof header;
  header.bV4Width = width;
  // Negative for top-down rows: row 0 is the top one.
  header.bV4Height = -height;
  header.bV4Planes = 1;
  header.bV4BitCount = 32;
  header.bV4V4Compression = BI_RGB;
  header.bV4SizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
  header.bV4RedMask = 0x00FF0000;
  header.bV4GreenMask = 0x0000FF00;
  header.bV4BlueMask = 0x000000FF;
  header.bV4AlphaMask = 0xFF000000;
  HBITMAP bitmap =
      CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS, r_pixels, nullptr, 0);
  if (bitmap == nullptr) return false;
  *r_bitmap = bitmap;
  return true;
}

bool ZnWin32CreateMaskDIBSection(HDC dc, int32_t width, int32_t height, HBITMAP* r_bitmap, void** r_bits) {
  // BITMAPINFO declares room for one colour only, and a one-bit bitmap needs two.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } info = {};
  info.header.biSize = sizeof info.header;
  info.header.biWidth = width;
  info.header.biHeight = -height;
  info.header.biPlanes = 1;
  info.header.biBitCount = 1;
  info.header.biCompression = BI_RGB;
  // Each row is padded to 32 bits: 33 pixels take 64 bits, so 10 rows take 80 bytes.
  info.header.biSizeImage = static_cast<DWORD>(((width + 31) & ~31) * height / 8);
  // A clear bit shows as white and a set bit as black.
  info.colors[0] = RGBQUAD{255, 255, 255, 0};
  info.colors[1] = RGBQUAD{0, 0, 0, 0};
  HBITMAP bitmap =
      CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, r_bits, nullptr, 0);
  if (bitmap == nullptr) return false;
  *r_bitmap = bitmap;
  return true;
}
