// Update areas, painting, window device contexts and scrolling.
#include <algorithm>
#include <cstring>

#include "gdi/gdi_objects.h"
#include "user/desktop_state.h"

namespace {

// The client area is the window's whole rect moved to the origin; no frame is taken off.
RECT ClientRect(const ZnDesktopWindow* window) {
  return {0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
}

RECT Intersection(const RECT& a, const RECT& b) {
  RECT result = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
  // Rectangles that are apart or merely touch give all zeros, not inverted edges: 0 to 10 and 20
  // to 30 would otherwise yield left 20, right 10.
  if (result.right <= result.left || result.bottom <= result.top) return {0, 0, 0, 0};
  return result;
}

}  // namespace

// A hidden or iconic window is passed over but keeps its update area, so its painting falls due
// once it is shown again.
HWND ZnPaintingNextWindow() {
  for (ZnDesktopWindow* window : ZnDesktopZOrder())
    if (window->visible && !window->iconic && !window->update.IsEmpty()) return ZnDesktopHandle(window);
  return nullptr;
}

bool InvalidateRect(HWND handle, const RECT* rect, bool) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return false;
  RECT area = rect == nullptr ? ClientRect(window) : Intersection(*rect, ClientRect(window));
  window->update.Unite(area);
  return true;
}

bool InvalidateRgn(HWND handle, HRGN region, bool erase) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return false;
  if (region == nullptr) return InvalidateRect(handle, nullptr, erase);
  if (region->kind != ZnGdiKind::kRegion) return false;
  // The clipping works on a copy, so the caller's region stays as it was.
  ZnRegionSet clipped = region->region;
  clipped.Intersect(ClientRect(window));
  window->update = ZnRegionSet::Combine(window->update, clipped, RGN_OR);
  return true;
}

bool ValidateRect(HWND handle, const RECT* rect) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return false;
  if (rect == nullptr) {
    window->update.Clear();
  } else {
    window->update = ZnRegionSet::Combine(window->update, ZnRegionSet(*rect), RGN_DIFF);
  }
  return true;
}

// Copies the update area without validating it. Inside a paint it has to be called before
// BeginPaint, which empties the area.
int GetUpdateRgn(HWND handle, HRGN r_region, bool) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr || r_region == nullptr || r_region->kind != ZnGdiKind::kRegion) return ERROR;
  r_region->region = window->update;
  return window->update.Kind();
}

bool UpdateWindow(HWND handle) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return false;
  // The message is sent, not posted, so the window procedure has painted by the time this returns.
  if (window->visible && !window->iconic && !window->update.IsEmpty()) SendMessageW(handle, WM_PAINT, 0, 0);
  return true;
}

// Invalidating comes first so that RDW_UPDATENOW paints the new area as well. A region takes
// precedence over rect, and with both null the whole client area is meant.
bool RedrawWindow(HWND handle, const RECT* rect, HRGN region, UINT flags) {
  if (ZnDesktopFind(handle) == nullptr) return false;
  if ((flags & RDW_INVALIDATE) != 0) {
    if (region != nullptr) {
      InvalidateRgn(handle, region, false);
    } else {
      InvalidateRect(handle, rect, false);
    }
  }
  if ((flags & RDW_UPDATENOW) != 0) UpdateWindow(handle);
  return true;
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* r_paint) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr || r_paint == nullptr) return nullptr;
  HDC dc = ZnGdiNewWindowContext(handle);
  if (dc == nullptr) return nullptr;
  dc->has_clip = true;
  // The clip and rcPaint must both be taken before the update area is cleared below.
  dc->clip = window->update;
  r_paint->hdc = dc;
  r_paint->fErase = false;
  r_paint->rcPaint = window->update.Bounds();
  // Without this ZnPaintingNextWindow would keep returning the same window. Clearing here and not
  // in EndPaint lets an area invalidated during painting survive for the next paint.
  window->update.Clear();
  return dc;
}

bool EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (paint == nullptr || paint->hdc == nullptr) return false;
  // Frees the context that BeginPaint made, so each successful BeginPaint needs one EndPaint, and
  // the context must not be used afterwards.
  ZnGdiFreeWindowContext(paint->hdc);
  return true;
}

HDC GetDC(HWND handle) {
  if (ZnDesktopFind(handle) == nullptr) return nullptr;
  // Unlike BeginPaint, this neither clips to the update area nor validates it.
  return ZnGdiNewWindowContext(handle);
}

int ReleaseDC(HWND, HDC dc) {
  // A context that belongs to no window is refused and not freed.
  if (dc == nullptr || dc->window == nullptr) return 0;
  ZnGdiFreeWindowContext(dc);
  return 1;
}

int ScrollWindowEx(HWND handle, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN r_update,
                   RECT* r_update_rect, UINT flags) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return ERROR;
  RECT client = ClientRect(window);
  RECT source = scroll == nullptr ? client : Intersection(*scroll, client);
  RECT bounds = clip == nullptr ? client : Intersection(*clip, client);
  RECT area = Intersection(source, bounds);
  // The pixels that land inside the area come from the area moved back.
  RECT destination = Intersection({area.left + dx, area.top + dy, area.right + dx, area.bottom + dy}, area);
  // A scroll farther than the area's own size leaves an empty destination: nothing is copied and
  // the whole area counts as uncovered.
  if (window->pixels != nullptr && destination.right > destination.left) {
    LONG width = destination.right - destination.left;
    // In a sideways scroll the source and target overlap within one row, which memcpy does not
    // allow, so each row passes through this buffer.
    std::vector<uint32_t> row(static_cast<size_t>(width));
    auto at = [&](LONG x, LONG y) {
      return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(window->pixels) + static_cast<size_t>(y) * window->stride) + x;
    };
    bool down = dy > 0;
    for (LONG i = 0; i < destination.bottom - destination.top; ++i) {
      // Moving down starts with the bottom row, and moving up with the top one, so that each
      // source row is read before it is overwritten.
      LONG y = down ? destination.bottom - 1 - i : destination.top + i;
      std::memcpy(row.data(), at(destination.left - dx, y - dy), row.size() * sizeof(uint32_t));
      std::memcpy(at(destination.left, y), row.data(), row.size() * sizeof(uint32_t));
    }
    ZnDesktopPresent(window, area);
  }
  // What the moved pixels did not cover: an area 100 x 100 scrolled by dy -10 keeps rows 0 to 89
  // and uncovers rows 90 to 99.
  ZnRegionSet uncovered = ZnRegionSet::Combine(ZnRegionSet(area), ZnRegionSet(destination), RGN_DIFF);
  if ((flags & SW_INVALIDATE) != 0) window->update = ZnRegionSet::Combine(window->update, uncovered, RGN_OR);
  // Both outputs are filled whether or not SW_INVALIDATE was given, so a caller can repaint the
  // uncovered part itself.
  if (r_update != nullptr && r_update->kind == ZnGdiKind::kRegion) r_update->region = uncovered;
  if (r_update_rect != nullptr) *r_update_rect = uncovered.Bounds();
  return uncovered.Kind();
}
