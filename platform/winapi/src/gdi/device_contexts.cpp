// Memory and window device contexts, their clips and settings, and the
// capabilities of the display.
#include <cmath>
#include <new>

#include "gdi/gdi_objects.h"
#include "user/desktop_internal.h"

namespace {

// Makes and frees device contexts, holds their settings and finds the pixels they draw into. The
// window field decides the kind: set for a window context, null for a memory context, which draws
// into its selected bitmap. Selection is tracked on the objects too, a bitmap by the one context
// that holds it and a font by a count, and DeleteObject relies on both to refuse objects in use.
// Freeing a context therefore has to let go of what it holds first.
bool IsMemory(HDC dc) { return dc != nullptr && dc->window == nullptr; }

}  // namespace

HDC CreateCompatibleDC(HDC) {
  auto* dc = new (std::nothrow) ZnDeviceContext();
  if (dc == nullptr) return nullptr;
  // A new context gets a 1 by 1 bitmap, so there is one to draw into and to hand back at the first
  // SelectObject.
  dc->bitmap = ZnGdiNewBitmap(1, 1, 32);
  if (dc->bitmap == nullptr) {
    delete dc;
    return nullptr;
  }
  dc->bitmap->stock = true;
  dc->bitmap->selected_into = dc;
  // Kept apart from the selected bitmap, so that DeleteDC can still free it once another has taken
  // its place.
  dc->stock_bitmap = dc->bitmap;
  return dc;
}

bool DeleteDC(HDC dc) {
  if (!IsMemory(dc)) return false;
  // Runs before the stock bitmap is freed, since that may be the selected one. A bitmap of the
  // caller's is released here and not freed, and can then be deleted or selected elsewhere.
  if (dc->bitmap != nullptr) dc->bitmap->selected_into = nullptr;
  ZnGdiReleaseFont(dc);
  ZnGdiReleaseBrushAndPen(dc);
  ZnTextFreePath(dc->path);
  ZnGdiFreeObject(dc->stock_bitmap);
  delete dc;
  return true;
}

HDC ZnGdiNewWindowContext(HWND window) {
  auto* dc = new (std::nothrow) ZnDeviceContext();
  if (dc != nullptr) dc->window = window;
  return dc;
}

void ZnGdiFreeWindowContext(HDC dc) {
  if (dc != nullptr) {
    ZnGdiReleaseFont(dc);
    ZnGdiReleaseBrushAndPen(dc);
    ZnTextFreePath(dc->path);
  }
  delete dc;
}

// Setting the font to null makes a second call harmless: the count goes down once for each
// selection.
void ZnGdiReleaseFont(HDC dc) {
  if (dc->font != nullptr) dc->font->font_uses--;
  dc->font = nullptr;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (dc == nullptr || object == nullptr) return nullptr;
  // For a region the result is not a handle but the region kind from SelectClipRgn, carried in the
  // pointer.
  if (object->kind == ZnGdiKind::kRegion) return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(SelectClipRgn(dc, object)));
  if (object->kind == ZnGdiKind::kBrush || object->kind == ZnGdiKind::kPen) return ZnGdiSelectBrushOrPen(dc, object);
  if (object->kind == ZnGdiKind::kFont) {
    // The font it held (null for none); a font may be in many contexts.
    HFONT old = dc->font;
    // Counted up before the release, so selecting the font already held takes its count from 1 to
    // 2 and back to 1, not through 0.
    object->font_uses++;
    ZnGdiReleaseFont(dc);
    dc->font = object;
    return old;
  }
  // Bitmaps go into memory contexts, and into one at a time. Selecting the bitmap already held
  // changes nothing and returns it.
  if (!IsMemory(dc) || (object->selected_into != nullptr && object->selected_into != dc)) return nullptr;
  HBITMAP old = dc->bitmap;
  if (old == object) return old;
  old->selected_into = nullptr;
  object->selected_into = dc;
  dc->bitmap = object;
  return old;
}

int SelectClipRgn(HDC dc, HRGN region) {
  if (dc == nullptr) return ERROR;
  if (region == nullptr) {
    dc->has_clip = false;
    dc->clip.Clear();
    return SIMPLEREGION;
  }
  if (region->kind != ZnGdiKind::kRegion) return ERROR;
  dc->has_clip = true;
  dc->clip = region->region;
  return dc->clip.Kind();
}

int GetClipRgn(HDC dc, HRGN region) {
  if (dc == nullptr || region == nullptr || region->kind != ZnGdiKind::kRegion) return -1;
  // Without a clip the answer is 0 and the caller's region is left unchanged; 1 means it was
  // filled, -1 that an argument was unusable.
  if (!dc->has_clip) return 0;
  region->region = dc->clip;
  return 1;
}

int GetClipBox(HDC dc, RECT* r_rect) {
  ZnGdiTarget target;
  if (r_rect == nullptr || !ZnGdiGetTarget(dc, &target)) return ERROR;
  // The box starts from the whole target, so parts of the clip outside the bitmap or window do not
  // count.
  ZnRegionSet area(RECT{0, 0, target.width, target.height});
  if (dc->has_clip) area = ZnRegionSet::Combine(area, dc->clip, RGN_AND);
  *r_rect = area.Bounds();
  return area.Kind();
}

int SetBkMode(HDC dc, int mode) {
  if (dc == nullptr) return 0;
  int old = dc->bk_mode;
  dc->bk_mode = mode;
  return old;
}

int GetBkMode(HDC dc) { return dc == nullptr ? 0 : dc->bk_mode; }

COLORREF SetBkColor(HDC dc, COLORREF color) {
  if (dc == nullptr) return 0;
  COLORREF old = dc->bk_color;
  dc->bk_color = color;
  return old;
}

COLORREF GetBkColor(HDC dc) { return dc == nullptr ? 0 : dc->bk_color; }

COLORREF SetTextColor(HDC dc, COLORREF color) {
  if (dc == nullptr) return 0;
  COLORREF old = dc->text_color;
  dc->text_color = color;
  return old;
}

COLORREF GetTextColor(HDC dc) { return dc == nullptr ? 0 : dc->text_color; }

int SetGraphicsMode(HDC dc, int mode) {
  if (dc == nullptr || (mode != GM_COMPATIBLE && mode != GM_ADVANCED)) return 0;
  // Leaving the advanced mode needs the identity transform, as in GDI.
  const XFORM& w = dc->world;
  if (mode == GM_COMPATIBLE && (w.eM11 != 1 || w.eM12 != 0 || w.eM21 != 0 || w.eM22 != 1 || w.eDx != 0 || w.eDy != 0))
    return 0;
  int old = dc->graphics_mode;
  dc->graphics_mode = mode;
  return old;
}

int GetGraphicsMode(HDC dc) { return dc == nullptr ? 0 : dc->graphics_mode; }

bool SetWorldTransform(HDC dc, const XFORM* transform) {
  if (dc == nullptr || transform == nullptr || dc->graphics_mode != GM_ADVANCED) return false;
  // The products are taken in double: two floats of 1e-30 would multiply to 0 in float and make an
  // invertible matrix look singular.
  const double determinant = static_cast<double>(transform->eM11) * transform->eM22 -
                             static_cast<double>(transform->eM12) * transform->eM21;
  // The matrix must be invertible. A NaN passes the comparison with 0, since it differs from
  // everything, and is caught by isfinite.
  if (!(determinant != 0) || !std::isfinite(determinant) || !std::isfinite(transform->eDx) ||
      !std::isfinite(transform->eDy))
    return false;
  dc->world = *transform;
  return true;
}

bool GetWorldTransform(HDC dc, XFORM* r_transform) {
  if (dc == nullptr || r_transform == nullptr) return false;
  *r_transform = dc->world;
  return true;
}

int GetDeviceCaps(HDC, int index) {
  ZnDesktopBackend* backend = ZnDesktopBackendGet();
  if (backend == nullptr) return 0;
  UINT dpi = backend->Dpi();
  RECT screen = {0, 0, 0, 0};
  for (const ZnDesktopMonitor& monitor : backend->ListMonitors()) {
    // The first monitor listed serves until the primary one turns up and replaces it.
    if (monitor.primary || screen.right == 0) screen = monitor.rect;
  }
  int width = screen.right - screen.left;
  int height = screen.bottom - screen.top;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      return static_cast<int>(dpi);
    case HORZRES:
      return width;
    case VERTRES:
      return height;
    case HORZSIZE:
      // Millimetres from pixels at 25.4 mm to the inch, in whole numbers: 1920 pixels at 96 dpi
      // give 487680 / 960 = 508.
      return dpi == 0 ? 0 : static_cast<int>(width * 254 / (static_cast<int>(dpi) * 10));
    case VERTSIZE:
      return dpi == 0 ? 0 : static_cast<int>(height * 254 / (static_cast<int>(dpi) * 10));
    case BITSPIXEL:
      return 32;
    default:
      return 0;
  }
}

bool ZnGdiGetTarget(HDC dc, ZnGdiTarget* r_target) {
  if (dc == nullptr) return false;
  if (dc->window != nullptr) {
    // The window is looked up anew on each call, as it may be gone or have other pixels since the
    // context was made. The target borrows the pixels, so it should not be kept beyond the drawing
    // call.
    ZnDesktopWindow* window = ZnDesktopFind(dc->window);
    if (window == nullptr || window->pixels == nullptr) return false;
    *r_target = {window->pixels, window->pixel_width, window->pixel_height, window->stride};
    return true;
  }
  HBITMAP bitmap = dc->bitmap;
  if (bitmap == nullptr || bitmap->bits_per_pixel != 32) return false;
  *r_target = {reinterpret_cast<uint32_t*>(bitmap->bits), bitmap->width, bitmap->height, bitmap->stride};
  return true;
}
