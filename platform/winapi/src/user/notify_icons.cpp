// Icons in the notification area: a small window per icon that shows the
// icon's pixels and posts what the mouse does on it to the owner; on X11
// the window is offered to the XEmbed system tray.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "user/cursors.h"
#include "user/desktop_state.h"
#include "user/x11_library.h"
#include "user/x11_watchers.h"
#include "winapi/notify_icon.h"

namespace {

constexpr char16_t kClassName[] = u"ZnNotifyIconClass";
// The size the window starts at; a tray gives it the size it wants.
constexpr int kIconSize = 24;
// What shows behind the icon's transparent pixels.
constexpr uint32_t kBackground = 0xFFD4D0C8u;
// The system tray protocol's opcode for docking an icon window, and
// XEmbed's flag asking the embedder to map the window.
constexpr long kSystemTrayRequestDock = 0;
constexpr long kXEmbedMapped = 1;

struct NotifyIcon {
  HWND owner = nullptr;
  UINT id = 0;
  UINT callback = 0;
  // Premultiplied packed pixels of the icon, rows top to bottom.
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
  std::u16string tip;
  HWND window = nullptr;
  bool shown = false;
};

std::vector<NotifyIcon*>& Icons() {
  static std::vector<NotifyIcon*> icons;
  return icons;
}

bool g_offscreen_tray = false;
RECT g_offscreen_place = {0, 0, 0, 0};

NotifyIcon* Find(HWND owner, UINT id) {
  for (NotifyIcon* icon : Icons())
    if (icon->owner == owner && icon->id == id) return icon;
  return nullptr;
}

NotifyIcon* FindByWindow(HWND window) {
  for (NotifyIcon* icon : Icons())
    if (icon->window == window) return icon;
  return nullptr;
}

void Forget(NotifyIcon* icon) {
  auto& icons = Icons();
  icons.erase(std::remove(icons.begin(), icons.end(), icon), icons.end());
  delete icon;
}

// The icon's pixels scaled to the window (nearest pixel), laid over the
// tray's background colour by their alpha.
void Paint(const NotifyIcon& icon) {
  ZnDesktopWindow* window = ZnDesktopFind(icon.window);
  if (window == nullptr || window->pixels == nullptr) return;
  for (int y = 0; y < window->pixel_height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(window->pixels) + size_t(y) * window->stride);
    for (int x = 0; x < window->pixel_width; ++x) {
      uint32_t pixel = kBackground;
      if (icon.width > 0 && icon.height > 0) {
        const int from_x = x * icon.width / window->pixel_width;
        const int from_y = y * icon.height / window->pixel_height;
        const uint32_t source = icon.pixels[size_t(from_y) * size_t(icon.width) + size_t(from_x)];
        const uint32_t alpha = source >> 24;
        pixel = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
          const uint32_t s = (source >> shift) & 0xFF;
          const uint32_t d = (kBackground >> shift) & 0xFF;
          pixel |= std::min<uint32_t>(255, s + (d * (255 - alpha) + 127) / 255) << shift;
        }
      }
      row[x] = pixel;
    }
  }
  ZnDesktopPresent(window, RECT{0, 0, window->pixel_width, window->pixel_height});
}

LRESULT IconProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  NotifyIcon* icon = FindByWindow(window);
  switch (message) {
    case WM_PAINT:
      if (icon != nullptr) Paint(*icon);
      ValidateRect(window, nullptr);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      // The shell posts the icon's notices: the owner takes them in its
      // own time, as it takes input.
      if (icon != nullptr && icon->callback != 0 && IsWindow(icon->owner))
        PostMessageW(icon->owner, icon->callback, icon->id, static_cast<LPARAM>(message));
      return 0;
    case WM_WINDOWPOSCHANGING:
      // A click on the icon neither raises it nor takes the focus from
      // the application's windows.
      reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOACTIVATE | SWP_NOZORDER;
      return 0;
    case WM_DESTROY:
      // The desktop closing takes the icon with its window.
      if (icon != nullptr) Forget(icon);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void TakeIcon(NotifyIcon* icon, HICON handle) {
  icon->pixels.clear();
  icon->width = icon->height = 0;
  if (handle == nullptr || ZnCursorSystemId(handle) != 0 || handle->width <= 0 || handle->height <= 0) return;
  icon->pixels = handle->pixels;
  icon->width = handle->width;
  icon->height = handle->height;
}

void TakeTip(NotifyIcon* icon, const char16_t* tip) {
  size_t length = 0;
  while (length < 127 && tip[length] != 0) length += 1;
  icon->tip.assign(tip, length);
  if (icon->window != nullptr) SetWindowTextW(icon->window, icon->tip.c_str());
}

std::string TraySelectionName(Display* display) {
  return "_NET_SYSTEM_TRAY_S" + std::to_string(Znx11.XDefaultScreen(display));
}

// Offers the window to the X display's system tray, when one runs: the
// owner of _NET_SYSTEM_TRAY_S<screen> hears SYSTEM_TRAY_REQUEST_DOCK and
// embeds the window (XEmbed, asked to map it).
bool DockWithX11Tray(HWND window) {
  auto* display = static_cast<Display*>(ZnDesktopX11Display());
  const Window icon_window = ZnDesktopX11Window(window);
  if (display == nullptr || icon_window == 0) return false;
  const std::string selection = TraySelectionName(display);
  const Window tray = Znx11.XGetSelectionOwner(display, Znx11.XInternAtom(display, selection.c_str(), False));
  if (tray == None) return false;
  const Atom info = Znx11.XInternAtom(display, "_XEMBED_INFO", False);
  const long info_words[2] = {0, kXEmbedMapped};
  Znx11.XChangeProperty(display, icon_window, info, info, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(info_words), 2);
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = tray;
  event.xclient.message_type = Znx11.XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = kSystemTrayRequestDock;
  event.xclient.data.l[2] = static_cast<long>(icon_window);
  Znx11.XSendEvent(display, tray, False, NoEventMask, &event);
  Znx11.XFlush(display);
  return true;
}

// The tray's comings and goings: a tray that starts announces itself with
// a MANAGER message to the root window, and the icons not shown yet are
// offered to it; a tray that ends leaves its icons to the root window,
// where they are hidden until the next tray takes them.
bool WatchTray(XEvent& event) {
  auto* display = static_cast<Display*>(ZnDesktopX11Display());
  if (display == nullptr) return false;
  if (event.type == ClientMessage && event.xclient.format == 32 &&
      event.xclient.message_type == Znx11.XInternAtom(display, "MANAGER", False) &&
      static_cast<Atom>(event.xclient.data.l[1]) ==
          Znx11.XInternAtom(display, TraySelectionName(display).c_str(), False)) {
    for (NotifyIcon* icon : std::vector<NotifyIcon*>(Icons())) {
      if (icon->shown || icon->window == nullptr || !DockWithX11Tray(icon->window)) continue;
      icon->shown = true;
      ShowWindow(icon->window, SW_SHOWNOACTIVATE);
    }
    return true;
  }
  if (event.type == ReparentNotify &&
      event.xreparent.parent == Znx11.XRootWindow(display, Znx11.XDefaultScreen(display))) {
    for (NotifyIcon* icon : Icons()) {
      if (icon->window == nullptr || ZnDesktopX11Window(icon->window) != event.xreparent.window) continue;
      if (icon->shown) {
        icon->shown = false;
        ShowWindow(icon->window, SW_HIDE);
      }
      return true;
    }
  }
  return false;
}

// Hears of trays on the display from the first icon on: the root window's
// structure events bring the MANAGER messages.
void WatchForTrays() {
  auto* display = static_cast<Display*>(ZnDesktopX11Display());
  if (display == nullptr) return;
  ZnX11SetEventWatcher(&WatchTray);
  Znx11.XSelectInput(display, Znx11.XRootWindow(display, Znx11.XDefaultScreen(display)), StructureNotifyMask);
}

// The place of the next icon in the offscreen tray: left of the icons
// shown there already.
RECT NextOffscreenPlace() {
  RECT place = g_offscreen_place;
  const LONG width = place.right - place.left;
  for (NotifyIcon* icon : Icons()) {
    if (!icon->shown || icon->window == nullptr) continue;
    place.left -= width;
    place.right -= width;
  }
  return place;
}

bool MakeWindow(NotifyIcon* icon) {
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_DBLCLKS;
  window_class.lpfnWndProc = &IconProcedure;
  window_class.lpszClassName = kClassName;
  // Registered once per desktop: a second registration fails, harmlessly.
  RegisterClassExW(&window_class);
  const bool offscreen = ZnDesktopGetKind() == ZnDesktopKind::kOffscreen;
  RECT place = {-2 * kIconSize, -2 * kIconSize, -kIconSize, -kIconSize};
  if (offscreen && g_offscreen_tray) place = NextOffscreenPlace();
  // Kept off the screen and away from the window manager until a tray
  // takes it in.
  icon->window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, icon->tip.c_str(), WS_POPUP,
                                 place.left, place.top, std::max<LONG>(place.right - place.left, 1),
                                 std::max<LONG>(place.bottom - place.top, 1), nullptr, nullptr, nullptr, nullptr);
  if (icon->window == nullptr) return false;
  SetWindowTextW(icon->window, icon->tip.c_str());
  if (offscreen) {
    icon->shown = g_offscreen_tray;
  } else {
    WatchForTrays();
    icon->shown = DockWithX11Tray(icon->window);
  }
  if (icon->shown) ShowWindow(icon->window, SW_SHOWNOACTIVATE);
  return true;
}

}  // namespace

bool Shell_NotifyIconW(DWORD message, const NOTIFYICONDATAW* data) {
  if (data == nullptr || !ZnDesktopIsOpen()) return false;
  NotifyIcon* icon = Find(data->hWnd, data->uID);
  switch (message) {
    case NIM_ADD: {
      if (icon != nullptr) return false;
      icon = new (std::nothrow) NotifyIcon();
      if (icon == nullptr) return false;
      icon->owner = data->hWnd;
      icon->id = data->uID;
      if ((data->uFlags & NIF_MESSAGE) != 0) icon->callback = data->uCallbackMessage;
      if ((data->uFlags & NIF_ICON) != 0) TakeIcon(icon, data->hIcon);
      if ((data->uFlags & NIF_TIP) != 0) TakeTip(icon, data->szTip);
      Icons().push_back(icon);
      if (!MakeWindow(icon)) {
        Forget(icon);
        return false;
      }
      return true;
    }
    case NIM_MODIFY:
      if (icon == nullptr) return false;
      if ((data->uFlags & NIF_MESSAGE) != 0) icon->callback = data->uCallbackMessage;
      if ((data->uFlags & NIF_ICON) != 0) TakeIcon(icon, data->hIcon);
      if ((data->uFlags & NIF_TIP) != 0) TakeTip(icon, data->szTip);
      if (icon->window != nullptr) InvalidateRect(icon->window, nullptr, false);
      return true;
    case NIM_DELETE:
      if (icon == nullptr) return false;
      if (HWND window = icon->window) {
        icon->window = nullptr;
        Forget(icon);
        DestroyWindow(window);
      } else {
        Forget(icon);
      }
      return true;
    default:
      return false;
  }
}

HWND ZnDesktopNotifyIconWindow(HWND owner, UINT id) {
  NotifyIcon* icon = Find(owner, id);
  return icon == nullptr ? nullptr : icon->window;
}

bool ZnDesktopNotifyIconShown(HWND owner, UINT id) {
  NotifyIcon* icon = Find(owner, id);
  return icon != nullptr && icon->shown && icon->window != nullptr;
}

bool ZnDesktopNotifyIconToolTip(HWND owner, UINT id, char16_t* r_tip, int capacity) {
  NotifyIcon* icon = Find(owner, id);
  if (icon == nullptr || r_tip == nullptr || capacity <= 0) return false;
  const size_t count = std::min(icon->tip.size(), static_cast<size_t>(capacity - 1));
  std::memcpy(r_tip, icon->tip.data(), count * sizeof(char16_t));
  r_tip[count] = 0;
  return true;
}

void ZnOffscreenSetTray(const RECT* place) {
  g_offscreen_tray = place != nullptr;
  g_offscreen_place = place != nullptr ? *place : RECT{0, 0, 0, 0};
}
