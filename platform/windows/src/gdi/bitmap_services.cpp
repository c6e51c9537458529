// GDI services around bitmaps: drawings rendered with their alpha, colour
// and mask bitmaps for printers, arcs and pie slices, and packed DIBs.
#include <cmath>
#include <cstring>

#include "engine/objects_hooks.h"
#include "foundation/foundation.h"
#include "images/bitmap.h"
#include "windows/gdi_utilities.h"
#include "windows/pixel_masks.h"
#include "winapi/text.h"

namespace {

// The signature of the Windows colour space in a BITMAPV4HEADER.
constexpr DWORD kWindowsColourSpace = 0x57696E20;

// The memory context drawings are rendered in, made once; a failure to
// make it is not tried again.
HDC RenderingContext() {
  // The statics are shared by every render: the context lives on after a call, and a failed
  // attempt leaves it null, so each later call returns null at once.
  static bool tried = false;
  static HDC context = nullptr;
  if (!tried) {
    tried = true;
    context = CreateCompatibleDC(nullptr);
  }
  return context;
}

// Stock objects belong to the system, so the brush is not deleted here.
void FillWith(HDC dc, int32_t width, int32_t height, int stock_brush) {
  const RECT all = {0, 0, width, height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(stock_brush)));
}

}  // namespace

// Finds the alpha that GDI drawing does not report by running the callback twice, over black and
// over white, and comparing the results. The callback therefore has to draw the same thing both
// times. It also has to put back the context state it changes, since the second run and later
// calls use the same context. On success the caller owns the new bitmap.
bool ZnWin32RenderWithAlpha(int32_t width, int32_t height, ZnWin32RenderCallback callback, void* context,
                            ZnImageBitmap** r_bitmap) {
  HDC dc = RenderingContext();
  if (dc == nullptr || width <= 0 || height <= 0 || callback == nullptr) return false;
  HBITMAP over_black = nullptr, over_white = nullptr;
  void* black_pixels = nullptr;
  void* white_pixels = nullptr;
  ZnImageBitmap* bitmap = nullptr;
  // The image bitmap is made last, so a failure at any step leaves at most the two sections to
  // delete, and r_bitmap stays untouched.
  if (!ZnWin32CreateDIBSection32(dc, width, height, &over_black, &black_pixels) ||
      !ZnWin32CreateDIBSection32(dc, width, height, &over_white, &white_pixels) ||
      !ZnImageBitmapCreate(static_cast<uint32_t>(width), static_cast<uint32_t>(height), &bitmap)) {
    if (over_black != nullptr) DeleteObject(over_black);
    if (over_white != nullptr) DeleteObject(over_white);
    return false;
  }
  // The context's earlier bitmap is kept to be selected again at the end, because a bitmap cannot
  // be deleted properly while a context still holds it.
  HGDIOBJ held = SelectObject(dc, over_black);
  FillWith(dc, width, height, BLACK_BRUSH);
  callback(dc, context);
  SelectObject(dc, over_white);
  FillWith(dc, width, height, WHITE_BRUSH);
  callback(dc, context);
  // GDI may still hold drawing calls in a batch; they must be carried out before the pixels are
  // read straight from memory.
  GdiFlush();
  const auto* k = static_cast<const uint32_t*>(black_pixels);
  const auto* l = static_cast<const uint32_t*>(white_pixels);
  bool transparency = false, partial = false;
  for (int32_t y = 0; y < height; y++) {
    uint32_t* row = ZnImageBitmapRow(bitmap, static_cast<uint32_t>(y));
    for (int32_t x = 0; x < width; x++) {
      const uint32_t black = k[size_t(y) * width + x], white = l[size_t(y) * width + x];
      // 255 less how much lighter the white run came out: a pixel drawn
      // the same over both is opaque, one left alone is clear.
      const uint32_t alpha = ((black >> 16 & 0xFF) - (white >> 16 & 0xFF) - 1) & 0xFF;
      // The red channel alone gives the alpha: 64 over black and 191 over white make 64 - 191 - 1
      // = -128, which is 128 in the low byte. The colour comes from the black run, where black
      // adds nothing, so it is already premultiplied.
      row[x] = alpha << 24 | (black & 0x00FFFFFF);
      if (alpha < 255) transparency = true;
      if (alpha > 0 && alpha < 255) partial = true;
    }
  }
  // The two flags differ: a pixel of alpha 0 sets only has_transparency, while has_alpha needs a
  // value from 1 to 254.
  bitmap->has_transparency = transparency;
  bitmap->has_alpha = partial;
  SelectObject(dc, held);
  DeleteObject(over_black);
  DeleteObject(over_white);
  *r_bitmap = bitmap;
  return true;
}

// Gives a colour bitmap and, only when the source has transparency, a one-bit mask; otherwise
// r_mask receives null. Both belong to the caller. The outputs are written at the very end, so a
// failure leaves them as they were.
bool ZnWin32CreateBitmapsFromImageBitmap(HDC dc, const ZnImageBitmap* bitmap, HBITMAP* r_colour, HBITMAP* r_mask) {
  if (bitmap == nullptr || bitmap->pixels == nullptr) return false;
  const auto width = static_cast<int32_t>(bitmap->width), height = static_cast<int32_t>(bitmap->height);
  HBITMAP colour = nullptr, mask = nullptr;
  void* colour_pixels = nullptr;
  if (!ZnWin32CreateDIBSection32(dc, width, height, &colour, &colour_pixels)) return false;
  for (int32_t y = 0; y < height; y++) {
    // Rows are copied one at a time because the source steps by its own stride, while the
    // section's rows are exactly width * 4 bytes apart.
    std::memcpy(static_cast<uint32_t*>(colour_pixels) + size_t(y) * width,
                reinterpret_cast<const uint8_t*>(bitmap->pixels) + size_t(bitmap->stride) * y, size_t(width) * 4);
  }
  // The mask has to be taken before the next step, which turns the alpha of every pixel to 255 and
  // would make the whole mask visible.
  if (bitmap->has_transparency) {
    void* bits = nullptr;
    if (!ZnWin32CreateMaskDIBSection(dc, width, height, &mask, &bits)) {
      DeleteObject(colour);
      return false;
    }
    // Whole bytes, rounded up to four as DIB rows require: a width of 33 needs 5 bytes and gets 8.
    const uint32_t mask_stride = ((static_cast<uint32_t>(width) + 7) / 8 + 3) & ~3u;
    // With a threshold of 0, a pixel of even the faintest alpha counts as visible in the mask.
    ZnBitmaskFromAlpha(static_cast<const uint32_t*>(colour_pixels), static_cast<uint32_t>(width) * 4,
                       static_cast<uint8_t*>(bits), mask_stride, static_cast<uint32_t>(width),
                       static_cast<uint32_t>(height), 0);
  }
  // Flattens the picture onto white for targets that take no alpha. The single subtraction serves
  // all three channels because a premultiplied channel is never above its alpha, so each one
  // borrows from the next: alpha 128 with channels of 64 gives 64 + 127 = 191 in each.
  if (bitmap->has_alpha) {
    auto* pixels = static_cast<uint32_t*>(colour_pixels);
    for (size_t i = 0; i < size_t(width) * height; i++) {
      const uint32_t alpha = pixels[i] >> 24;
      if (alpha == 0) {
        pixels[i] = 0xFFFFFFFF;
      } else if (alpha < 255) {
        // Each channel c + 255 - alpha: the premultiplied pixel over white.
        pixels[i] = ((pixels[i] - alpha * 0x010101 - 1) & 0x00FFFFFF) | 0xFF000000;
      }
    }
  }
  *r_colour = colour;
  *r_mask = mask;
  return true;
}

bool ZnWin32CreateBitmapsFromGImage(HDC dc, ZnGImageRef image, HBITMAP* r_colour, HBITMAP* r_mask) {
  ZnGRaster raster = {};
  if (image == nullptr || !ZnGImageGetRaster(image, &raster) || raster.pixels == nullptr) return false;
  // The view only borrows the raster's pixels, so there is nothing to free afterwards. Its two
  // flags start from the raster's format, before the check below looks at the view.
  ZnImageBitmap view = {raster.width, raster.height, raster.stride, static_cast<uint32_t*>(raster.pixels),
                        raster.format != 0, raster.format != 0};
  ZnImageBitmapCheckTransparency(&view);
  return ZnWin32CreateBitmapsFromImageBitmap(dc, &view, r_colour, r_mask);
}

bool ZnWin32PlayMetafile(HDC, HDC, const void*, uint32_t, int32_t, int32_t, int32_t, int32_t) { return false; }

// Angles are in degrees and run counterclockwise from the right-hand side, since the sine is
// subtracted from a y that grows downwards. Equal angles draw nothing.
void ZnWin32DrawArc(HDC dc, HDC mask, bool pie, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    int32_t start, int32_t end) {
  if (start == end) return;
  // A full turn, such as 450 to 90, is drawn as an ellipse, since both of its ends lie in the same
  // direction.
  if (start == end + 360) {
    Ellipse(dc, left, top, right, bottom);
    if (mask != nullptr) Ellipse(mask, left, top, right, bottom);
    return;
  }
  if (pie) {
    right += 1;
    bottom += 1;
  }
  // Measured after a pie's box has grown, so the centre and the end points follow the larger box.
  const int32_t w = right - left, h = bottom - top;
  const int32_t cx = (left + right) / 2, cy = (top + bottom) / 2;
  constexpr double kRadians = 3.14159265358979323846 / 180;
  // GDI takes only the direction from the centre to these points, so they may lie outside the
  // ellipse. In a box of 200 by 100 at the origin, 0 degrees gives (300, 50) and 90 degrees gives
  // (100, -50).
  const int32_t start_x = cx + static_cast<int32_t>(std::trunc(std::cos(start * kRadians) * w));
  const int32_t start_y = cy - static_cast<int32_t>(std::trunc(std::sin(start * kRadians) * h));
  // The end is kept as an offset so that it can be tested for zero: in a box of 1 by 1, 45 degrees
  // truncates to 0 both ways.
  int32_t end_dx = static_cast<int32_t>(std::trunc(std::cos(end * kRadians) * w));
  int32_t end_dy = -static_cast<int32_t>(std::trunc(std::sin(end * kRadians) * h));
  // An end on the centre would give the arc no direction.
  if (end_dx == 0 && end_dy == 0) end_dy = 1;
  for (HDC target : {dc, mask}) {
    if (target == nullptr) continue;
    if (pie) {
      Pie(target, left, top, right, bottom, start_x, start_y, cx + end_dx, cy + end_dy);
    } else {
      Arc(target, left, top, right, bottom, start_x, start_y, cx + end_dx, cy + end_dy);
    }
  }
}

// Lays out one block of header and 32-bit rows without padding, either top-down with the version 4
// header or bottom-up with the version 5 one.
bool ZnWin32PackDIB(const ZnImageBitmap* bitmap, ZnWin32DibForm form, ZnDataRef* r_data) {
  if (bitmap == nullptr || bitmap->pixels == nullptr) return false;
  const bool v5 = form == ZnWin32DibForm::kBottomUpV5;
  // The version 5 header (124 bytes) is the version 4 one with four words
  // more; the words past the colour space stay 0 in both.
  const size_t header_size = v5 ? 124 : sizeof(BITMAPV4HEADER);
  BITMAPV4HEADER header = {};
  header.bV4Size = static_cast<DWORD>(header_size);
  header.bV4Width = static_cast<LONG>(bitmap->width);
  // A negative height tells readers that the first row stored is the top one; it has to agree with
  // the row order chosen in the copy loop.
  header.bV4Height = v5 ? static_cast<LONG>(bitmap->height) : -static_cast<LONG>(bitmap->height);
  header.bV4Planes = 1;
  header.bV4BitCount = 32;
  header.bV4V4Compression = BI_RGB;
  header.bV4RedMask = 0x00FF0000;
  header.bV4GreenMask = 0x0000FF00;
  header.bV4BlueMask = 0x000000FF;
  header.bV4AlphaMask = 0xFF000000;
  header.bV4CSType = kWindowsColourSpace;
  // Counted in 64 bits so that the limit below sees the real size: 40000 by 30000 pixels take
  // 4,800,000,000 bytes, which 32 bits would cut to 505,032,704.
  const uint64_t row = uint64_t(bitmap->width) * 4;
  const uint64_t total = header_size + row * bitmap->height;
  // Sizes past the largest data value (or that a 32-bit reader's signed
  // sizes cannot hold) fail.
  if (bitmap->width > 0x7FFFFFFF || bitmap->height > 0x7FFFFFFF || total > 0x7FFFFFFF) return false;
  void* block = nullptr;
  if (!ZnMemoryAllocate(static_cast<size_t>(total), &block)) return false;
  auto* bytes = static_cast<uint8_t*>(block);
  // Clears the 16 bytes that the version 5 header has beyond the 108 copied next. The pixel part
  // needs no clearing, as the rows fill it completely.
  std::memset(bytes, 0, header_size);
  std::memcpy(bytes, &header, sizeof header);
  // A bitmap with no transparency at all may hold anything in its alpha
  // byte: the copy says opaque.
  const bool make_opaque = v5 && !bitmap->has_transparency && !bitmap->has_alpha;
  for (uint32_t y = 0; y < bitmap->height; y++) {
    const auto* source = reinterpret_cast<const uint8_t*>(bitmap->pixels) + size_t(bitmap->stride) * y;
    // Bottom-up turns the order round: of 3 rows, source row 0 lands in row 2.
    uint8_t* target = bytes + header_size + size_t(row) * (v5 ? bitmap->height - 1 - y : y);
    std::memcpy(target, source, static_cast<size_t>(row));
    if (make_opaque) {
      for (uint32_t x = 0; x < bitmap->width; x++) target[size_t(x) * 4 + 3] = 0xFF;
    }
  }
  // On success the data value takes over the block; on failure it is still held here and has to be
  // freed.
  if (!ZnDataCreateWithBytesAndRelease(block, static_cast<uint32_t>(total), r_data)) {
    ZnMemoryDeallocate(block);
    return false;
  }
  return true;
}

bool ZnWin32BitmapToDIBData(const ZnImageBitmap* bitmap, ZnDataRef* r_data) {
  return ZnWin32PackDIB(bitmap, ZnWin32DibForm::kTopDownV4, r_data);
}

// The bitmap may be read only between lock and unlock, so the packing result is kept until the
// image is unlocked, whether it succeeded or not.
bool ZnWin32ImageToDIBData(ZnObjectBase* image, ZnDataRef* r_data) {
  ZnImageBitmap* bitmap = nullptr;
  if (!ZnEngineObjectsLockImageBitmap(image, &bitmap)) return false;
  const bool packed = ZnWin32PackDIB(bitmap, ZnWin32DibForm::kTopDownV4, r_data);
  ZnEngineObjectsUnlockImageBitmap(image);
  return packed;
}
