// Bitmaps and regions behind GDI handles.
#include <cstdlib>
#include <cstring>
#include <new>

#include "gdi/gdi_objects.h"

namespace {

// Creates, combines, describes and frees the records behind GDI handles. Bitmaps and regions share
// one record type, so each call checks the kind before it touches the matching fields. The two
// ZnGdiNew functions allocate, and ZnGdiFreeObject frees whatever it is given; DeleteObject is the
// guarded way to it and refuses objects still in use. Region calls pass the geometry on to
// ZnRegionSet and mostly answer with the resulting kind, or ERROR.
bool IsRegion(HRGN region) { return region != nullptr && region->kind == ZnGdiKind::kRegion; }

// A 1-bit row rounded up to 32 bits, as DIB sections have them.
size_t MaskStride(int width) { return ((static_cast<size_t>(width) + 31) / 32) * 4; }

}  // namespace

ZnGdiObject* ZnGdiNewBitmap(int width, int height, int bits_per_pixel) {
  if (width <= 0 || height <= 0 || (bits_per_pixel != 1 && bits_per_pixel != 32)) return nullptr;
  // With this limit a 32-bit row takes at most 262140 bytes, so the stride also fits the LONG that
  // GetObjectA reports.
  if (width > 65535 || height > 65535) return nullptr;
  auto* bitmap = new (std::nothrow) ZnGdiObject();
  if (bitmap == nullptr) return nullptr;
  bitmap->kind = ZnGdiKind::kBitmap;
  bitmap->width = width;
  bitmap->height = height;
  bitmap->bits_per_pixel = bits_per_pixel;
  bitmap->stride = bits_per_pixel == 32 ? static_cast<size_t>(width) * 4 : MaskStride(width);
  // calloc makes every pixel start as zero, which CreateBitmap also relies on for padding. The
  // memory must go back through std::free, as in ZnGdiFreeObject.
  bitmap->bits = static_cast<uint8_t*>(std::calloc(bitmap->stride, static_cast<size_t>(height)));
  if (bitmap->bits == nullptr) {
    delete bitmap;
    return nullptr;
  }
  return bitmap;
}

ZnGdiObject* ZnGdiNewRegion() {
  auto* region = new (std::nothrow) ZnGdiObject();
  if (region != nullptr) region->kind = ZnGdiKind::kRegion;
  return region;
}

// Takes every kind: fields that a kind does not use are still null, so ZnTextFreeFont is called
// with null for all but fonts. It does not check whether the object is selected anywhere; that is
// left to the caller.
void ZnGdiFreeObject(ZnGdiObject* object) {
  if (object == nullptr) return;
  std::free(object->bits);
  ZnTextFreeFont(object->font);
  delete object;
}

// ---- Regions ----------------------------------------------------------------------

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  HRGN region = ZnGdiNewRegion();
  if (region != nullptr) region->region.SetRect({left, top, right, bottom});
  return region;
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect == nullptr ? nullptr : CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

bool SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  if (!IsRegion(region)) return false;
  region->region.SetRect({left, top, right, bottom});
  return true;
}

int CombineRgn(HRGN destination, HRGN a, HRGN b, int mode) {
  // RGN_COPY ignores b, which may then be null.
  if (!IsRegion(destination) || !IsRegion(a) || (mode != RGN_COPY && !IsRegion(b))) return ERROR;
  if (mode < RGN_AND || mode > RGN_COPY) return ERROR;
  try {
    // The combined region is complete before it is assigned, so destination may also be a or b.
    destination->region = mode == RGN_COPY ? a->region : ZnRegionSet::Combine(a->region, b->region, mode);
  } catch (const std::bad_alloc&) {
    return ERROR;
  }
  return destination->region.Kind();
}

int OffsetRgn(HRGN region, int dx, int dy) {
  if (!IsRegion(region)) return ERROR;
  region->region.Offset(dx, dy);
  return region->region.Kind();
}

int GetRgnBox(HRGN region, RECT* r_rect) {
  if (!IsRegion(region) || r_rect == nullptr) return ERROR;
  *r_rect = region->region.Bounds();
  return region->region.Kind();
}

bool PtInRegion(HRGN region, int x, int y) { return IsRegion(region) && region->region.Contains(x, y); }

bool RectInRegion(HRGN region, const RECT* rect) {
  return IsRegion(region) && rect != nullptr && region->region.Intersects(*rect);
}

bool EqualRgn(HRGN a, HRGN b) { return IsRegion(a) && IsRegion(b) && a->region == b->region; }

DWORD GetRegionData(HRGN region, DWORD size, RGNDATA* r_data) {
  if (!IsRegion(region)) return 0;
  const std::vector<RECT>& rects = region->region.Rects();
  DWORD rect_bytes = static_cast<DWORD>(rects.size() * sizeof(RECT));
  DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER)) + rect_bytes;
  // Asking with a null buffer gives the size to allocate. A buffer that is too small gets the same
  // answer and is not written to, so callers must compare the result with their size.
  if (r_data == nullptr || size < needed) return needed;
  r_data->rdh.dwSize = sizeof(RGNDATAHEADER);
  r_data->rdh.iType = RDH_RECTANGLES;
  r_data->rdh.nCount = static_cast<DWORD>(rects.size());
  r_data->rdh.nRgnSize = rect_bytes;
  r_data->rdh.rcBound = region->region.Bounds();
  if (!rects.empty()) std::memcpy(r_data->Buffer, rects.data(), rect_bytes);
  return needed;
}

HRGN ExtCreateRegion(const void* transform, DWORD size, const RGNDATA* data) {
  // Transforms are not supported. The size is checked before the header is read, as the header has
  // to lie within the caller's data.
  if (transform != nullptr || data == nullptr || size < sizeof(RGNDATAHEADER)) return nullptr;
  const RGNDATAHEADER& header = data->rdh;
  if (header.dwSize != sizeof(RGNDATAHEADER) || header.iType != RDH_RECTANGLES) return nullptr;
  // Dividing avoids the overflow that nCount * sizeof(RECT) could have. With a 32-byte header and
  // 16-byte rectangles, a size of 80 allows (80 - 32) / 16 = 3 of them.
  if (header.nCount > (size - sizeof(RGNDATAHEADER)) / sizeof(RECT)) return nullptr;
  HRGN region = ZnGdiNewRegion();
  if (region == nullptr) return nullptr;
  std::vector<RECT> rects(header.nCount);
  if (header.nCount > 0) std::memcpy(rects.data(), data->Buffer, header.nCount * sizeof(RECT));
  try {
    region->region.SetRects(rects.data(), rects.size());
  } catch (const std::bad_alloc&) {
    ZnGdiFreeObject(region);
    return nullptr;
  }
  return region;
}

// ---- Bitmaps ----------------------------------------------------------------------

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** r_bits, HANDLE, DWORD) {
  if (info == nullptr) return nullptr;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  // A negative height means rows from top to bottom, the one order these bitmaps are stored in, so
  // bottom-up sections are refused.
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biHeight >= 0) return nullptr;
  if (header.biBitCount == 32) {
    if (header.biCompression == BI_BITFIELDS) {
      // The masks follow the header (in a V4 header they are its fields).
      const auto* v4 = reinterpret_cast<const BITMAPV4HEADER*>(&header);
      DWORD red = header.biSize >= sizeof(BITMAPV4HEADER) ? v4->bV4RedMask
                                                          : reinterpret_cast<const DWORD*>(&header + 1)[0];
      DWORD green = header.biSize >= sizeof(BITMAPV4HEADER) ? v4->bV4GreenMask
                                                            : reinterpret_cast<const DWORD*>(&header + 1)[1];
      DWORD blue = header.biSize >= sizeof(BITMAPV4HEADER) ? v4->bV4BlueMask
                                                           : reinterpret_cast<const DWORD*>(&header + 1)[2];
      // Only the layout with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7 is taken,
      // as pixels are used without conversion.
      if (red != 0x00FF0000 || green != 0x0000FF00 || blue != 0x000000FF) return nullptr;
    } else if (header.biCompression != BI_RGB) {
      return nullptr;
    }
  } else if (header.biBitCount != 1 || header.biCompression != BI_RGB) {
    return nullptr;
  }
  // This value has no positive counterpart in 32 bits, so it must be turned away before the height
  // is negated. Other unusable sizes are refused by ZnGdiNewBitmap.
  if (header.biHeight == INT32_MIN) return nullptr;
  HBITMAP bitmap = ZnGdiNewBitmap(header.biWidth, -header.biHeight, header.biBitCount);
  if (bitmap == nullptr) return nullptr;
  // The caller gets the bitmap's own pixels, not a copy: writes show up directly, and the pointer
  // ends with the bitmap.
  if (r_bits != nullptr) *r_bits = bitmap->bits;
  return bitmap;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
  if (planes != 1) return nullptr;
  HBITMAP bitmap = ZnGdiNewBitmap(width, height, static_cast<int>(bits_per_pixel));
  // Without initial bits the bitmap is returned as allocated, all zero.
  if (bitmap == nullptr || bits == nullptr) return bitmap;
  // The caller's rows: 32-bit rows as they are, 1-bit rows rounded to 16 bits.
  size_t source_stride = bits_per_pixel == 32 ? bitmap->stride : ((static_cast<size_t>(width) + 15) / 16) * 2;
  // Rows are copied one by one because the strides can differ. A 1-bit row of width 10 takes 2
  // bytes from the caller but 4 in the bitmap, and the last 2 stay zero.
  for (int y = 0; y < height; ++y)
    std::memcpy(bitmap->bits + static_cast<size_t>(y) * bitmap->stride,
                static_cast<const uint8_t*>(bits) + static_cast<size_t>(y) * source_stride, source_stride);
  return bitmap;
}

int GetObjectA(HGDIOBJ object, int size, void* r_description) {
  if (object == nullptr || object->kind != ZnGdiKind::kBitmap || r_description == nullptr ||
      size < static_cast<int>(sizeof(BITMAP)))
    return 0;
  auto* description = static_cast<BITMAP*>(r_description);
  description->bmType = 0;
  description->bmWidth = object->width;
  description->bmHeight = object->height;
  description->bmWidthBytes = static_cast<LONG>(object->stride);
  description->bmPlanes = 1;
  description->bmBitsPixel = static_cast<WORD>(object->bits_per_pixel);
  // Points at the live pixels, which remain the bitmap's.
  description->bmBits = object->bits;
  return sizeof(BITMAP);
}

bool DeleteObject(HGDIOBJ object) {
  // A selected bitmap, a stock bitmap, and a font, brush or pen that some context still holds are
  // refused, since the context would be left with a dangling pointer. The caller can try again
  // after selecting something else.
  if (object == nullptr || object->selected_into != nullptr || object->stock || object->font_uses > 0 || object->uses > 0)
    return false;
  ZnGdiFreeObject(object);
  return true;
}
