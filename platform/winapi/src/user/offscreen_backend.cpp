// The offscreen desktop: windows are memory framebuffers, the monitors are
// what the test set, and input is what the test injects.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "user/desktop_state.h"

namespace {

// The source over the destination at the alpha, each channel rounded:
// (s x a + d x (255 - a) + 127) / 255.
uint32_t Blend(uint32_t source, uint32_t destination, uint32_t alpha) {
  // The result is always opaque; the loop fills in only the three colour channels.
  uint32_t result = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t s = (source >> shift) & 0xFF;
    const uint32_t d = (destination >> shift) & 0xFF;
    // Adding 127 before the division rounds to the nearest value: s 200 over d 100 at alpha 128 is
    // 38300 / 255, giving 150.
    result |= ((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
  }
  return result;
}

// A premultiplied source over the destination at a constant alpha k:
// each of the source's channels and its alpha scaled by k first, c' =
// (c x k + 127) / 255, then c' + (d x (255 - a') + 127) / 255.
uint32_t BlendPremultiplied(uint32_t source, uint32_t destination, uint32_t constant) {
  // The alpha has to shrink with the colours, or a faded source would still hide the destination
  // at full strength. With alpha 128 and constant 128 it becomes 64, so 191 / 255 of the
  // destination shows through.
  const uint32_t alpha = ((source >> 24) * constant + 127) / 255;
  uint32_t result = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t s = (((source >> shift) & 0xFF) * constant + 127) / 255;
    const uint32_t d = (destination >> shift) & 0xFF;
    // The cap matters when a colour exceeds its own alpha: 255 at alpha 0 over 255 would sum to
    // 510 and spill into the next channel.
    result |= std::min<uint32_t>(255, s + (d * (255 - alpha) + 127) / 255) << shift;
  }
  return result;
}

// Each window owns one pixel buffer, made in ResizePixels and released in DestroyWindow; both use
// the C allocator, so calloc and free must stay paired. The monitor list is public because
// ZnOffscreenSetMonitors replaces it directly.
class OffscreenBackend final : public ZnDesktopBackend {
 public:
  // One primary monitor exists from the start, its work area as large as the whole, so sizes and
  // dpi can be asked for before ZnOffscreenSetMonitors is called.
  OffscreenBackend() { monitors_.push_back({{0, 0, 1280, 1024}, {0, 0, 1280, 1024}, 96, true}); }

  ZnDesktopKind Kind() const override { return ZnDesktopKind::kOffscreen; }

  // ResizePixels frees whatever window->pixels holds, so a new window must arrive with that
  // pointer null.
  bool CreateWindow(ZnDesktopWindow* window) override { return ResizePixels(window); }

  void DestroyWindow(ZnDesktopWindow* window) override {
    std::free(window->pixels);
    // Readers such as ReadScreen and ZnOffscreenGetPixels test this pointer and not the sizes,
    // which keep their old values.
    window->pixels = nullptr;
  }

  // The new buffer starts zeroed and takes nothing over from the old one, so the window has to be
  // painted again.
  bool ResizePixels(ZnDesktopWindow* window) override {
    int width = window->rect.right - window->rect.left;
    int height = window->rect.bottom - window->rect.top;
    auto* pixels = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), 4));
    if (pixels == nullptr) return false;
    // The old buffer goes only once the new one exists; when the allocation fails, the window
    // keeps its pixels together with the sizes that match them.
    std::free(window->pixels);
    window->pixels = pixels;
    window->pixel_width = width;
    window->pixel_height = height;
    // Counted in bytes, not pixels: a window 100 wide has a stride of 400. Code that steps by rows
    // must add it to a byte pointer.
    window->stride = static_cast<size_t>(width) * 4;
    return true;
  }

  void ShowWindow(ZnDesktopWindow*, bool) override {}
  void MoveWindow(ZnDesktopWindow*) override {}
  void RaiseWindow(ZnDesktopWindow*, ZnDesktopWindow*) override {}
  void IconifyWindow(ZnDesktopWindow*) override {}
  void UpdateWindow(ZnDesktopWindow*, const MINMAXINFO*) override {}
  // Nothing to push out: ReadScreen takes the pixels straight from the windows' buffers.
  void Present(ZnDesktopWindow*, const RECT&) override {}
  void FocusWindow(ZnDesktopWindow*) override {}
  void SetCursor(HCURSOR) override {}
  bool GetPointer(POINT*) override { return false; }
  void WarpPointer(int, int) override {}
  void Bell(DWORD, DWORD) override {}
  std::vector<ZnDesktopMonitor> ListMonitors() override { return monitors_; }

  UINT Dpi() override {
    for (const ZnDesktopMonitor& monitor : monitors_)
      if (monitor.primary) return monitor.dpi;
    // The list may have been set empty, in which case 96 is the answer.
    return monitors_.empty() ? 96 : monitors_.front().dpi;
  }

  void Pump() override {}
  int EventDescriptor() override { return -1; }
  void Flush() override {}

  // The shown windows' pixels from the back to the front over black;
  // transparent windows (a snapshot's selection) are looked through, and a
  // window of per-pixel alpha lies over what is behind by its own alpha.
  bool ReadScreen(const RECT& rect, uint32_t* r_pixels) override {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;
    std::fill(r_pixels, r_pixels + size_t(width) * size_t(height), 0xFF000000u);
    const std::vector<ZnDesktopWindow*>& order = ZnDesktopZOrder();
    // Blending reads what is already in r_pixels, so the windows behind must be drawn first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      const ZnDesktopWindow* window = *it;
      if (!window->visible || window->iconic || window->pixels == nullptr || (window->ex_style & WS_EX_TRANSPARENT) != 0)
        continue;
      const int left = std::max(rect.left, window->rect.left);
      const int top = std::max(rect.top, window->rect.top);
      // The window's rect and its buffer can differ in size, so the copy stops at the nearer edge
      // of the two and never reads outside the buffer. A window outside rect gets an empty range,
      // and the loops do nothing.
      const int right = std::min({rect.right, window->rect.right, LONG(window->rect.left + window->pixel_width)});
      const int bottom = std::min({rect.bottom, window->rect.bottom, LONG(window->rect.top + window->pixel_height)});
      // A layered window lies over what is behind it at its opacity.
      const uint32_t alpha = (window->ex_style & WS_EX_LAYERED) != 0 ? window->alpha : 255;
      for (int y = top; y < bottom; ++y) {
        const uint32_t* from = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(window->pixels) +
                                                                 size_t(y - window->rect.top) * window->stride);
        uint32_t* to = r_pixels + size_t(y - rect.top) * size_t(width);
        // x is a screen coordinate that is shifted separately for each side: with rect.left 100
        // and the window at 90, x 100 reads from[10] and writes to[0].
        for (int x = left; x < right; ++x) {
          if (window->has_shape && !window->shape.Contains(x - window->rect.left, y - window->rect.top)) continue;
          if (window->per_pixel_alpha) {
            to[x - rect.left] = BlendPremultiplied(from[x - window->rect.left], to[x - rect.left], alpha);
            continue;
          }
          // An ordinary window's alpha byte carries no meaning here and is forced to opaque.
          const uint32_t source = from[x - window->rect.left] | 0xFF000000u;
          to[x - rect.left] = alpha == 255 ? source : Blend(source, to[x - rect.left], alpha);
        }
      }
    }
    return true;
  }

  std::vector<ZnDesktopMonitor> monitors_;
};

// The cast is valid only after the check of the kind. The ZnOffscreen input calls use the null
// result to do nothing on another kind of desktop.
OffscreenBackend* Offscreen() {
  ZnDesktopBackend* backend = ZnDesktopBackendGet();
  if (backend == nullptr || backend->Kind() != ZnDesktopKind::kOffscreen) return nullptr;
  return static_cast<OffscreenBackend*>(backend);
}

}  // namespace

ZnDesktopBackend* ZnDesktopMakeOffscreenBackend() { return new (std::nothrow) OffscreenBackend(); }

// Replaces the whole list, so monitor handles, being positions in it, may now mean other monitors.
// A count of 0 leaves none, and looking up the primary monitor then fails.
void ZnOffscreenSetMonitors(const ZnOffscreenMonitor* monitors, size_t count) {
  OffscreenBackend* backend = Offscreen();
  if (backend == nullptr) return;
  backend->monitors_.clear();
  for (size_t i = 0; i < count; ++i)
    backend->monitors_.push_back({monitors[i].rect, monitors[i].work, monitors[i].dpi, monitors[i].primary});
}

void ZnOffscreenMoveMouse(int x, int y) {
  if (Offscreen() != nullptr) ZnDesktopInputMouseMove(nullptr, POINT{x, y});
}

void ZnOffscreenButton(int button, bool down) {
  ZnDesktopState* desktop = ZnDesktopState_();
  // The button takes its place from the desktop's stored mouse position, which is read only after
  // Offscreen() has confirmed the backend.
  if (Offscreen() != nullptr) ZnDesktopInputButton(nullptr, desktop->mouse, button, down);
}

void ZnOffscreenWheel(int delta, bool horizontal) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (Offscreen() != nullptr) ZnDesktopInputWheel(desktop->mouse, delta, horizontal);
}

void ZnOffscreenKey(UINT message, int virtual_key, LPARAM lparam, const char16_t* text, bool dead) {
  if (Offscreen() == nullptr) return;
  // A null text is passed on with length 0.
  size_t length = 0;
  while (text != nullptr && text[length] != 0) ++length;
  ZnDesktopInputKey(message, virtual_key, lparam, text, length, dead);
}

// Holds the dragged frame within the window's track limits before reporting it. The left and top
// edges stay where rect puts them, and only right and bottom give way; if the limits can't be had,
// rect is used as it is.
void ZnOffscreenDragFrame(HWND window, const RECT& rect) {
  if (Offscreen() == nullptr) return;
  MINMAXINFO limits;
  RECT held = rect;
  if (ZnDesktopQueryLimits(window, &limits)) {
    // std::clamp needs a low bound no greater than the high one, so the maximum is raised to the
    // minimum if it lies below: limits of 200 and 100 hold the width at 200.
    LONG width = std::clamp<LONG>(rect.right - rect.left, limits.ptMinTrackSize.x,
                                  std::max(limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x));
    LONG height = std::clamp<LONG>(rect.bottom - rect.top, limits.ptMinTrackSize.y,
                                   std::max(limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y));
    held.right = held.left + width;
    held.bottom = held.top + height;
  }
  ZnDesktopInputConfigure(window, held);
}

// Lends the window's own buffer, not a copy: the pointer dies with the next successful
// ResizePixels or with DestroyWindow. The outputs are set only on true.
bool ZnOffscreenGetPixels(HWND handle, const uint32_t** r_pixels, int* r_width, int* r_height, size_t* r_stride) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr || window->pixels == nullptr) return false;
  *r_pixels = window->pixels;
  *r_width = window->pixel_width;
  *r_height = window->pixel_height;
  *r_stride = window->stride;
  return true;
}
