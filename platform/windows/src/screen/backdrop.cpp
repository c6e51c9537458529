// The backdrop: a borderless window behind the stacks, filled with a
// colour or with the pattern of an image found by id, that two requesters
// show and hide, that shows the busy, the script's, the default or the
// arrow cursor, that stays behind the stack windows, and whose clicks bring a stack window forward and become
// "mouseDownInBackdrop" and "mouseUpInBackdrop" for the default stack's
// current card.
#include "engine/default_cursor.h"
#include "engine/engine_globals.h"
#include "engine/objects_hooks.h"
#include "engine/window_events_hooks.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "render/fill_pattern.h"
#include "screen/screen_private.h"
#include "windows/gdi_utilities.h"
#include "windows/win32_screen.h"

namespace {

constexpr uint32_t kRequesterCount = 2;

ZnWin32Screen* TheScreen() { return static_cast<ZnWin32Screen*>(Znscreen); }

// The installer shows no backdrop without a user interface.
bool HasUserInterface() { return !Znnoui; }

// The button number of a click message: 1 for the left button, 2 for the
// right and the middle one.
int32_t ButtonNumber(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ? 1 : 2;
}

constexpr uint32_t kArrowCursor = 8;
constexpr uint32_t kBusyCursor = 14;

// The cursor over the backdrop: the busy one while the engine is busy, else
// the one a script set, else the default cursor a script set, else the
// arrow.
void SetBackdropCursor(ZnWin32Screen* screen) {
  uint32_t number = kArrowCursor;
  if (Znbusycursor) {
    number = kBusyCursor;
  } else if (Znscriptcursor != 0 && Znscriptcursor < kZnCursorCount) {
    number = Znscriptcursor;
  } else if (Zndefaultcursor != nullptr) {
    screen->SetCursor(nullptr, static_cast<ZnCursorRecord*>(Zndefaultcursor));
    return;
  }
  screen->SetCursor(nullptr, static_cast<ZnCursorRecord*>(Zncursors[number]));
}

// The first shown window of the open stacks, front first: the top stack's
// when it is shown.
bool FindShownWindow(void* context, ZnObjectBase*, ZnWindow window, bool, bool visible) {
  if (window == nullptr || !visible) return true;
  *static_cast<ZnWindow*>(context) = window;
  return false;
}

void ActivateStackWindow() {
  ZnWindow shown = nullptr;
  ZnEngineVisitStackWindows(FindShownWindow, &shown);
  if (shown != nullptr && shown->Window() != nullptr) ::ShowWindow(shown->Window(), SW_SHOW);
}

void SendToDefaultCard(ZnNameRef message, int32_t button) {
  ZnObjectBase* stack = Zndefaultstack.Get();
  ZnObjectBase* card = stack == nullptr ? nullptr : stack->GetCard(0);
  if (card != nullptr) card->SendMessageWithNumber(message, button);
}

}  // namespace

LRESULT ZnWin32BackdropWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ZnWin32Screen* screen = TheScreen();
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (dc != nullptr && screen != nullptr) screen->PaintBackdrop(window, dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      if (screen != nullptr) screen->PaintBackdrop(window, reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_SETCURSOR:
      if (screen != nullptr) SetBackdropCursor(screen);
      return 0;
    case WM_WINDOWPOSCHANGING:
      // Whatever moves the backdrop in z-order, it stays behind the stack
      // windows.
      ZnWin32PlaceInStackOrder(window, nullptr, reinterpret_cast<WINDOWPOS*>(lParam));
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      ActivateStackWindow();
      SendToDefaultCard(ZnNAME("mouseDownInBackdrop"), ButtonNumber(message));
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      SendToDefaultCard(ZnNAME("mouseUpInBackdrop"), ButtonNumber(message));
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

void ZnWin32Screen::ShowBackdrop(uint32_t kind) {
  if (!HasUserInterface() || kind >= kRequesterCount || backdrop_requests_[kind]) return;
  backdrop_requests_[kind] = true;
  if (backdrop_window_ != nullptr) ::DestroyWindow(backdrop_window_);
  backdrop_window_ = nullptr;
  CreateBackdropWindow();
  if (backdrop_window_ == nullptr) return;
  ::InvalidateRect(backdrop_window_, nullptr, true);
  ::ShowWindow(backdrop_window_, SW_SHOW);
  // Shown, it goes behind the stack windows that are there.
  ::SetWindowPos(backdrop_window_, HWND_BOTTOM(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ZnWin32Screen::HideBackdrop(uint32_t kind) {
  if (!HasUserInterface() || kind >= kRequesterCount || !backdrop_requests_[kind]) return;
  backdrop_requests_[kind] = false;
  if (backdrop_window_ == nullptr) return;
  if (!backdrop_requests_[0] && !backdrop_requests_[1]) {
    ::ShowWindow(backdrop_window_, SW_HIDE);
  } else {
    ::InvalidateRect(backdrop_window_, nullptr, true);
  }
}

void ZnWin32Screen::ConfigureBackdrop(const ZnColor* color, uint32_t pattern, ZnObjectBase* object) {
  const ZnColor given = color != nullptr ? *color : ZnColor{0, 0, 0, 0};
  if (given.red == backdrop_color_.red && given.green == backdrop_color_.green &&
      given.blue == backdrop_color_.blue && pattern == backdrop_pattern_ && object == backdrop_object_)
    return;
  backdrop_color_ = given;
  backdrop_pattern_ = pattern;
  backdrop_object_ = object;
  if ((backdrop_requests_[0] || backdrop_requests_[1]) && backdrop_window_ != nullptr)
    ::InvalidateRect(backdrop_window_, nullptr, true);
}

void ZnWin32Screen::CreateBackdropWindow() {
  ZnDisplayInfo* displays = nullptr;
  uint32_t count = 0;
  if (!ListDisplays(true, &displays, &count) || count == 0) {
    ZnMemoryDeleteArray(displays);
    return;
  }
  const ZnDisplayInfo first = displays[0];
  ZnMemoryDeleteArray(displays);
  uint16_t width = first.workarea.width;
  uint16_t height = first.workarea.height;
  if (task_bar_hidden_) {
    ShowTaskBar();
    width = first.viewport.width;
    height = first.viewport.height;
  } else if (first.workarea.height == first.viewport.height && height > 2) {
    // A task bar that hides itself leaves a strip to reach it through.
    height = static_cast<uint16_t>(height - 2);
  }
  backdrop_rect_ = ZnRectangle{0, 0, width, height};
  backdrop_scale_ = first.pixel_scale > 0 ? first.pixel_scale : 1.0f;
  ZnRectangle device;
  LogicalToScreenRect(&device, backdrop_rect_);
  backdrop_window_ = ::CreateWindowExA(0, "ZnBackdropWinClass", "", WS_POPUP, device.x, device.y, device.width,
                                     device.height, dummy_window_, nullptr, nullptr, nullptr);
}

void ZnWin32Screen::MoveBackdropToWorkArea() {
  if (backdrop_window_ == nullptr || (!backdrop_requests_[0] && !backdrop_requests_[1])) return;
  ZnDisplayInfo* displays = nullptr;
  uint32_t count = 0;
  if (!ListDisplays(true, &displays, &count) || count == 0) {
    ZnMemoryDeleteArray(displays);
    return;
  }
  const ZnRectangle area = displays[0].workarea;
  ZnMemoryDeleteArray(displays);
  backdrop_rect_ = ZnRectangle{0, 0, area.width, area.height};
  ::SetWindowPos(backdrop_window_, nullptr, area.x, area.y, area.width, area.height, SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(backdrop_window_, nullptr, true);
}

void ZnWin32Screen::PaintBackdrop(HWND window, HDC dc) {
  RECT client;
  if (dc == nullptr || !::GetClientRect(window, &client)) return;
  const int32_t width = client.right - client.left;
  const int32_t height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return;
  HBITMAP bitmap = nullptr;
  void* pixels = nullptr;
  if (!ZnWin32CreateDIBSection32(second_memory_dc_, width, height, &bitmap, &pixels)) return;
  ZnGContextRef context = nullptr;
  bool painted = false;
  if (ZnGContextCreateWithPixels(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                 static_cast<uint32_t>(width) * 4, pixels, true, &context)) {
    ZnGContextScaleCTM(context, backdrop_scale_, backdrop_scale_);
    // A pattern is the image of that id among the loaded stacks, tiled;
    // without one the colour fills.
    ZnPattern* pattern =
        backdrop_pattern_ != 0 ? ZnEngineObjectsMakeImagePattern(ZnEngineObjectsFindImageById(backdrop_pattern_))
                               : nullptr;
    ZnGImageRef image = nullptr;
    ZnGAffineTransform transform = {};
    if (pattern != nullptr &&
        ZnPatternLockImage(pattern, ZnGAffineTransformMakeScale(backdrop_scale_, backdrop_scale_), &image,
                           &transform)) {
      ZnGContextSetFillPattern(context, image, transform, static_cast<ZnGImageFilter>(0));
      ZnPatternUnlockImage(pattern, image);
    } else {
      ZnGContextSetFillRGBAColor(context, backdrop_color_.red / 65535.0f, backdrop_color_.green / 65535.0f,
                                 backdrop_color_.blue / 65535.0f, 1.0f);
    }
    ZnPatternRelease(pattern);
    ZnGContextAddRectangle(context, ZnGRectangle{float(backdrop_rect_.x), float(backdrop_rect_.y),
                                                 float(backdrop_rect_.width), float(backdrop_rect_.height)});
    ZnGContextFill(context);
    painted = ZnGContextIsValid(context);
    ZnGContextRelease(context);
  } else {
    ZnErrorRef error;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
  }
  if (painted) {
    HGDIOBJ previous = ::SelectObject(memory_dc_, bitmap);
    ::BitBlt(dc, 0, 0, width, height, memory_dc_, 0, 0, SRCCOPY);
    if (previous != nullptr) ::SelectObject(memory_dc_, previous);
    backdrop_paints_ += 1;
  }
  ::DeleteObject(bitmap);
}
