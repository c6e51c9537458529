// Device-independent bitmaps of the shapes the window layer draws with: a
// 32-bit top-down section whose pixel is the packed pixel (alpha in the
// top byte, blue in the low byte) and a 1-bit mask section. And what the
// theme, printing and dragging need of GDI: drawings with their alpha,
// colour and mask bitmaps of pictures, arcs, and bitmaps as packed DIBs.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "graphics/image.h"
#include "winapi/gdi.h"

struct ZnImageBitmap;
class ZnObjectBase;

// False when the section cannot be made.
bool ZnWin32CreateDIBSection32(HDC dc, int32_t width, int32_t height, HBITMAP* r_bitmap, void** r_pixels);
// A 1-bit top-down section whose palette is 0 white and 1 black.
bool ZnWin32CreateMaskDIBSection(HDC dc, int32_t width, int32_t height, HBITMAP* r_bitmap, void** r_bits);

// Runs the drawing twice into w × h sections, over black and then over
// white, in a memory context kept for the process, and recovers its alpha
// from the two: a premultiplied bitmap (freed with ZnImageBitmapDestroy)
// whose transparency flags say what the alpha holds. False when anything
// cannot be made.
using ZnWin32RenderCallback = void (*)(HDC dc, void* context);
bool ZnWin32RenderWithAlpha(int32_t width, int32_t height, ZnWin32RenderCallback callback, void* context,
                            ZnImageBitmap** r_bitmap);

// GDI bitmaps to draw a picture on a printer: a 32-bit colour section with
// the bitmap's rows and, for a bitmap with transparency, a 1-bit mask of
// its pixels that are not fully transparent (else null). With partial
// alpha the colour pixels are composited over white. False (nothing made)
// on failure. The graphics image form reads the image's raster.
bool ZnWin32CreateBitmapsFromImageBitmap(HDC dc, const ZnImageBitmap* bitmap, HBITMAP* r_colour, HBITMAP* r_mask);
bool ZnWin32CreateBitmapsFromGImage(HDC dc, ZnGImageRef image, HBITMAP* r_colour, HBITMAP* r_mask);

// Metafiles from stack files and clipboards are never played: nothing is
// drawn and the answer is false.
bool ZnWin32PlayMetafile(HDC dc, HDC mask, const void* bytes, uint32_t count, int32_t x, int32_t y, int32_t width,
                         int32_t height);

// An arc or a pie slice of the ellipse in (left, top, right, bottom), the
// angles in degrees counter-clockwise from three o'clock, on the context
// and, when given, the mask context: nothing for equal angles, the whole
// ellipse when the start is a turn past the end; a pie includes its right
// and bottom edges.
void ZnWin32DrawArc(HDC dc, HDC mask, bool pie, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    int32_t start, int32_t end);

// A bitmap as a packed DIB: a header of 32 bits a pixel with the masks of
// the packed pixel (alpha in the top byte) and the Windows colour space,
// then the rows as the bitmap holds them (straight or premultiplied).
// Top-down with a BITMAPV4HEADER (108 bytes), as drag images are made; or
// bottom-up with a version 5 header (124 bytes), as the clipboards carry
// pictures, where a bitmap without transparency says opaque in every
// alpha byte. False when memory runs out or the bitmap is too large.
enum class ZnWin32DibForm { kTopDownV4, kBottomUpV5 };
bool ZnWin32PackDIB(const ZnImageBitmap* bitmap, ZnWin32DibForm form, ZnDataRef* r_data);

// The top-down version 4 form of the bitmap: premultiplied rows top to
// bottom.
bool ZnWin32BitmapToDIBData(const ZnImageBitmap* bitmap, ZnDataRef* r_data);
// The same of an image control's pixels at the size it shows, locked
// around the packing; false for an object that is no image or shows none.
bool ZnWin32ImageToDIBData(ZnObjectBase* image, ZnDataRef* r_data);

// A stack window's shape from its "windowshape" image: an 8-bit alpha mask
// (rows of the width raised to a multiple of 4) for an image with partial
// alpha, else the region of its pixels that are not fully transparent.
struct ZnWindowShape {
  uint32_t width;
  uint32_t height;
  bool is_region;
  uint32_t stride;
  uint8_t* mask;  // owned; null for a region
  HRGN region;    // owned until handed to the window
};
// The shape of the image's bitmap at the size it was locked at; null for
// an image without transparency or when memory runs out.
ZnWindowShape* ZnWin32CreateWindowShape(const ZnImageBitmap* bitmap);
void ZnWin32DestroyWindowShape(ZnWindowShape* shape);
