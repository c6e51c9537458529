// Stack windows: their styles from the stack's mode and decorations,
// making them, keeping their rectangle, opacity and size limits with the
// stack's, painting them through the window surface and redrawing a region
// now; and the region of a window shape.
#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "graphics/geometry.h"
#include "graphics/region.h"
#include "images/bitmap.h"
#include "screen/screen_private.h"
#include "screen/window_surface.h"
#include "windows/drop_target.h"
#include "windows/gdi_utilities.h"
#include "windows/pixel_masks.h"
#include "windows/window_regions.h"
#include "winapi/text.h"

namespace {

// Makes and keeps the desktop windows of stacks. CreateStackWindow computes styles from the
// traits, creates the window and hangs a ZnStackWindowData on it, which the other methods find
// again through StackWindowData. Painting takes one of two paths: an ordinary window renders its
// update region straight to its device context, while one with an alpha shape renders into a kept
// bitmap that PushLayeredWindow hands to the desktop. Setting or dropping a shape switches the
// path and recomputes the styles. The two memory contexts are shared by all windows, so each use
// puts the previous object back.
constexpr uint32_t kModeTopLevel = 1;
constexpr uint32_t kModeLocked = 2;
constexpr uint32_t kModeModeless = 3;
constexpr uint32_t kModePalette = 4;
constexpr uint32_t kModeModal = 5;
constexpr uint32_t kModeSheet = 6;
constexpr uint32_t kModeMenus = 7;
constexpr uint32_t kModeDrawer = 13;

// Decoration bits mean something just when the custom flag is set; without it the answer is false
// whatever the bits are.
bool Has(const ZnStackWindowTraits& traits, uint16_t decoration) {
  return (traits.flags & kZnStackCustomDecorations) != 0 && (traits.decorations & decoration) != 0;
}

RECT ToRect(const ZnRectangle& rect) { return RECT{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}; }

ZnRectangle FromRect(const RECT& rect) {
  return ZnRectangle{static_cast<int16_t>(rect.left), static_cast<int16_t>(rect.top),
                     static_cast<uint16_t>(rect.right - rect.left), static_cast<uint16_t>(rect.bottom - rect.top)};
}

// The window's rectangle in screen pixels for a logical content rectangle,
// grown by the frame of its styles (none here: the window is its content).
RECT GrownRect(ZnWin32Screen* screen, const ZnRectangle& rect, DWORD style, DWORD ex_style) {
  ZnRectangle device;
  screen->LogicalToScreenRect(&device, rect);
  RECT grown = ToRect(device);
  AdjustWindowRectEx(&grown, style, false, ex_style);
  return grown;
}

// The engine's native text as UTF-16 through the ANSI code page.
std::u16string Wide(ZnStringRef text) {
  std::u16string units;
  if (text == nullptr) return units;
  ZnNativeChar* chars = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToNative(text, &chars, &count)) {
    ZnErrorRef error;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return units;
  }
  char16_t* wide = ZnWin32AnsiToWide(reinterpret_cast<const char*>(chars), static_cast<int32_t>(count));
  ZnMemoryDeallocate(chars);
  if (wide != nullptr) units = wide;
  ZnMemoryDeallocate(wide);
  return units;
}

// Keeps the native bytes as they are, with the same empty result as Wide for a null text or a
// failed conversion.
std::string Native(ZnStringRef text) {
  std::string bytes;
  ZnNativeChar* chars = nullptr;
  uint32_t count = 0;
  if (text == nullptr) return bytes;
  if (!ZnStringConvertToNative(text, &chars, &count)) {
    ZnErrorRef error;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return bytes;
  }
  bytes.assign(reinterpret_cast<const char*>(chars), count);
  ZnMemoryDeallocate(chars);
  return bytes;
}

// Windows without a close box say so in their system menu.
void ApplyCloseBox(HWND window, const ZnStackWindowTraits& traits) {
  bool custom = (traits.flags & kZnStackCustomDecorations) != 0;
  // Without custom decorations the window can be closed; with them one of the two close bits is
  // needed.
  bool closes = !custom || (traits.decorations & (kZnDecorationClose | kZnDecorationKeepClose)) != 0;
  EnableMenuItem(GetSystemMenu(window, false), SC_CLOSE, MF_BYCOMMAND | (closes ? MF_ENABLED : MF_GRAYED));
}

// Moves and resizes nothing: SWP_FRAMECHANGED makes Windows work out the frame again, which is
// also what puts styles changed through SetWindowLongPtrW into effect.
void AskLimits(HWND window) {
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING | SWP_FRAMECHANGED);
}

}  // namespace

// Works in layers whose order matters: decorations first, then the mode, then the system
// decoration, then transparency. Several modes assign a style outright and so discard what the
// decorations set, and the later layers must win over them.
void ZnWin32ComputeWindowStyles(const ZnStackWindowTraits& traits, DWORD* r_style, DWORD* r_ex_style) {
  DWORD style = 0;
  DWORD ex = 0;
  bool custom = (traits.flags & kZnStackCustomDecorations) != 0;
  bool resizable = (traits.flags & kZnStackResizable) != 0;
  bool tool_popup = false;
  if (custom) {
    if ((traits.decorations & kZnDecorationTitle) != 0) style |= WS_CAPTION;
    if ((traits.decorations & kZnDecorationMenu) != 0) style |= WS_SYSMENU;
    if ((traits.decorations & kZnDecorationMinimize) != 0) style |= WS_MINIMIZEBOX | WS_SYSMENU;
    if ((traits.decorations & kZnDecorationMaximize) != 0) style |= WS_MAXIMIZEBOX | WS_SYSMENU;
    if ((traits.decorations & kZnDecorationSystem) != 0) ex |= WS_EX_TOPMOST;
    if ((traits.decorations & kZnDecorationForceTaskbar) != 0) ex |= WS_EX_APPWINDOW;
    // Custom decorations that gave no style bit, such as none at all or just the system one, make
    // a bare tool popup, and the mode is then not looked at.
    if (style == 0) {
      style = WS_POPUP;
      ex |= WS_EX_TOOLWINDOW;
      tool_popup = true;
    }
  } else {
    style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  }
  bool titled = !custom || (traits.decorations & kZnDecorationTitle) != 0;
  if (!tool_popup) {
    switch (traits.mode) {
      case kModeTopLevel:
      case kModeLocked:
        // WS_OVERLAPPEDWINDOW brings a sizing frame and a maximize box, which the branch for fixed
        // sizes takes off again. A plain top-level window that cannot be resized ends with
        // caption, system menu and minimize box.
        if (!custom) style |= WS_OVERLAPPEDWINDOW;
        if (resizable) {
          style |= WS_THICKFRAME;
        } else {
          style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
        }
        break;
      case kModeModeless:
        style |= 0x80400800;
        if (resizable) {
          style |= WS_THICKFRAME;
        } else {
          style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
        }
        // An assignment, not an addition: topmost and taskbar bits from the decorations are lost
        // here.
        ex = WS_EX_TOOLWINDOW;
        break;
      case kModePalette:
      case kModeDrawer:
        // Palettes and drawers keep the styles from their decorations and just add to them.
        if (resizable) style |= WS_THICKFRAME;
        if (titled) ex |= WS_EX_TOOLWINDOW;
        break;
      case kModeModal:
      case kModeSheet:
        // Starts afresh, so the boxes and menu from the decorations are gone; a title brings the
        // caption back below.
        style = 0x880;
        if (resizable) style |= WS_THICKFRAME;
        if (titled) style |= WS_POPUP | WS_CAPTION;
        ex = WS_EX_DLGMODALFRAME;
        if (titled) ex |= WS_EX_TOOLWINDOW;
        break;
      default:
        // Menus and any mode not named above are frameless and stay on top, whatever their
        // decorations.
        style = WS_POPUP;
        ex = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
        break;
    }
  }
  // Repeated after the mode switch because some modes overwrote the extended style, and with it
  // the topmost bit.
  if (Has(traits, kZnDecorationSystem)) {
    ex |= WS_EX_TOPMOST;
    if (resizable) style |= WS_THICKFRAME;
  }
  if (traits.alpha_shape) {
    // The shape's bitmap stands for the whole window, so nothing of a frame may remain.
    style = (style & ~WS_OVERLAPPEDWINDOW) | WS_POPUP;
    ex &= ~(WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME);
    ex |= WS_EX_LAYERED;
  } else if (traits.opacity < 100) {
    // Uniform opacity also needs the layered bit but leaves the frame alone.
    ex |= WS_EX_LAYERED;
  }
  // The two bits together let mouse input through to the windows below.
  if (traits.ignore_mouse_events) ex |= WS_EX_LAYERED | WS_EX_TRANSPARENT;
  *r_style = style;
  *r_ex_style = ex;
}

ZnStackWindowData* ZnWin32Screen::StackWindowData(HWND window) {
  // Data is stored after CreateWindowEx returns, so messages handled during creation get null
  // here. Callers have to expect that.
  if (window == nullptr || !IsWindow(window)) return nullptr;
  return reinterpret_cast<ZnStackWindowData*>(GetWindowLongPtrW(window, 0));
}

// For a window without stack data the result points into x_temporary and is good just as long as
// that is. A null window gives null, though x_temporary is still written.
ZnWindow ZnWin32Screen::RecordFor(HWND window, ZnWindowRecord* x_temporary) {
  ZnStackWindowData* data = StackWindowData(window);
  if (data != nullptr) return data->record;
  *x_temporary = ZnWindowRecord{0, reinterpret_cast<uintptr_t>(window)};
  return window == nullptr ? nullptr : x_temporary;
}

// On any failure r_window stays null and both allocations are freed. On success the record is
// shared: the caller gets it and the window's data keeps it.
bool ZnWin32Screen::CreateStackWindow(ZnObjectBase* stack, const ZnStackWindowTraits& traits, ZnWindow* r_window) {
  *r_window = nullptr;
  if (Znnoui || stack == nullptr) return false;
  DWORD style = 0;
  DWORD ex_style = 0;
  ZnWin32ComputeWindowStyles(traits, &style, &ex_style);
  RECT rect = GrownRect(this, traits.rect, style, ex_style);
  int x = rect.left;
  // Leaves the position to Windows, but just for a stack that asks for it and has not been placed
  // before.
  if ((traits.flags & kZnStackWindowManagerPlace) != 0 && !traits.placed_before) x = CW_USEDEFAULT;

  auto* record = new (std::nothrow) ZnWindowRecord{0, 0};
  auto* data = new (std::nothrow) ZnStackWindowData{nullptr, record, traits};
  // Either allocation may have failed alone; deleting the null one does nothing.
  if (record == nullptr || data == nullptr) {
    delete record;
    delete data;
    return false;
  }
  // The stored traits outlive this call, so they keep no references to the caller's strings.
  data->traits.title = data->traits.name = nullptr;
  HWND owner = traits.owner == nullptr ? nullptr : traits.owner->Window();
  style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  HWND window = nullptr;
  // The test is by number, so drawers (13) use the popup class as well as menus (7). These windows
  // and ansi ones are made with byte text, the others with UTF-16.
  if (traits.ansi || traits.mode >= kModeMenus) {
    const char* window_class = traits.mode >= kModeMenus ? "ZnPopupWinClass" : "ZnWinClass";
    std::string title = Native(traits.ansi ? traits.name : traits.title);
    window = CreateWindowExA(ex_style, window_class, title.c_str(), style, x, rect.top, width, height, owner, nullptr,
                             nullptr, nullptr);
  } else {
    std::u16string title = Wide(traits.title);
    window = CreateWindowExW(ex_style, u"ZnWinClassW", title.c_str(), style, x, rect.top, width, height, owner,
                             nullptr, nullptr, nullptr);
  }
  if (window == nullptr) {
    delete record;
    delete data;
    return false;
  }
  record->handle = reinterpret_cast<uintptr_t>(window);
  data->stack = stack->GetHandle();
  // The window holds its own reference to the handle, not to the stack itself. The handle's Get
  // can give null, so painting tests it each time.
  if (data->stack != nullptr) data->stack->Retain();
  // From here on StackWindowData finds the data, which the alpha call further down relies on.
  SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(data));
  SetWindowLongPtrW(window, GWLP_USERDATA, static_cast<LONG_PTR>(traits.mode));
  // Other programs drop onto every stack window (the desktop revokes the
  // target when the window goes).
  ZnDesktopRegisterDropTarget(window, ZnWin32StackDropTarget());
  ApplyCloseBox(window, traits);
  AskLimits(window);
  // Scales percent to 0 to 255, rounding down: 50 becomes 127. Full opacity needs no call.
  if (traits.opacity != 100) ApplyWindowAlpha(record, traits, static_cast<uint8_t>(traits.opacity * 255 / 100));
  *r_window = record;
  return true;
}

// Replaces the stored traits and derives all styles again. A window without stack data is left
// alone.
void ZnWin32Screen::UpdateStackWindow(ZnWindow window, const ZnStackWindowTraits& traits) {
  HWND handle = window == nullptr ? nullptr : window->Window();
  ZnStackWindowData* data = StackWindowData(handle);
  if (data == nullptr) return;
  data->traits = traits;
  data->traits.title = data->traits.name = nullptr;
  // The shape the window holds decides its layered styles.
  data->traits.alpha_shape = data->alpha_shape != nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  ZnWin32ComputeWindowStyles(data->traits, &style, &ex_style);
  // The clip bits are not part of the computed styles, so they are added here as they are at
  // creation.
  SetWindowLongPtrW(handle, GWL_STYLE, static_cast<LONG_PTR>(style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
  SetWindowLongPtrW(handle, GWL_EXSTYLE, static_cast<LONG_PTR>(ex_style));
  SetWindowLongPtrW(handle, GWLP_USERDATA, static_cast<LONG_PTR>(traits.mode));
  ApplyCloseBox(handle, traits);
  // Must follow the style changes, because the frame is recalculated from them.
  AskLimits(handle);
}

void ZnWin32Screen::ApplyWindowAlpha(ZnWindow window, const ZnStackWindowTraits& traits, uint8_t alpha) {
  HWND handle = window == nullptr ? nullptr : window->Window();
  if (handle == nullptr) return;
  // An alpha-shaped window shows its bitmap again at the new alpha.
  ZnStackWindowData* data = StackWindowData(handle);
  if (data != nullptr && data->alpha_shape != nullptr) {
    // The alpha is remembered because PushLayeredWindow reads it, also on later redraws.
    // SetLayeredWindowAttributes is no use on this path: after it, UpdateLayeredWindow fails until
    // the layered bit is cleared and set again.
    data->layered_alpha = alpha;
    PushLayeredWindow(handle, data);
    return;
  }
  // Traits that announce a shape the window does not hold yet change nothing; SetStackWindowShape
  // sets the alpha itself.
  if (traits.alpha_shape) return;
  // Windows change their extended style in place here: nothing is made
  // again for the layered bit.
  LONG_PTR ex_style = GetWindowLongPtrW(handle, GWL_EXSTYLE);
  // An alpha of 255 takes the layered bit off, any other puts it on. The bit has to be there
  // before SetLayeredWindowAttributes is called.
  LONG_PTR layered = alpha == 255 ? ex_style & ~static_cast<LONG_PTR>(WS_EX_LAYERED) : ex_style | WS_EX_LAYERED;
  if (layered != ex_style) SetWindowLongPtrW(handle, GWL_EXSTYLE, layered);
  if (alpha != 255) SetLayeredWindowAttributes(handle, 0, alpha, LWA_ALPHA);
}

// A shape of whole pixels goes to the window as its region. A shape of
// partial alpha makes the window layered: its pixels are drawn into a
// bitmap of the shape's size, cut by the shape's alpha, and shown by the
// desktop at the window's alpha (a desktop that cannot show a window's
// own alpha cuts it to its pixels above 0).
void ZnWin32Screen::SetStackWindowShape(ZnWindow window, const ZnImageBitmap* bitmap) {
  HWND handle = window == nullptr ? nullptr : window->Window();
  if (handle == nullptr) return;
  ZnStackWindowData* data = StackWindowData(handle);
  ZnWindowShape* shape = ZnWin32CreateWindowShape(bitmap);
  // Read before ReleaseLayered, which clears the pointer it looks at.
  const bool was_layered = data != nullptr && data->alpha_shape != nullptr;
  if (data != nullptr) ReleaseLayered(data);
  if (shape != nullptr && !shape->is_region && data != nullptr) {
    // The window's data owns the shape from here, so this branch does not destroy it;
    // ReleaseLayered does that later.
    data->alpha_shape = shape;
    // Capped at 100 first so the result fits a byte: an opacity of 40 gives 102.
    data->layered_alpha = static_cast<uint8_t>(std::min<uint32_t>(data->traits.opacity, 100) * 255 / 100);
    // A copy, since UpdateStackWindow writes over data->traits. It finds alpha_shape set and so
    // picks the layered styles.
    ZnStackWindowTraits traits = data->traits;
    UpdateStackWindow(window, traits);
    // Removes a region left from an earlier shape, which would go on cutting the window.
    SetWindowRgn(handle, nullptr, false);
    ZnGRegionRef region = nullptr;
    // The new shape has no bitmap yet, so the whole area is drawn once. RedrawLayeredWindow makes
    // the bitmap and shows it.
    if (ZnGRegionCreate(&region) &&
        ZnGRegionSetRect(region, ZnGIntegerRectangle{0, 0, int32_t(shape->width), int32_t(shape->height)}))
      RedrawLayeredWindow(handle, data, region);
    if (region != nullptr) ZnGRegionDestroy(region);
    return;
  }
  HRGN region = nullptr;
  if (shape != nullptr && shape->is_region) {
    region = shape->region;
    // SetWindowRgn hands the region over to Windows, so it is taken out of the shape before the
    // shape is destroyed.
    shape->region = nullptr;
  } else if (shape != nullptr) {
    const ZnGRaster raster = {kZnGRasterFormatARGB, bitmap->width, bitmap->height, bitmap->stride, bitmap->pixels};
    region = ZnWin32CreateRegionFromMask(&raster);
  }
  ZnWin32DestroyWindowShape(shape);
  // The shape is gone, so the styles are computed again without it and the frame comes back.
  if (was_layered) {
    ZnStackWindowTraits traits = data->traits;
    UpdateStackWindow(window, traits);
  }
  // A null region gives the window its full rectangle again.
  SetWindowRgn(handle, region, true);
}

// Shape and bitmap go together: the bitmap has the shape's size, and the next shape needs one of
// its own.
void ZnWin32Screen::ReleaseLayered(ZnStackWindowData* data) {
  if (data == nullptr) return;
  ZnWin32DestroyWindowShape(data->alpha_shape);
  data->alpha_shape = nullptr;
  if (data->layered_bitmap != nullptr) DeleteObject(data->layered_bitmap);
  data->layered_bitmap = nullptr;
}

// The window must hold an alpha shape; the callers test that. Just the given region is rendered,
// but the whole bitmap is shown again.
void ZnWin32Screen::RedrawLayeredWindow(HWND window, ZnStackWindowData* data, ZnGRegionRef region) {
  const ZnWindowShape* shape = data->alpha_shape;
  const int32_t width = static_cast<int32_t>(shape->width);
  const int32_t height = static_cast<int32_t>(shape->height);
  // Made on first use and then kept, so the pixels outside a partial region remain from earlier
  // drawings.
  if (data->layered_bitmap == nullptr) {
    void* pixels = nullptr;
    if (!ZnWin32CreateDIBSection32(second_memory_dc_, width, height, &data->layered_bitmap, &pixels)) {
      data->layered_bitmap = nullptr;
      return;
    }
  }
  // The area of the bitmap the region covers; none draws nothing.
  ZnGRegionRef area = nullptr;
  // The intersection changes its region in place, so it works on a copy and the caller's stays
  // whole.
  if (!ZnGRegionCopy(region, &area)) return;
  if (!ZnGRegionIntersectRect(area, ZnGIntegerRectangle{0, 0, width, height}) || ZnGRegionIsEmpty(area)) {
    ZnGRegionDestroy(area);
    return;
  }
  // The mask borrows the shape's pixels, so the shape must not be released while the surface is in
  // use.
  const ZnWin32Mask mask = {shape->width, shape->height, shape->stride, shape->mask};
  HGDIOBJ previous = SelectObject(second_memory_dc_, data->layered_bitmap);
  {
    // The inner block ends the surface's life before the bitmap is taken out of the context it
    // draws to.
    ZnWin32WindowSurface surface(window, second_memory_dc_, memory_dc_, area, &mask, true);
    if (surface.Lock()) {
      if (data->stack != nullptr && data->stack->Get() != nullptr) data->stack->Get()->RenderToSurface(&surface, area);
      surface.Unlock();
    }
  }
  if (previous != nullptr) SelectObject(second_memory_dc_, previous);
  ZnGRegionDestroy(area);
  PushLayeredWindow(window, data);
}

void ZnWin32Screen::PushLayeredWindow(HWND window, ZnStackWindowData* data) {
  // Without a shape or a bitmap there is nothing to show, as when the alpha changes after the
  // bitmap could not be made.
  if (data->alpha_shape == nullptr || data->layered_bitmap == nullptr) return;
  HGDIOBJ previous = SelectObject(second_memory_dc_, data->layered_bitmap);
  const SIZE size = {static_cast<LONG>(data->alpha_shape->width), static_cast<LONG>(data->alpha_shape->height)};
  const POINT origin = {0, 0};
  // Each pixel's own alpha is multiplied by the window's: with layered_alpha 127 a solid pixel
  // shows at about half strength.
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, data->layered_alpha, AC_SRC_ALPHA};
  // The null position leaves the window where it is, while the size makes it as large as the
  // shape.
  UpdateLayeredWindow(window, nullptr, nullptr, &size, second_memory_dc_, &origin, 0, &blend, ULW_ALPHA);
  if (previous != nullptr) SelectObject(second_memory_dc_, previous);
}

void ZnWin32Screen::SetStackWindowRect(ZnWindow window, const ZnStackWindowTraits& traits, const ZnRectangle& rect,
                                       ZnRectangle* r_rect) {
  HWND handle = window == nullptr ? nullptr : window->Window();
  *r_rect = rect;
  if (handle == nullptr) return;
  // Read from the window rather than from the traits, as ApplyWindowAlpha changes the extended
  // style in place.
  DWORD style = static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_STYLE));
  DWORD ex_style = static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_EXSTYLE));
  (void)traits;
  RECT grown = GrownRect(this, rect, style, ex_style);
  RECT outer;
  if (!GetWindowRect(handle, &outer)) return;
  // The comparison is made in logical units, the units of rect, so a window already in place is
  // not moved.
  ScreenToLogicalRect(r_rect, FromRect(outer));
  if (r_rect->x != rect.x || r_rect->y != rect.y || r_rect->width != rect.width || r_rect->height != rect.height)
    MoveWindow(handle, grown.left, grown.top, grown.right - grown.left, grown.bottom - grown.top, true);
}

bool ZnWin32Screen::GetStackWindowRect(ZnWindow window, ZnRectangle* r_rect) {
  HWND handle = window == nullptr ? nullptr : window->Window();
  RECT outer;
  // On failure r_rect is left as it was.
  if (handle == nullptr || !GetWindowRect(handle, &outer)) return false;
  ScreenToLogicalRect(r_rect, FromRect(outer));
  return true;
}

void ZnWin32Screen::EnableStackWindow(ZnWindow window, bool enable) {
  if (window != nullptr && window->Window() != nullptr) EnableWindow(window->Window(), enable);
}

// Fills in the answer to a window's question about its smallest, largest and maximised size. For a
// window without stack data the values already in x_info stand.
void ZnWin32Screen::GetStackSizeLimits(HWND window, MINMAXINFO* x_info) {
  ZnStackWindowData* data = StackWindowData(window);
  if (data == nullptr || x_info == nullptr) return;
  const ZnStackWindowTraits& traits = data->traits;
  DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  DWORD ex_style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  ZnRectangle device;
  LogicalToScreenRect(&device, traits.rect);
  RECT grown = GrownRect(this, traits.rect, style, ex_style);
  // What the frame adds around the content, in device pixels. It is 0 where the styles have no
  // frame.
  int32_t extra_width = (grown.right - grown.left) - device.width;
  int32_t extra_height = (grown.bottom - grown.top) - device.height;
  // The stack's limits are logical: they become device pixels before they
  // meet the frame's device-pixel sizes.
  float scale = GetSystemPixelScale();
  // Rounds down: at a scale of 1.5 a limit of 101 becomes 151.
  auto device_size = [scale](uint16_t value) { return static_cast<int32_t>(std::floor(value * scale)); };
  int32_t min_width = device_size(traits.min_width);
  int32_t min_height = device_size(traits.min_height);
  int32_t max_width = device_size(traits.max_width);
  int32_t max_height = device_size(traits.max_height);
  const ZnDisplayInfo* display = FindDisplayForRect(traits.rect);
  // Just the modes below modal, 1 to 4, get a maximised size and position of their own; the others
  // keep the system's.
  if (traits.mode < kModeModal && display != nullptr) {
    ZnRectangle area = display->workarea;
    const ZnRectangle& bounding = Znwindowboundingrect;
    // The engine's bounding rectangle counts just when its top left corner lies in this display's
    // work area.
    if (ZnRectangleContainsPoint(area, bounding.x, bounding.y)) area = ZnRectangleIntersect(area, bounding);
    // An area smaller than the whole display is grown by half the frame's width, so that the frame
    // falls outside it: 16 extra pixels make it 8 larger on each side.
    if (area.x != display->viewport.x || area.y != display->viewport.y || area.width != display->viewport.width ||
        area.height != display->viewport.height)
      area = ZnRectangleInset(area, -(extra_width / 2));
    ZnRectangle maximised;
    ZnRectangle viewport;
    LogicalToScreenRect(&maximised, area);
    LogicalToScreenRect(&viewport, display->viewport);
    x_info->ptMaxSize = {std::min(static_cast<int32_t>(maximised.width), extra_width + max_width),
                         std::min(static_cast<int32_t>(maximised.height), extra_height + max_height)};
    // Windows wants this position relative to the display, so the display's own origin is
    // subtracted.
    x_info->ptMaxPosition = {maximised.x - viewport.x, maximised.y - viewport.y};
  }
  x_info->ptMinTrackSize = {extra_width + min_width, extra_height + min_height};
  // Capped at the largest signed 16-bit value: a limit of 65535 at scale 1 becomes 32767.
  x_info->ptMaxTrackSize = {std::min(extra_width + max_width, 32767), std::min(extra_height + max_height, 32767)};
}

void ZnWin32Screen::PaintStackWindow(HWND window) {
  ZnStackWindowData* data = StackWindowData(window);
  // GetUpdateRgn fills a region that exists already, so an empty one is made first. It has to be
  // asked before BeginPaint, which clears the update region.
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  ZnGRegionRef region = nullptr;
  bool have_region = update != nullptr && GetUpdateRgn(window, update, false) != ERROR &&
                     ZnWin32RegionToGraphicsRegion(update, &region);
  if (update != nullptr) DeleteObject(update);
  // A layered window is not painted: its bitmap is drawn and shown.
  if (data != nullptr && data->alpha_shape != nullptr) {
    // There is no BeginPaint on this path, so the area is marked valid by hand; otherwise Windows
    // would send WM_PAINT again and again.
    ValidateRect(window, nullptr);
    if (have_region) RedrawLayeredWindow(window, data, region);
    if (region != nullptr) ZnGRegionDestroy(region);
    return;
  }
  PAINTSTRUCT paint;
  // Called even when nothing can be rendered, since this is what marks the window as painted.
  HDC dc = BeginPaint(window, &paint);
  if (have_region && dc != nullptr && data != nullptr && data->stack != nullptr && data->stack->Get() != nullptr) {
    ZnWin32WindowSurface surface(window, dc, memory_dc_, region, nullptr, true);
    if (surface.Lock()) {
      data->stack->Get()->RenderToSurface(&surface, region);
      surface.Unlock();
    }
  }
  if (dc != nullptr) EndPaint(window, &paint);
  if (region != nullptr) ZnGRegionDestroy(region);
}

// Draws the region before returning, on either path. The region stays the caller's, and scale
// takes its coordinates to those of the window.
void ZnWin32Screen::RedrawStackWindow(ZnWindow window, ZnGRegionRef region, float scale) {
  HWND handle = window == nullptr ? nullptr : window->Window();
  if (handle == nullptr || region == nullptr) return;
  ZnGRegionRef scaled = region;
  ZnGRegionRef made = nullptr;
  // At a scale of 2, a 20 by 20 square at 10,10 becomes 40 by 40 at 20,20. With scale 1, or if the
  // transform fails, the region is used as given, and made tells whether there is a copy to
  // destroy.
  if (scale != 1.0f && ZnGRegionTransform(region, ZnGAffineTransformMakeScale(scale, scale), &made)) scaled = made;
  ZnStackWindowData* data = StackWindowData(handle);
  if (data != nullptr && data->alpha_shape != nullptr) {
    RedrawLayeredWindow(handle, data, scaled);
    if (made != nullptr) ZnGRegionDestroy(made);
    return;
  }
  HRGN invalid = nullptr;
  if (ZnWin32RegionFromGraphicsRegion(scaled, &invalid)) {
    InvalidateRgn(handle, invalid, false);
    // InvalidateRgn just reads the region, unlike SetWindowRgn, so it is deleted here.
    DeleteObject(invalid);
    // Sends WM_PAINT straight to the window instead of waiting for the message queue.
    UpdateWindow(handle);
  }
  if (made != nullptr) ZnGRegionDestroy(made);
}

HRGN ZnWin32Screen::CreateRegionFromMask(const ZnGRaster* raster) { return ZnWin32CreateRegionFromMask(raster); }
