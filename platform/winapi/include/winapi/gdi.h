// Device contexts, bitmaps, regions and blits in the manner of GDI, over
// pixel buffers of our own.
//
// A bitmap is a block of 32-bit pixels (the packed pixel: alpha in bits
// 24-31, red 16-23, green 8-15, blue 0-7), rows top to bottom, or a 1-bit
// mask (most significant bit first, rows rounded up to 32 bits). A memory
// device context draws into the bitmap selected into it; a window's device
// context draws into the window's pixels, which the desktop backend shows
// (see user.h). Only what the window layer draws with is here: blits with
// the sixteen raster operations of a source and a destination, clip
// regions, and the settings that other code reads back.
//
// Calls run on the thread that made the windows; a failed call answers
// false, null or the documented error value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "winapi/kernel.h"

using BYTE = uint8_t;
using WORD = uint16_t;
using LONG = int32_t;
using UINT = uint32_t;
using COLORREF = uint32_t;

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct POINT {
  LONG x;
  LONG y;
};

// A GDI object: a bitmap, a region, a brush or a pen (or a font, text.h).
struct ZnGdiObject;
using HGDIOBJ = ZnGdiObject*;
using HBITMAP = ZnGdiObject*;
using HRGN = ZnGdiObject*;
using HBRUSH = ZnGdiObject*;
using HPEN = ZnGdiObject*;

struct ZnDeviceContext;
using HDC = ZnDeviceContext*;

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
  return static_cast<COLORREF>(red) | static_cast<COLORREF>(green) << 8 | static_cast<COLORREF>(blue) << 16;
}

// ---- Regions ----------------------------------------------------------------------

// Region kinds, as the region calls answer them.
enum : int {
  ERROR = 0,
  NULLREGION = 1,
  SIMPLEREGION = 2,
  COMPLEXREGION = 3,
};

// CombineRgn modes.
enum : int {
  RGN_AND = 1,
  RGN_OR = 2,
  RGN_XOR = 3,
  RGN_DIFF = 4,
  RGN_COPY = 5,
};

// A rectangle from left, top to right, bottom (exclusive); an empty
// rectangle gives an empty region.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
bool SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// destination = a OP b (b is not read for RGN_COPY); the destination may be
// either operand. The kind of the result.
int CombineRgn(HRGN destination, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
// The bounding rectangle (all zero for an empty region) and the kind.
int GetRgnBox(HRGN region, RECT* r_rect);
bool PtInRegion(HRGN region, int x, int y);
bool RectInRegion(HRGN region, const RECT* rect);
bool EqualRgn(HRGN a, HRGN b);

struct RGNDATAHEADER {
  DWORD dwSize;    // 32
  DWORD iType;     // RDH_RECTANGLES
  DWORD nCount;    // rectangles that follow
  DWORD nRgnSize;  // their bytes
  RECT rcBound;
};
constexpr DWORD RDH_RECTANGLES = 1;

struct RGNDATA {
  RGNDATAHEADER rdh;
  // nCount rectangles follow the header.
  char Buffer[1];
};

// The region as a header and its rectangles, top to bottom and left to
// right in bands. With a size of 0 (or too small) only the size needed is
// answered; else the bytes written. 0 on failure.
DWORD GetRegionData(HRGN region, DWORD size, RGNDATA* r_data);
// A region of the union of the data's rectangles (no transform: it must be
// null). Null when the data are malformed or memory runs out.
HRGN ExtCreateRegion(const void* transform, DWORD size, const RGNDATA* data);

// ---- Bitmaps --------------------------------------------------------------------------

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  // Negative: rows top to bottom (the only order made here).
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct CIEXYZ {
  LONG ciexyzX;
  LONG ciexyzY;
  LONG ciexyzZ;
};
struct CIEXYZTRIPLE {
  CIEXYZ ciexyzRed;
  CIEXYZ ciexyzGreen;
  CIEXYZ ciexyzBlue;
};

struct BITMAPV4HEADER {
  DWORD bV4Size;
  LONG bV4Width;
  LONG bV4Height;
  WORD bV4Planes;
  WORD bV4BitCount;
  DWORD bV4V4Compression;
  DWORD bV4SizeImage;
  LONG bV4XPelsPerMeter;
  LONG bV4YPelsPerMeter;
  DWORD bV4ClrUsed;
  DWORD bV4ClrImportant;
  DWORD bV4RedMask;
  DWORD bV4GreenMask;
  DWORD bV4BlueMask;
  DWORD bV4AlphaMask;
  DWORD bV4CSType;
  CIEXYZTRIPLE bV4Endpoints;
  DWORD bV4GammaRed;
  DWORD bV4GammaGreen;
  DWORD bV4GammaBlue;
};

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;

// A bitmap whose pixels the caller reaches through *r_bits: 32 bits per
// pixel (BI_RGB, or BI_BITFIELDS with the masks of the packed pixel) or 1
// bit per pixel (the palette's two entries kept), rows top to bottom (a
// negative height). The header may be a BITMAPINFOHEADER or a
// BITMAPV4HEADER (by its size). The pixels start zeroed. The device
// context, the section and the offset are not used (there is no shared
// memory to map). Null for any other format.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** r_bits, HANDLE section, DWORD offset);
// A 1-bit or 32-bit bitmap (one plane) with a copy of the bits when given
// (rows of 1-bit bitmaps rounded up to 16 bits, as GDI has them), else zeros.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;
};
// The bitmap's description; the bytes written (0 for an object that is no
// bitmap or a size too small).
int GetObjectA(HGDIOBJ object, int size, void* r_description);

// Frees a bitmap or a region. A bitmap selected into a device context is
// not freed (false).
bool DeleteObject(HGDIOBJ object);

// ---- Device contexts ---------------------------------------------------------------

// A memory device context holding a 1 by 1 bitmap of its own, whatever the
// reference context.
HDC CreateCompatibleDC(HDC reference);
bool DeleteDC(HDC dc);
// Selects a bitmap into a memory context (answering the one it held) or a
// region as its clip (answering SIMPLEREGION and the like, cast). Null on
// failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// The clip becomes a copy of the region (in the context's coordinates);
// null removes the clip. The kind of the clip.
int SelectClipRgn(HDC dc, HRGN region);
// 1 and a copy of the clip in the region, 0 without a clip, -1 on failure.
int GetClipRgn(HDC dc, HRGN region);
// The bounds of what the context may draw on: the clip's bounds within the
// target. The kind.
int GetClipBox(HDC dc, RECT* r_rect);

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);

// Coordinate spaces: in the advanced mode a world transform maps the
// context's logical coordinates to its device pixels (text is drawn and
// outlined through it); the compatible mode knows no transform.
constexpr int GM_COMPATIBLE = 1;
constexpr int GM_ADVANCED = 2;
int SetGraphicsMode(HDC dc, int mode);
int GetGraphicsMode(HDC dc);

// x' = x * eM11 + y * eM21 + eDx, y' = x * eM12 + y * eM22 + eDy.
struct XFORM {
  float eM11;
  float eM12;
  float eM21;
  float eM22;
  float eDx;
  float eDy;
};
// False in the compatible mode and for a transform that cannot be inverted.
bool SetWorldTransform(HDC dc, const XFORM* transform);
bool GetWorldTransform(HDC dc, XFORM* r_transform);

// Device capabilities: the display's (memory contexts are the screen's
// too).
enum : int {
  HORZSIZE = 4,     // millimetres
  VERTSIZE = 6,
  HORZRES = 8,      // device pixels
  VERTRES = 10,
  BITSPIXEL = 12,
  LOGPIXELSX = 88,  // dots per inch
  LOGPIXELSY = 90,
};
int GetDeviceCaps(HDC dc, int index);

// ---- Blits ------------------------------------------------------------------------------

// The raster operations of a source S and a destination D: each is the
// truth table of the operation in its third byte (bit (S << 1 | D) for
// the pattern 0, the GDI ternary code).
enum : DWORD {
  BLACKNESS = 0x00000042,    // 0
  NOTSRCERASE = 0x001100A6,  // ~(S | D)
  DSna = 0x00220326,         // D & ~S
  NOTSRCCOPY = 0x00330008,   // ~S
  SRCERASE = 0x00440328,     // S & ~D
  DSTINVERT = 0x00550009,    // ~D
  SRCINVERT = 0x00660046,    // S ^ D
  DSan = 0x007700E6,         // ~(D & S)
  SRCAND = 0x008800C6,       // S & D
  DSxn = 0x00990066,         // ~(S ^ D)
  D_ROP = 0x00AA0029,        // D (the operation that leaves D)
  MERGEPAINT = 0x00BB0226,   // ~S | D
  SRCCOPY = 0x00CC0020,      // S
  SDno = 0x00DD0228,         // S | ~D
  SRCPAINT = 0x00EE0086,     // S | D
  WHITENESS = 0x00FF0062,    // 1
};

// Combines the source rectangle into the destination rectangle, bit by
// bit over all 32 bits of each pixel, within the destination's clip and
// target and the source's target. A window destination shows the result.
// A source may be null for an operation that does not read it.
bool BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD operation);

// Every drawing so far is shown (drawing into windows shows at once; this
// flushes the connection to the display).
bool GdiFlush();

// ---- Brushes, pens and shapes -------------------------------------------------------

// Brushes fill and pens outline what the shape calls draw; a context
// starts with the white brush and the black pen (GetStockObject, text.h,
// gives these too). Shapes are drawn in device pixels (the world
// transform does not apply to them), within the clip, the pixels taking
// the colour with alpha 0.
enum : int {
  WHITE_BRUSH = 0,
  BLACK_BRUSH = 4,
  NULL_BRUSH = 5,
  WHITE_PEN = 6,
  BLACK_PEN = 7,
  NULL_PEN = 8,
};
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;
HBRUSH CreateSolidBrush(COLORREF color);
// Solid or null pens; a width below 1 is 1.
HPEN CreatePen(int style, int width, COLORREF color);
// The pixels of the rectangle (right and bottom excluded) in the brush.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// The ellipse that fits the rectangle (right and bottom excluded): its
// inside in the brush, its edge the pen's width wide in the pen.
bool Ellipse(HDC dc, int left, int top, int right, int bottom);
// The part of the ellipse's edge counter-clockwise from the ray through
// the start point to the ray through the end point (the whole edge when
// the rays coincide), in the pen; Pie also fills the slice between the
// rays in the brush and outlines its two radii.
bool Arc(HDC dc, int left, int top, int right, int bottom, int start_x, int start_y, int end_x, int end_y);
bool Pie(HDC dc, int left, int top, int right, int bottom, int start_x, int start_y, int end_x, int end_y);

// ---- Beyond GDI -------------------------------------------------------------------------

// The pixel operation of a raster operation on one pair of 32-bit values.
uint32_t ZnGdiApplyRasterOperation(DWORD operation, uint32_t source, uint32_t destination);
