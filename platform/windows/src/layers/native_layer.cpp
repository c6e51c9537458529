// Native layers: the rules of when a layer shows and when its geometry is
// applied, and the windows: the view inside a container window of its own,
// a child of the stack window, clipped to the control's visible part.
#include "windows/native_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/context.h"
#include "graphics/image.h"
#include "winapi/gdi.h"
#include "windows/gdi_utilities.h"

namespace {

constexpr uint32_t kBrowseTool = 1;
constexpr uint32_t kHelpTool = 10;

// The intersection of the two, where one of no width or height does not
// limit (the other is taken whole).
RECT VisiblePart(const ZnRectangle& rect, const ZnRectangle& viewport) {
  const auto as_rect = [](const ZnRectangle& r) {
    return RECT{r.x, r.y, static_cast<LONG>(r.x + r.width), static_cast<LONG>(r.y + r.height)};
  };
  const bool rect_limits = rect.width != 0 && rect.height != 0;
  const bool viewport_limits = viewport.width != 0 && viewport.height != 0;
  if (!viewport_limits) return as_rect(rect);
  if (!rect_limits) return as_rect(viewport);
  const RECT a = as_rect(rect);
  const RECT b = as_rect(viewport);
  RECT part = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  if (part.right < part.left) part.right = part.left;
  if (part.bottom < part.top) part.bottom = part.top;
  return part;
}

// The rectangle through the transform, to the integer bounds of its
// corners.
RECT Map(const ZnNativeLayerTransform& t, const RECT& rect) {
  const double xs[2] = {double(rect.left), double(rect.right)};
  const double ys[2] = {double(rect.top), double(rect.bottom)};
  double left = 0, top = 0, right = 0, bottom = 0;
  bool first = true;
  for (double x : xs) {
    for (double y : ys) {
      const double mx = t.a * x + t.c * y + t.tx;
      const double my = t.b * x + t.d * y + t.ty;
      if (first) {
        left = right = mx;
        top = bottom = my;
        first = false;
      }
      left = std::min(left, mx);
      right = std::max(right, mx);
      top = std::min(top, my);
      bottom = std::max(bottom, my);
    }
  }
  return RECT{static_cast<LONG>(std::floor(left)), static_cast<LONG>(std::floor(top)),
              static_cast<LONG>(std::ceil(right)), static_cast<LONG>(std::ceil(bottom))};
}

}  // namespace

bool ZnWin32CreateContainerWindow(HWND stack_window, HWND* r_window) {
  *r_window = nullptr;
  if (stack_window == nullptr) return false;
  WNDCLASSEXA window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &DefWindowProcA;
  window_class.lpszClassName = kZnContainerClassName;
  // Once per desktop: a second registration fails and the class stays.
  RegisterClassExA(&window_class);
  *r_window = CreateWindowExA(0, kZnContainerClassName, "Container", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                              0, 0, 1, 1, stack_window, nullptr, nullptr, nullptr);
  return *r_window != nullptr;
}

ZnWin32NativeLayer::ZnWin32NativeLayer(std::unique_ptr<ZnNativeLayerHost> host, HWND view)
    : host_(std::move(host)), view_(view) {}

ZnWin32NativeLayer::~ZnWin32NativeLayer() {
  if (container_ == nullptr) return;
  if (view_ != nullptr && IsWindow(view_)) {
    ShowWindow(view_, SW_HIDE);
    ShowWindow(container_, SW_HIDE);
    SetParent(view_, nullptr);
    SetParent(container_, nullptr);
  }
  DestroyWindow(container_);
}

// ---- The rules ---------------------------------------------------------------------------

void ZnWin32NativeLayer::Attach() {
  attached_ = true;
  DoAttach();
}

void ZnWin32NativeLayer::Detach() {
  attached_ = false;
  DoDetach();
}

void ZnWin32NativeLayer::SetGeometry(const ZnRectangle& rect) {
  if (held_back_) {
    held_rect_ = rect;
    return;
  }
  DoSetGeometry(rect);
  rect_ = rect;
}

void ZnWin32NativeLayer::SetViewportGeometry(const ZnRectangle& rect) {
  if (held_back_) {
    held_viewport_ = rect;
    return;
  }
  DoSetViewportGeometry(rect);
  viewport_ = rect;
}

void ZnWin32NativeLayer::SetVisible(bool visible) {
  const bool showed = ShouldShow();
  visible_ = visible;
  if (ShouldShow() != showed) UpdateVisibility();
}

void ZnWin32NativeLayer::OnToolChanged(uint32_t) {
  const bool showed = ShouldShow();
  const uint32_t tool = host_->GetEffectiveTool();
  tool_allows_ = tool == kBrowseTool || tool == kHelpTool;
  if (ShouldShow() != showed) UpdateVisibility();
  host_->Redraw();
}

bool ZnWin32NativeLayer::GetNativeView(HWND* r_view) const {
  *r_view = view_;
  return view_ != nullptr;
}

void ZnWin32NativeLayer::SetCanRenderToContext(bool can_render) {
  if (can_render == can_render_) return;
  can_render_ = can_render;
  UpdateVisibility();
}

void ZnWin32NativeLayer::UpdateVisibility() {
  if (!ShouldShow() && !can_render_) {
    if (!held_back_) {
      held_rect_ = rect_;
      held_viewport_ = viewport_;
      held_back_ = true;
    }
  } else if (held_back_) {
    held_back_ = false;
    DoSetViewportGeometry(held_viewport_);
    DoSetGeometry(held_rect_);
    viewport_ = held_viewport_;
    rect_ = held_rect_;
  }
  DoSetVisible(ShouldShow());
}

// ---- The windows -------------------------------------------------------------------------

void ZnWin32NativeLayer::DoAttach() {
  HWND stack_window = host_->GetStackWindow();
  if (container_ == nullptr && !ZnWin32CreateContainerWindow(stack_window, &container_)) return;
  if (stack_window == nullptr) return;
  SetParent(container_, stack_window);
  if (view_ != nullptr) SetParent(view_, container_);
  DoSetViewportGeometry(viewport_);
  DoSetGeometry(rect_);
  DoSetVisible(ShouldShow());
}

void ZnWin32NativeLayer::DoDetach() {
  DoSetVisible(false);
  if (view_ != nullptr) SetParent(view_, nullptr);
  if (container_ != nullptr) SetParent(container_, nullptr);
}

void ZnWin32NativeLayer::DoSetVisible(bool visible) {
  const int command = visible ? SW_SHOWNOACTIVATE : SW_HIDE;
  if (view_ != nullptr) ShowWindow(view_, command);
  if (container_ != nullptr) ShowWindow(container_, command);
}

void ZnWin32NativeLayer::DoSetGeometry(const ZnRectangle& rect) {
  rect_ = rect;
  PlaceWindows();
}

void ZnWin32NativeLayer::DoSetViewportGeometry(const ZnRectangle& rect) {
  viewport_ = rect;
  PlaceWindows();
}

void ZnWin32NativeLayer::PlaceWindows() {
  visible_rect_ = VisiblePart(rect_, viewport_);
  if (container_ == nullptr) return;
  const ZnNativeLayerTransform transform = host_->GetDeviceTransform();
  RECT box = Map(transform, visible_rect_);
  // Nothing of a child shows outside its parent: the container stays
  // within the stack window, so that a control not placed yet (the whole
  // viewport of a card, 65535 pixels square) makes no window of that size.
  RECT client = {};
  if (HWND parent = GetParent(container_); parent != nullptr && GetClientRect(parent, &client)) {
    box.left = std::clamp(box.left, client.left, client.right);
    box.right = std::clamp(box.right, box.left, client.right);
    box.top = std::clamp(box.top, client.top, client.bottom);
    box.bottom = std::clamp(box.bottom, box.top, client.bottom);
  }
  const bool repaint = ShouldShow();
  // Windows are at least a pixel wide and high.
  MoveWindow(container_, box.left, box.top, std::max<LONG>(box.right - box.left, 1),
             std::max<LONG>(box.bottom - box.top, 1), repaint);
  if (view_ == nullptr) return;
  const RECT control = {rect_.x, rect_.y, static_cast<LONG>(rect_.x + rect_.width),
                        static_cast<LONG>(rect_.y + rect_.height)};
  const RECT place = Map(transform, control);
  MoveWindow(view_, place.left - box.left, place.top - box.top, std::max<LONG>(place.right - place.left, 1),
             std::max<LONG>(place.bottom - place.top, 1), repaint);
}

bool ZnWin32NativeLayer::DoPaint(ZnGContext* context) {
  if (view_ == nullptr || context == nullptr || rect_.width == 0 || rect_.height == 0) return false;
  const int32_t width = rect_.width;
  const int32_t height = rect_.height;
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return false;
  HBITMAP bitmap = nullptr;
  void* bits = nullptr;
  bool drawn = false;
  if (ZnWin32CreateDIBSection32(dc, width, height, &bitmap, &bits)) {
    HGDIOBJ previous = SelectObject(dc, bitmap);
    std::memset(bits, 0, size_t(width) * size_t(height) * 4);
    SendMessageW(view_, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_CHILDREN);
    // The view's pixels are opaque, whatever their alpha bytes say.
    auto* pixels = static_cast<uint32_t*>(bits);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) pixels[i] |= 0xFF000000u;
    const ZnGRaster raster = {kZnGRasterFormatARGB, uint32_t(width), uint32_t(height), uint32_t(width) * 4, bits};
    ZnGImageRef image = nullptr;
    if (ZnGImageCreateWithRasterNoCopy(raster, &image)) {
      ZnGContextDrawImage(context, image, ZnGRectangle{0, 0, float(width), float(height)}, 0);
      ZnGImageRelease(image);
      drawn = true;
    }
    SelectObject(dc, previous);
    DeleteObject(bitmap);
  }
  DeleteDC(dc);
  return drawn;
}

// Each view is the only child of its container, so the containers are
// what is ordered among the stack window's children: this layer's goes
// just in front of the container of the layer below it in the engine's
// layer order, or to the bottom when no layer is below.
void ZnWin32NativeLayer::DoRelayer() {
  if (!attached_ || container_ == nullptr) return;
  HWND below_view = host_->GetViewBelow();
  HWND below = below_view != nullptr ? GetParent(below_view) : nullptr;
  HWND after = HWND_BOTTOM();
  if (below != nullptr && below != container_ && GetParent(below) == GetParent(container_)) {
    HWND in_front = GetWindow(below, GW_HWNDPREV);
    if (in_front == container_) return;
    after = in_front != nullptr ? in_front : HWND_TOP();
  }
  SetWindowPos(container_, after, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}
