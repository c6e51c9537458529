// The records behind GDI handles: bitmaps, regions, fonts and device contexts,
// and what a device context draws into.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdi/region_set.h"
#include "winapi/gdi.h"
#include "winapi/text.h"
#include "winapi/user.h"

enum class ZnGdiKind : uint8_t { kBitmap, kRegion, kFont, kBrush, kPen };

// A font's face and metrics (text/fonts.h), and a path of glyph outlines
// (text/paths.h).
struct ZnTextFont;
struct ZnTextPath;

struct ZnGdiObject {
  ZnGdiKind kind = ZnGdiKind::kBitmap;
  // Bitmaps: 1 or 32 bits per pixel, rows top to bottom, `stride` bytes
  // apart; the pixels are the bitmap's own.
  int width = 0;
  int height = 0;
  int bits_per_pixel = 32;
  size_t stride = 0;
  uint8_t* bits = nullptr;
  // The device context the bitmap is selected into, or null.
  HDC selected_into = nullptr;
  // The stock bitmap of a memory context is freed with the context, even
  // when another bitmap is selected at the time.
  bool stock = false;
  // Regions.
  ZnRegionSet region;
  // Fonts, and the device contexts they are selected into (a font in use is
  // not freed).
  ZnTextFont* font = nullptr;
  int font_uses = 0;
  // Brushes and pens: the colour, the pen's width, and whether it draws at
  // all (the null brush and pen do not); the contexts they are selected
  // into (one in use is not freed).
  COLORREF color = 0;
  int pen_width = 1;
  bool draws = true;
  int uses = 0;
};

// Pixels a device context draws into: 32-bit rows `stride` bytes apart.
struct ZnGdiTarget {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  size_t stride = 0;
};

struct ZnDeviceContext {
  // A memory context draws into its bitmap; a window context into the
  // window's pixels, from the window's origin.
  HBITMAP bitmap = nullptr;
  HBITMAP stock_bitmap = nullptr;
  HWND window = nullptr;
  // The clip in the context's coordinates; none draws everywhere.
  bool has_clip = false;
  ZnRegionSet clip;
  // For window contexts made by BeginPaint: the update area it may draw.
  int bk_mode = OPAQUE;
  COLORREF bk_color = RGB(255, 255, 255);
  COLORREF text_color = RGB(0, 0, 0);
  // The font text is measured and drawn in; none until one is selected.
  HFONT font = nullptr;
  int graphics_mode = GM_COMPATIBLE;
  XFORM world = {1, 0, 0, 1, 0, 0};
  UINT text_align = 0;
  // What shapes are filled and outlined with: the stock white brush and
  // black pen until others are selected (gdi/shapes.cpp).
  HGDIOBJ brush = nullptr;
  HGDIOBJ pen = nullptr;
  // The path that BeginPath opens and EndPath closes (text/paths.cpp), in
  // logical coordinates.
  ZnTextPath* path = nullptr;
};

ZnGdiObject* ZnGdiNewBitmap(int width, int height, int bits_per_pixel);
ZnGdiObject* ZnGdiNewRegion();
void ZnGdiFreeObject(ZnGdiObject* object);
// Frees a font's face (text/fonts.cpp).
void ZnTextFreeFont(ZnTextFont* font);
// The context lets go of its font, and of its brush and pen.
void ZnGdiReleaseFont(HDC dc);
void ZnGdiReleaseBrushAndPen(HDC dc);
// Selects a brush or a pen, answering the one held before (the stock one
// when none was selected).
HGDIOBJ ZnGdiSelectBrushOrPen(HDC dc, HGDIOBJ object);
// The stock brush or pen of GetStockObject, or null.
HGDIOBJ ZnGdiStockBrushOrPen(int which);
// Frees a context's path (text/paths.cpp).
void ZnTextFreePath(ZnTextPath* path);

// The pixels of the context: its 32-bit bitmap, or its window's. False for a
// 1-bit bitmap and for a window without pixels.
bool ZnGdiGetTarget(HDC dc, ZnGdiTarget* r_target);
// A window context: made by GetDC and BeginPaint (user.h), freed by
// ReleaseDC and EndPaint.
HDC ZnGdiNewWindowContext(HWND window);
void ZnGdiFreeWindowContext(HDC dc);
