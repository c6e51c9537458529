// The desktop: opening and closing a backend, window classes, and windows
// with their records, z-order, geometry, visibility and settings.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "gdi/gdi_objects.h"
#include "user/desktop_state.h"
#include "winapi/imm.h"
#include "winapi/text.h"

namespace {

// The one open desktop, null while none is open. ZnDesktopFind looks handles up here, so no handle
// finds a window once the desktop is closed.
ZnDesktopState* g_desktop = nullptr;

// Where windows made with CW_USEDEFAULT go, stepping along the diagonal.
constexpr int kDefaultPlaceStep = 24;
// Steps by 24 and wraps at 192, so the first default window goes to (48, 48), the seventh to (192,
// 192) and the eighth to (24, 24). It is not reset when a desktop closes.
int g_default_place = 0;

// Converts in two calls, the first only for the length. Null text and a failed conversion give an
// empty string.
std::u16string ToUnicode(const char* text) {
  std::u16string units;
  if (text == nullptr) return units;
  int count = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (count <= 0) return units;
  units.resize(static_cast<size_t>(count));
  MultiByteToWideChar(CP_ACP, 0, text, -1, units.data(), count);
  // The count includes the terminating zero, which the string must not hold: "abc" counts 4 and is
  // cut to 3.
  units.resize(static_cast<size_t>(count - 1));
  return units;
}

// Names match exactly, case included. The pointer stays good while further classes are added, as
// each class is an object of its own; windows keep it for their lifetime.
const ZnWindowClass* FindClass(const std::u16string& name) {
  if (g_desktop == nullptr) return nullptr;
  for (const auto& window_class : g_desktop->classes)
    if (window_class->name == name) return window_class.get();
  return nullptr;
}

// Both RegisterClassEx forms end here. The atom is the class's position in the list, counted from
// 1, which leaves 0 to mean failure: no desktop, no procedure, an empty name or a name already
// taken.
ATOM Register(std::u16string name, UINT style, WNDPROC procedure, int extra_bytes, bool unicode) {
  if (g_desktop == nullptr || procedure == nullptr || name.empty() || FindClass(name) != nullptr) return 0;
  auto window_class = std::make_unique<ZnWindowClass>();
  window_class->name = std::move(name);
  window_class->style = style;
  window_class->procedure = procedure;
  // Bytes rounded up to whole LONG_PTR slots, with at least one slot: where LONG_PTR has 8 bytes,
  // 12 bytes make 2 slots and 0 bytes make 1.
  size_t slots = extra_bytes > 0 ? (static_cast<size_t>(extra_bytes) + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR) : 0;
  window_class->extra_slots = slots == 0 ? 1 : slots;
  window_class->unicode = unicode;
  g_desktop->classes.push_back(std::move(window_class));
  return static_cast<ATOM>(g_desktop->classes.size());
}

// The list a window stands in, front to back: its parent's children, or
// the top-level windows.
std::vector<ZnDesktopWindow*>& SiblingsOf(const ZnDesktopWindow* window) {
  ZnDesktopWindow* parent = ZnDesktopParentOf(window);
  return parent != nullptr ? parent->children : g_desktop->z_order;
}

// The window's children (and theirs) move with it: their rects are in
// screen pixels too. The backend moves their native windows with the
// parent's.
void ShiftChildren(ZnDesktopWindow* window, LONG dx, LONG dy) {
  for (ZnDesktopWindow* child : window->children) {
    child->rect.left += dx;
    child->rect.right += dx;
    child->rect.top += dy;
    child->rect.bottom += dy;
    ShiftChildren(child, dx, dy);
  }
}

// Makes the record, then the native window, then enters both tables, and only then sends
// WM_CREATE. Null means that a check failed, that the backend refused, or that the window was
// destroyed while handling WM_CREATE.
HWND Create(DWORD ex_style, const std::u16string& class_name, std::u16string title, DWORD style, int x, int y,
            int width, int height, HWND parent) {
  const ZnWindowClass* window_class = FindClass(class_name);
  if (window_class == nullptr || width <= 0 || height <= 0) return nullptr;
  ZnDesktopWindow* parent_record = nullptr;
  // A child needs a live parent, and its position is given relative to that parent: x 30 in a
  // parent at 100 is stored as 130.
  if ((style & WS_CHILD) != 0) {
    parent_record = ZnDesktopFind(parent);
    if (parent_record == nullptr) return nullptr;
    // Default placement puts a child at its parent's origin. This must come before the parent's
    // offset is added, which would hide the marker value.
    if (x == CW_USEDEFAULT) x = y = 0;
    x += parent_record->rect.left;
    y += parent_record->rect.top;
  }
  auto* window = new (std::nothrow) ZnDesktopWindow();
  if (window == nullptr) return nullptr;
  // Only x is tested; y is then replaced whatever it was.
  if (x == CW_USEDEFAULT) {
    g_default_place = (g_default_place + kDefaultPlaceStep) % (8 * kDefaultPlaceStep);
    x = y = kDefaultPlaceStep + g_default_place;
  }
  window->id = g_desktop->next_window_id++;
  window->window_class = window_class;
  window->unicode = window_class->unicode;
  // Visibility lives in `visible`, not in the style bits. The window starts hidden, and ShowWindow
  // at the end does the showing.
  window->style = style & ~WS_VISIBLE;
  window->ex_style = ex_style;
  window->rect = {x, y, x + width, y + height};
  window->title = std::move(title);
  // The `parent` argument has two meanings: for a WS_CHILD window it is the parent, for any other
  // an owner, kept only if it names a live window. At most one of the two fields is set.
  window->owner = parent_record == nullptr && ZnDesktopFind(parent) != nullptr ? parent : nullptr;
  window->parent = parent_record != nullptr ? parent : nullptr;
  window->extra.assign(window_class->extra_slots, 0);
  // Asked before the window enters any list, so a refusal needs nothing but the delete.
  if (!g_desktop->backend->CreateWindow(window)) {
    delete window;
    return nullptr;
  }
  // Entered before WM_CREATE, so that the procedure can already use its handle in other calls.
  g_desktop->windows[window->id] = window;
  SiblingsOf(window).insert(SiblingsOf(window).begin(), window);
  HWND handle = ZnDesktopHandle(window);
  SendMessageW(handle, WM_CREATE, 0, 0);
  // The procedure may have destroyed the window, which frees the record. Looking the handle up
  // again is how this file tests whether a record pointer may still be used after a message.
  if (ZnDesktopFind(handle) == nullptr) return nullptr;
  MINMAXINFO limits;
  g_desktop->backend->UpdateWindow(window, ZnDesktopQueryLimits(handle, &limits) ? &limits : nullptr);
  if ((style & WS_VISIBLE) != 0) ShowWindow(handle, SW_SHOW);
  return handle;
}

// Packs the width into the low 16 bits and the height into the next 16: 800 by 600 gives
// 0x02580320.
void SendSize(HWND handle, const ZnDesktopWindow* window, WPARAM kind) {
  LPARAM size = (window->rect.right - window->rect.left) & 0xFFFF;
  size |= static_cast<LPARAM>((window->rect.bottom - window->rect.top) & 0xFFFF) << 16;
  SendMessageW(handle, WM_SIZE, kind, size);
}

// Packs the screen position the same way. A negative coordinate keeps its low 16 bits, so -1
// travels as 0xFFFF.
void SendMove(HWND handle, const ZnDesktopWindow* window) {
  LPARAM point = window->rect.left & 0xFFFF;
  point |= static_cast<LPARAM>(window->rect.top & 0xFFFF) << 16;
  SendMessageW(handle, WM_MOVE, 0, point);
}

// The window's new place and size; messages for what changed.
void ApplyRect(HWND handle, ZnDesktopWindow* window, const RECT& rect, bool from_desktop) {
  bool moved = rect.left != window->rect.left || rect.top != window->rect.top;
  bool sized = rect.right - rect.left != window->rect.right - window->rect.left ||
               rect.bottom - rect.top != window->rect.bottom - window->rect.top;
  if (!moved && !sized) return;
  // The offset is taken from the old rect, so the children shift before the new one is stored.
  ShiftChildren(window, rect.left - window->rect.left, rect.top - window->rect.top);
  window->rect = rect;
  if (sized) {
    // The pixels take the new size before the repaint is asked for.
    g_desktop->backend->ResizePixels(window);
    InvalidateRect(handle, nullptr, false);
  }
  if (!from_desktop) g_desktop->backend->MoveWindow(window);
  if (ZnDesktopFind(handle) == nullptr) return;
  if (moved) SendMove(handle, window);
  // WM_MOVE may have destroyed the window, so it is looked up once more before WM_SIZE reads its
  // rect.
  if (sized && ZnDesktopFind(handle) != nullptr) SendSize(handle, window, window->iconic ? SIZE_MINIMIZED : SIZE_RESTORED);
}

// Changes the visible flag and the native window together, and returns early when nothing changes.
// It touches neither the iconic state nor activation; ShowWindow adds those.
void SetVisible(HWND handle, ZnDesktopWindow* window, bool visible) {
  if (window->visible == visible) return;
  window->visible = visible;
  g_desktop->backend->ShowWindow(window, visible);
  if (visible) {
    InvalidateRect(handle, nullptr, false);
  } else {
    // A hidden window must not keep the mouse capture or the keyboard focus.
    if (g_desktop->capture == handle) ReleaseCapture();
    if (g_desktop->focus == handle) SetFocus(nullptr);
  }
}

}  // namespace

// ---- The open desktop ------------------------------------------------------------------

ZnDesktopState* ZnDesktopState_() { return g_desktop; }

ZnDesktopBackend* ZnDesktopBackendGet() { return g_desktop == nullptr ? nullptr : g_desktop->backend.get(); }

bool ZnDesktopIsOpen() { return g_desktop != nullptr; }

namespace {

// Takes ownership of the backend and deletes it if the state cannot be allocated. A null backend
// returns before the current desktop is closed, so a backend that could not be made leaves that
// desktop open.
bool Open(ZnDesktopBackend* backend) {
  if (backend == nullptr) return false;
  if (g_desktop != nullptr) ZnDesktopClose();
  g_desktop = new (std::nothrow) ZnDesktopState();
  if (g_desktop == nullptr) {
    delete backend;
    return false;
  }
  g_desktop->backend.reset(backend);
  ZnQueueClear();
  return true;
}

}  // namespace

bool ZnDesktopOpenX11(const char* display_name, std::string* r_failure) {
  return Open(ZnDesktopMakeX11Backend(display_name, r_failure));
}

bool ZnDesktopOpenOffscreen() { return Open(ZnDesktopMakeOffscreenBackend()); }

void ZnDesktopClose() {
  if (g_desktop == nullptr) return;
  // Takes the rearmost window afresh on each turn, since destroying one runs window procedures
  // that may destroy others or change the order.
  while (!g_desktop->z_order.empty()) {
    ZnDesktopWindow* window = g_desktop->z_order.back();
    HWND handle = ZnDesktopHandle(window);
    DestroyWindow(handle);
    // A window whose procedure refused to go is taken off all the same.
    if (ZnDesktopFind(handle) != nullptr) {
      g_desktop->windows.erase(window->id);
      g_desktop->z_order.pop_back();
      g_desktop->backend->DestroyWindow(window);
      delete window;
    }
  }
  ZnQueueClear();
  delete g_desktop;
  g_desktop = nullptr;
}

ZnDesktopKind ZnDesktopGetKind() {
  return g_desktop == nullptr ? ZnDesktopKind::kNone : g_desktop->backend->Kind();
}

// Turns a handle into its record, or null when the desktop is closed, the handle is unknown or the
// window is being destroyed. Call it again after anything that may run a window procedure.
ZnDesktopWindow* ZnDesktopFind(HWND window) {
  if (g_desktop == nullptr || window == nullptr) return nullptr;
  uintptr_t value = reinterpret_cast<uintptr_t>(window);
  // Checked before the cast, which would otherwise cut a larger value down to some window's id:
  // 0x100000005 would become 5.
  if (value > UINT32_MAX) return nullptr;
  auto found = g_desktop->windows.find(static_cast<uint32_t>(value));
  if (found == g_desktop->windows.end() || found->second->destroying) return nullptr;
  return found->second;
}

// A handle is the window's id in pointer form and never the record's address. A stale handle
// therefore just fails the lookup.
HWND ZnDesktopHandle(const ZnDesktopWindow* window) {
  return window == nullptr ? nullptr : reinterpret_cast<HWND>(static_cast<uintptr_t>(window->id));
}

const std::vector<ZnDesktopWindow*>& ZnDesktopZOrder() {
  // Lets the function return a reference even while no desktop is open.
  static const std::vector<ZnDesktopWindow*> kNone;
  return g_desktop == nullptr ? kNone : g_desktop->z_order;
}

// Places the window directly behind `below` among its siblings, or at the front when `below` is
// null or not a sibling. With the order A, B, C, moving C behind A gives A, C, B. Children of one
// parent are ordered only among themselves.
void ZnDesktopMoveToFront(ZnDesktopWindow* window, ZnDesktopWindow* below) {
  auto& order = SiblingsOf(window);
  order.erase(std::remove(order.begin(), order.end(), window), order.end());
  // Positions are taken after the erase, which invalidates earlier iterators.
  auto at = order.begin();
  if (below != nullptr) {
    auto found = std::find(order.begin(), order.end(), below);
    if (found != order.end()) at = found + 1;
  }
  order.insert(at, window);
  g_desktop->backend->RaiseWindow(window, below);
}

namespace {

// Searches depth first and front to back, testing a window before its children. `context` is
// passed to `matches` unread.
ZnDesktopWindow* FindAmong(const std::vector<ZnDesktopWindow*>& windows,
                           bool (*matches)(const ZnDesktopWindow* window, const void* context), const void* context) {
  for (ZnDesktopWindow* window : windows) {
    if (matches(window, context)) return window;
    if (ZnDesktopWindow* child = FindAmong(window->children, matches, context)) return child;
  }
  return nullptr;
}

}  // namespace

ZnDesktopWindow* ZnDesktopFindNative(bool (*matches)(const ZnDesktopWindow* window, const void* context),
                                    const void* context) {
  if (g_desktop == nullptr) return nullptr;
  return FindAmong(g_desktop->z_order, matches, context);
}

// Null for a top-level window, and also when the parent's handle no longer finds a window.
ZnDesktopWindow* ZnDesktopParentOf(const ZnDesktopWindow* window) {
  return window == nullptr || window->parent == nullptr ? nullptr : ZnDesktopFind(window->parent);
}

// The rect in the parent's coordinates, or in screen coordinates for a top-level window: a child
// at 130 in a parent at 100 gives 30. It undoes the offset that Create adds.
RECT ZnDesktopPlacement(const ZnDesktopWindow* window) {
  RECT rect = window->rect;
  if (const ZnDesktopWindow* parent = ZnDesktopParentOf(window)) {
    rect.left -= parent->rect.left;
    rect.right -= parent->rect.left;
    rect.top -= parent->rect.top;
    rect.bottom -= parent->rect.top;
  }
  return rect;
}

// Calls the class's procedure directly, without the queue. A window that is gone answers 0.
LRESULT ZnDesktopCall(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return 0;
  return window->window_class->procedure(handle, message, wParam, lParam);
}

// Starts from limits that hardly restrict, a least size of 1 by 1 and a greatest of 32767 by
// 32767, and lets the procedure overwrite them in place. False when the window is gone, before the
// message or because of it.
bool ZnDesktopQueryLimits(HWND handle, MINMAXINFO* r_limits) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return false;
  *r_limits = MINMAXINFO{{0, 0}, {32767, 32767}, {0, 0}, {1, 1}, {32767, 32767}};
  SendMessageW(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(r_limits));
  return ZnDesktopFind(handle) != nullptr;
}

// `rect` is in the window's own pixels. It is cut to the pixel buffer, and an empty remainder
// never reaches the backend.
void ZnDesktopPresent(ZnDesktopWindow* window, const RECT& rect) {
  if (g_desktop == nullptr || window == nullptr) return;
  RECT clipped = {std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
                  std::min<LONG>(rect.right, window->pixel_width), std::min<LONG>(rect.bottom, window->pixel_height)};
  if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) return;
  g_desktop->backend->Present(window, clipped);
}

// ---- Classes ----------------------------------------------------------------------------

ATOM RegisterClassExW(const WNDCLASSEXW* window_class) {
  if (window_class == nullptr || window_class->lpszClassName == nullptr) return 0;
  return Register(window_class->lpszClassName, window_class->style, window_class->lpfnWndProc,
                  window_class->cbWndExtra, true);
}

// A null class name becomes an empty one in the conversion, which Register refuses. The false at
// the end marks the class, and the windows made from it, as not Unicode.
ATOM RegisterClassExA(const WNDCLASSEXA* window_class) {
  if (window_class == nullptr) return 0;
  return Register(ToUnicode(window_class->lpszClassName), window_class->style, window_class->lpfnWndProc,
                  window_class->cbWndExtra, false);
}

// ---- Windows ------------------------------------------------------------------------------

HWND CreateWindowExW(DWORD ex_style, const char16_t* class_name, const char16_t* title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU, void*, void*) {
  if (g_desktop == nullptr || class_name == nullptr) return nullptr;
  return Create(ex_style, class_name, title == nullptr ? u"" : title, style, x, y, width, height, parent);
}

HWND CreateWindowExA(DWORD ex_style, const char* class_name, const char* title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU, void*, void*) {
  if (g_desktop == nullptr || class_name == nullptr) return nullptr;
  return Create(ex_style, ToUnicode(class_name), ToUnicode(title), style, x, y, width, height, parent);
}

// The procedure hears WM_DESTROY while the window and its children still exist. Then the children
// go, then the shared state that names the window, and last the native window and the record. True
// also when the window vanished during one of these steps.
bool DestroyWindow(HWND handle) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return false;
  SendMessageW(handle, WM_DESTROY, 0, 0);
  ZnImmForgetWindow(handle);
  window = ZnDesktopFind(handle);
  if (window == nullptr) return true;
  // The children go with it, before its own native window.
  while (!window->children.empty()) {
    // The first child is read anew each time, because destroying one runs procedures that may
    // change the list.
    ZnDesktopWindow* child = window->children.front();
    DestroyWindow(ZnDesktopHandle(child));
    window = ZnDesktopFind(handle);
    if (window == nullptr) return true;
    auto& children = window->children;
    // Drops a child that is still first after its own destruction, so that the loop always moves
    // on.
    if (!children.empty() && children.front() == child) children.erase(children.begin());
  }
  if (g_desktop->capture == handle) g_desktop->capture = nullptr;
  // Done while the handle can still be found; the next steps hide the window from every lookup.
  if (g_desktop->focus == handle) SetFocus(nullptr);
  if (g_desktop->active == handle) g_desktop->active = nullptr;
  // From here ZnDesktopFind no longer gives this window. SiblingsOf finds children through their
  // parent's handle, so the children had to be gone before this mark is set.
  window->destroying = true;
  auto& timers = g_desktop->timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [handle](const ZnWindowTimer& timer) { return timer.window == handle; }),
               timers.end());
  // Top-level windows owned by this one are not destroyed with it; they only lose their owner.
  for (ZnDesktopWindow* other : g_desktop->z_order)
    if (other->owner == handle) other->owner = nullptr;
  auto& order = SiblingsOf(window);
  order.erase(std::remove(order.begin(), order.end(), window), order.end());
  g_desktop->windows.erase(window->id);
  // The backend still receives the whole record, so the delete comes after it.
  g_desktop->backend->DestroyWindow(window);
  delete window;
  return true;
}

bool IsWindow(HWND window) { return ZnDesktopFind(window) != nullptr; }

bool IsWindowUnicode(HWND handle) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  return window != nullptr && window->unicode;
}

HWND GetDesktopWindow() { return reinterpret_cast<HWND>(uintptr_t{1}); }

// Returns whether the window was visible before the call, not whether the call worked.
bool ShowWindow(HWND handle, int command) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return false;
  bool was_visible = window->visible;
  switch (command) {
    case SW_HIDE:
      SetVisible(handle, window, false);
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      // A minimised window counts as visible; `iconic` is a separate flag.
      SetVisible(handle, window, true);
      if (ZnDesktopFind(handle) == nullptr) break;
      // Minimising a window that is already minimised sends no second WM_SIZE.
      if (!window->iconic) {
        window->iconic = true;
        g_desktop->backend->IconifyWindow(window);
        if (g_desktop->focus == handle) SetFocus(nullptr);
        SendSize(handle, window, SIZE_MINIMIZED);
      }
      break;
    default: {
      // Only these three commands bring a minimised window back. Others that land here, such as
      // SW_SHOWNA, leave it iconic.
      bool restore = window->iconic && (command == SW_RESTORE || command == SW_SHOWNORMAL || command == SW_SHOW);
      if (restore) {
        window->iconic = false;
        // Called directly, because a minimised window normally still has `visible` set and
        // SetVisible would then return without telling the backend.
        g_desktop->backend->ShowWindow(window, true);
      }
      SetVisible(handle, window, true);
      if (ZnDesktopFind(handle) == nullptr) break;
      if (restore) {
        InvalidateRect(handle, nullptr, false);
        SendSize(handle, window, SIZE_RESTORED);
      }
      // A child window is shown in its parent: it takes no activation.
      bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && ZnDesktopFind(handle) != nullptr &&
                      window->enabled && window->parent == nullptr;
      if (activate) {
        ZnDesktopMoveToFront(window, nullptr);
        SetFocus(handle);
      }
      break;
    }
  }
  return was_visible;
}

// A window is visible only if its whole chain of parents is; the flag alone says nothing about a
// child in a hidden parent.
bool IsWindowVisible(HWND handle) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return false;
  for (; window != nullptr; window = ZnDesktopParentOf(window))
    if (!window->visible) return false;
  return true;
}

bool IsIconic(HWND handle) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  return window != nullptr && window->iconic;
}

// Works in stages: the procedure may amend the request, then come place and size, z-order,
// visibility, frame and focus. Each stage has its own flag, and the window is looked up again
// after the stages that send messages.
bool SetWindowPos(HWND handle, HWND insert_after, int x, int y, int width, int height, UINT flags) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return false;
  WINDOWPOS position = {handle, insert_after, x, y, width, height, flags};
  if ((flags & SWP_NOSENDCHANGING) == 0) {
    SendMessageW(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
    window = ZnDesktopFind(handle);
    if (window == nullptr) return false;
  }
  // The procedure may have rewritten the flags too, so its version replaces the argument.
  flags = position.flags;
  // Starts from the present rect, so a part excluded by SWP_NOMOVE or SWP_NOSIZE keeps its value.
  RECT rect = window->rect;
  if (const ZnDesktopWindow* parent = ZnDesktopParentOf(window)) {
    // A child's place is in its parent's client coordinates.
    position.x += parent->rect.left;
    position.y += parent->rect.top;
  }
  if ((flags & SWP_NOMOVE) == 0) {
    LONG width_now = rect.right - rect.left;
    LONG height_now = rect.bottom - rect.top;
    rect = {position.x, position.y, position.x + width_now, position.y + height_now};
  }
  // A width or height of zero or less leaves the whole size as it is.
  if ((flags & SWP_NOSIZE) == 0 && position.cx > 0 && position.cy > 0) {
    rect.right = rect.left + position.cx;
    rect.bottom = rect.top + position.cy;
  }
  ApplyRect(handle, window, rect, false);
  window = ZnDesktopFind(handle);
  if (window == nullptr) return false;
  if ((flags & SWP_NOZORDER) == 0) {
    HWND after = position.hwndInsertAfter;
    // A null `below` means the front. That also covers a handle that finds no window and, by the
    // next test, a window with another parent.
    ZnDesktopWindow* below = after == HWND_TOP() || after == HWND_TOPMOST() ? nullptr : ZnDesktopFind(after);
    if (below != nullptr && ZnDesktopParentOf(below) != ZnDesktopParentOf(window)) below = nullptr;
    // The bottom is the place behind the last sibling. If this window is already last, `below` is
    // the window itself and the order stays.
    if (after == HWND_BOTTOM()) below = SiblingsOf(window).empty() ? nullptr : SiblingsOf(window).back();
    if (below != window) ZnDesktopMoveToFront(window, below);
  }
  if ((flags & SWP_SHOWWINDOW) != 0) SetVisible(handle, window, true);
  if ((flags & SWP_HIDEWINDOW) != 0) SetVisible(handle, window, false);
  window = ZnDesktopFind(handle);
  if (window == nullptr) return true;
  // A changed frame makes the backend take the window's settings again, with size limits newly
  // asked from the procedure.
  if ((flags & SWP_FRAMECHANGED) != 0) {
    MINMAXINFO limits;
    bool asked = ZnDesktopQueryLimits(handle, &limits);
    if (ZnDesktopFind(handle) != nullptr) g_desktop->backend->UpdateWindow(window, asked ? &limits : nullptr);
  }
  if ((flags & SWP_NOACTIVATE) == 0 && window->visible && window->enabled && g_desktop->focus != handle)
    SetFocus(handle);
  return true;
}

// Goes through SetWindowPos, so the procedure still gets WM_WINDOWPOSCHANGING. For a child, x and
// y are relative to its parent. The repaint argument is ignored.
bool MoveWindow(HWND window, int x, int y, int width, int height, bool) {
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool GetWindowRect(HWND handle, RECT* r_rect) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return false;
  *r_rect = window->rect;
  return true;
}

// The client area is the whole window rect moved to the origin, as the rect includes no frame.
bool GetClientRect(HWND handle, RECT* r_rect) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return false;
  *r_rect = {0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
  return true;
}

// With no frame in the rect, the client origin is simply its top left corner.
bool ClientToScreen(HWND handle, POINT* x_point) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return false;
  x_point->x += window->rect.left;
  x_point->y += window->rect.top;
  return true;
}

bool ScreenToClient(HWND handle, POINT* x_point) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return false;
  x_point->x -= window->rect.left;
  x_point->y -= window->rect.top;
  return true;
}

// Client and window size are the same here, so the rect is left as it is.
bool AdjustWindowRectEx(RECT* x_rect, DWORD, bool, DWORD) { return x_rect != nullptr; }

// Searches the top-level windows from the front and gives the first one hit; children are never
// returned. Hidden, minimised and WS_EX_TRANSPARENT windows let the point through.
HWND WindowFromPoint(POINT point) {
  if (g_desktop == nullptr) return nullptr;
  for (ZnDesktopWindow* window : g_desktop->z_order) {
    if (!window->visible || window->iconic || (window->ex_style & WS_EX_TRANSPARENT) != 0) continue;
    const RECT& rect = window->rect;
    // Right and bottom are exclusive: a window from 10 to 20 is hit at 19 but not at 20.
    if (point.x < rect.left || point.x >= rect.right || point.y < rect.top || point.y >= rect.bottom) continue;
    // The shape is in window coordinates, so the screen point is shifted by the rect's corner
    // first.
    if (window->has_shape && !window->shape.Contains(point.x - rect.left, point.y - rect.top)) continue;
    // A window of its own alpha is looked through where it is clear.
    if (window->per_pixel_alpha && window->pixels != nullptr) {
      const int x = point.x - rect.left;
      const int y = point.y - rect.top;
      if (x >= window->pixel_width || y >= window->pixel_height) continue;
      // The stride counts bytes, so the row is found on a byte pointer. Alpha is the top byte of
      // each pixel.
      const uint32_t pixel =
          reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(window->pixels) + size_t(y) * window->stride)[x];
      if ((pixel >> 24) == 0) continue;
    }
    return ZnDesktopHandle(window);
  }
  return nullptr;
}

// Lists run front to back, so GW_HWNDNEXT is the sibling just behind, GW_HWNDPREV the one just in
// front, and GW_CHILD the frontmost child.
HWND GetWindow(HWND handle, UINT relation) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return nullptr;
  if (relation == GW_CHILD) return window->children.empty() ? nullptr : ZnDesktopHandle(window->children.front());
  auto& order = SiblingsOf(window);
  auto at = std::find(order.begin(), order.end(), window);
  if (relation == GW_HWNDNEXT) return at + 1 < order.end() ? ZnDesktopHandle(*(at + 1)) : nullptr;
  if (relation == GW_HWNDPREV) return at != order.begin() ? ZnDesktopHandle(*(at - 1)) : nullptr;
  return nullptr;
}

LONG_PTR GetWindowLongPtrW(HWND handle, int index) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return 0;
  switch (index) {
    case GWL_EXSTYLE:
      return window->ex_style;
    // The visible and minimised bits are not stored in `style`; they are added here from the
    // window's state.
    case GWL_STYLE:
      return static_cast<LONG_PTR>(window->style | (window->visible ? DWORD{WS_VISIBLE} : 0u) |
                                   (window->iconic ? DWORD{WS_MINIMIZE} : 0u));
    case GWLP_USERDATA:
      return window->user_data;
    default: {
      if (index < 0) return 0;
      // A byte offset becomes a slot number: where LONG_PTR has 8 bytes, 8 gives slot 1. An offset
      // past the last slot reads as 0.
      size_t slot = static_cast<size_t>(index) / sizeof(LONG_PTR);
      return slot < window->extra.size() ? window->extra[slot] : 0;
    }
  }
}

// Returns the former value, read before the change. The result 0 can also mean that the window or
// the index is unknown.
LONG_PTR SetWindowLongPtrW(HWND handle, int index, LONG_PTR value) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return 0;
  LONG_PTR old = GetWindowLongPtrW(handle, index);
  switch (index) {
    case GWL_EXSTYLE:
      window->ex_style = static_cast<DWORD>(value);
      g_desktop->backend->UpdateWindow(window, nullptr);
      break;
    case GWL_STYLE:
      // The two state bits are stripped, so writing the style neither shows nor minimises the
      // window; that is ShowWindow's work.
      window->style = static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_MINIMIZE);
      g_desktop->backend->UpdateWindow(window, nullptr);
      break;
    case GWLP_USERDATA:
      window->user_data = value;
      break;
    default: {
      if (index < 0) return 0;
      size_t slot = static_cast<size_t>(index) / sizeof(LONG_PTR);
      if (slot < window->extra.size()) window->extra[slot] = value;
      break;
    }
  }
  return old;
}

bool SetWindowTextW(HWND handle, const char16_t* text) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return false;
  window->title = text == nullptr ? u"" : text;
  g_desktop->backend->UpdateWindow(window, nullptr);
  return true;
}

bool SetWindowTextA(HWND handle, const char* text) {
  std::u16string units = ToUnicode(text);
  return SetWindowTextW(handle, units.c_str());
}

// The capacity includes the terminating zero: a title of 10 units with a capacity of 5 gives 4
// units and the zero, and returns 4.
int GetWindowTextW(HWND handle, char16_t* r_text, int capacity) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr || r_text == nullptr || capacity <= 0) return 0;
  size_t count = std::min(window->title.size(), static_cast<size_t>(capacity - 1));
  std::memcpy(r_text, window->title.data(), count * sizeof(char16_t));
  r_text[count] = 0;
  return static_cast<int>(count);
}

// Returns whether the window was disabled before the call. WM_ENABLE goes out only on a change,
// after a disabled window has given up the focus.
bool EnableWindow(HWND handle, bool enable) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return false;
  bool was_disabled = !window->enabled;
  if (window->enabled != enable) {
    window->enabled = enable;
    if (!enable && g_desktop->focus == handle) SetFocus(nullptr);
    if (ZnDesktopFind(handle) != nullptr) SendMessageW(handle, WM_ENABLE, enable ? 1 : 0, 0);
  }
  return was_disabled;
}

bool IsWindowEnabled(HWND handle) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  return window != nullptr && window->enabled;
}

// A child gives its parent and a top-level window its owner, so the result alone does not tell
// which of the two it is.
HWND GetParent(HWND handle) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return nullptr;
  return window->parent != nullptr ? window->parent : window->owner;
}

// Moves a window between sibling lists and keeps its place relative to its parent, so its screen
// position changes: 30 within a parent at 100 becomes 530 under a parent at 500. Null is returned
// on failure and also when the window had no parent.
HWND SetParent(HWND handle, HWND new_parent) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return nullptr;
  ZnDesktopWindow* parent = nullptr;
  if (new_parent != nullptr) {
    parent = ZnDesktopFind(new_parent);
    if (parent == nullptr) return nullptr;
    // Never into itself or into one of its own children.
    for (const ZnDesktopWindow* at = parent; at != nullptr; at = ZnDesktopParentOf(at))
      if (at == window) return nullptr;
  }
  HWND previous = window->parent;
  // Both the placement and the old sibling list depend on the present parent, so they are taken
  // before `parent` changes.
  const RECT placement = ZnDesktopPlacement(window);
  auto& old_siblings = SiblingsOf(window);
  old_siblings.erase(std::remove(old_siblings.begin(), old_siblings.end(), window), old_siblings.end());
  window->parent = parent != nullptr ? new_parent : nullptr;
  // A child has no owner, the same rule that Create follows.
  if (parent != nullptr) window->owner = nullptr;
  const LONG left = parent != nullptr ? parent->rect.left : 0;
  const LONG top = parent != nullptr ? parent->rect.top : 0;
  const RECT rect = {left + placement.left, top + placement.top, left + placement.right, top + placement.bottom};
  ShiftChildren(window, rect.left - window->rect.left, rect.top - window->rect.top);
  window->rect = rect;
  // The same call now gives the new parent's list, or the top-level one. The window joins it at
  // the front.
  auto& new_siblings = SiblingsOf(window);
  new_siblings.insert(new_siblings.begin(), window);
  g_desktop->backend->ReparentWindow(window);
  return previous;
}

// No menu object exists: the window's own handle stands for its system menu, and EnableMenuItem
// casts it back.
HMENU GetSystemMenu(HWND handle, bool) {
  return ZnDesktopFind(handle) == nullptr ? nullptr : reinterpret_cast<HMENU>(handle);
}

// Only the close item is known; any other gives -1. The item's state is the window's `can_close`
// flag, which the backend is told about.
int EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  ZnDesktopWindow* window = ZnDesktopFind(reinterpret_cast<HWND>(menu));
  if (window == nullptr || item != SC_CLOSE) return -1;
  int previous = window->can_close ? MF_ENABLED : MF_GRAYED;
  window->can_close = (enable & MF_GRAYED) == 0;
  g_desktop->backend->UpdateWindow(window, nullptr);
  return previous;
}

int SetWindowRgn(HWND handle, HRGN region, bool redraw) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return 0;
  window->has_shape = region != nullptr;
  if (region != nullptr) {
    window->shape = region->region;
    // The call takes over the region: its shape is copied into the window and the handle deleted,
    // so the caller must not use it again. On failure the region stays with the caller.
    DeleteObject(region);
  } else {
    window->shape.Clear();
  }
  g_desktop->backend->UpdateWindow(window, nullptr);
  if (redraw) InvalidateRect(handle, nullptr, false);
  return 1;
}

// Sets one alpha for the whole window and ends the per-pixel alpha of an earlier
// UpdateLayeredWindow. The colour key is ignored.
bool SetLayeredWindowAttributes(HWND handle, COLORREF, BYTE alpha, DWORD flags) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr || (window->ex_style & WS_EX_LAYERED) == 0) return false;
  if ((flags & LWA_ALPHA) != 0) window->alpha = alpha;
  window->per_pixel_alpha = false;
  g_desktop->backend->UpdateWindow(window, nullptr);
  return true;
}

// Copies the source's pixels into the window's buffer, then settles the alpha and presents.
// Without a source only the alpha part is done. The destination position is ignored, so the window
// does not move.
bool UpdateLayeredWindow(HWND handle, HDC, const POINT*, const SIZE* size, HDC source, const POINT* source_at,
                         COLORREF, const BLENDFUNCTION* blend, DWORD flags) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr || (window->ex_style & WS_EX_LAYERED) == 0 || window->pixels == nullptr) return false;
  if (source != nullptr) {
    ZnGdiTarget from;
    if (!ZnGdiGetTarget(source, &from)) return false;
    const int x0 = source_at != nullptr ? source_at->x : 0;
    const int y0 = source_at != nullptr ? source_at->y : 0;
    if (x0 < 0 || y0 < 0) return false;
    // Cut to what both sides hold: a window 100 wide and a source 120 wide read from x 50 give 70
    // columns.
    int width = std::min(window->pixel_width, from.width - x0);
    int height = std::min(window->pixel_height, from.height - y0);
    if (size != nullptr) {
      width = std::min<int>(width, size->cx);
      height = std::min<int>(height, size->cy);
    }
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = reinterpret_cast<const uint8_t*>(from.pixels) + size_t(y0 + y) * from.stride;
      // Width is negative when the start lies beyond the source's right edge; it must become 0
      // before the cast to an unsigned size.
      std::memcpy(reinterpret_cast<uint8_t*>(window->pixels) + size_t(y) * window->stride,
                  row + size_t(x0) * 4, size_t(std::max(width, 0)) * 4);
    }
  }
  window->alpha = blend != nullptr ? blend->SourceConstantAlpha : 255;
  window->per_pixel_alpha =
      blend != nullptr && (flags & ULW_ALPHA) != 0 && (blend->AlphaFormat & AC_SRC_ALPHA) != 0;
  // For a backend that cannot blend pixel by pixel, the window's shape stands in. In a row with
  // alphas 0, 255, 255, 0, 9 the runs are 1 to 3 and 4 to 5, right ends exclusive.
  if (window->per_pixel_alpha && !g_desktop->backend->ShowsPerPixelAlpha(window)) {
    // Cut to the pixels that show at all: runs of alpha above 0, row by
    // row.
    std::vector<RECT> runs;
    for (int y = 0; y < window->pixel_height; ++y) {
      const uint32_t* row =
          reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(window->pixels) + size_t(y) * window->stride);
      for (int x = 0; x < window->pixel_width;) {
        if ((row[x] >> 24) == 0) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < window->pixel_width && (row[x] >> 24) != 0) ++x;
        runs.push_back(RECT{start, y, x, y + 1});
      }
    }
    // Replaces any region that SetWindowRgn gave the window.
    window->has_shape = true;
    window->shape.SetRects(runs.data(), runs.size());
  }
  g_desktop->backend->UpdateWindow(window, nullptr);
  ZnDesktopPresent(window, RECT{0, 0, window->pixel_width, window->pixel_height});
  return true;
}

namespace {

// Copies the window's pixels to the context's top left corner, cut to the smaller of the two. Rows
// are copied one at a time because the two strides may differ.
void PrintPixels(HWND handle, HDC dc) {
  const ZnDesktopWindow* window = ZnDesktopFind(handle);
  ZnGdiTarget into;
  if (window == nullptr || window->pixels == nullptr || !ZnGdiGetTarget(dc, &into) || into.pixels == nullptr) return;
  const int width = std::min(window->pixel_width, into.width);
  const int height = std::min(window->pixel_height, into.height);
  for (int y = 0; y < height; ++y)
    std::memcpy(reinterpret_cast<uint8_t*>(into.pixels) + size_t(y) * into.stride,
                reinterpret_cast<const uint8_t*>(window->pixels) + size_t(y) * window->stride, size_t(width) * 4);
}

}  // namespace

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PRINT && (lParam & PRF_CLIENT) != 0) PrintPixels(window, reinterpret_cast<HDC>(wParam));
  // A procedure that keeps WM_CLOSE to itself thereby keeps its window open.
  if (message == WM_CLOSE) DestroyWindow(window);
  // A paint that nobody does still validates, or it would come again at
  // once.
  if (message == WM_PAINT) ValidateRect(window, nullptr);
  // A committed composition that the window leaves to the system comes
  // back as one WM_IME_CHAR per UTF-16 unit.
  if (message == WM_IME_COMPOSITION && (lParam & GCS_RESULTSTR) != 0) {
    HIMC context = ImmGetContext(window);
    // The first call only asks for the length, which is in bytes; halved, it gives the number of
    // UTF-16 units.
    const LONG size = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
    if (size > 0) {
      std::vector<char16_t> units(static_cast<size_t>(size) / sizeof(char16_t));
      ImmGetCompositionStringW(context, GCS_RESULTSTR, units.data(), static_cast<DWORD>(size));
      // Posted and not sent, so the characters arrive through the queue after this message has
      // been handled.
      for (char16_t unit : units) PostMessageW(window, WM_IME_CHAR, unit, 1);
    }
    ImmReleaseContext(window, context);
  }
  return 0;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// ---- The desktop's own events ---------------------------------------------------------

void ZnDesktopInputConfigure(HWND handle, const RECT& rect) {
  ZnQueuedMessage entry = {};
  entry.message.hwnd = handle;
  entry.kind = ZnQueuedMessage::Kind::kConfigure;
  entry.rect = rect;
  ZnQueueAppend(entry);
}

// Queued as an ordinary WM_CLOSE, so the window's procedure decides; DefWindowProcW destroys the
// window.
void ZnDesktopInputClose(HWND handle) {
  ZnQueuedMessage entry = {};
  entry.message.hwnd = handle;
  entry.message.message = WM_CLOSE;
  ZnQueueAppend(entry);
}

void ZnDesktopInputExpose(HWND handle, const RECT& rect) {
  ZnQueuedMessage entry = {};
  entry.message.hwnd = handle;
  entry.kind = ZnQueuedMessage::Kind::kExpose;
  entry.rect = rect;
  ZnQueueAppend(entry);
}

void ZnDesktopInputFocus(HWND handle, bool gained) {
  ZnQueuedMessage entry = {};
  entry.message.hwnd = handle;
  entry.kind = gained ? ZnQueuedMessage::Kind::kFocusIn : ZnQueuedMessage::Kind::kFocusOut;
  ZnQueueAppend(entry);
}

// A desktop event reached in the queue takes effect (messages.cpp calls it).
void ZnDesktopApplyEvent(const ZnQueuedMessage& entry) {
  HWND handle = entry.message.hwnd;
  // The window may have been destroyed while the entry waited in the queue.
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  if (window == nullptr) return;
  switch (entry.kind) {
    case ZnQueuedMessage::Kind::kConfigure:
      ApplyRect(handle, window, entry.rect, true);
      break;
    case ZnQueuedMessage::Kind::kExpose:
      InvalidateRect(handle, &entry.rect, false);
      break;
    case ZnQueuedMessage::Kind::kFocusIn:
      // A focus that the program has already set is not set a second time.
      if (g_desktop->focus != handle) SetFocus(handle);
      break;
    case ZnQueuedMessage::Kind::kFocusOut:
      // Acts only if this window still has the focus; a late report about another window changes
      // nothing.
      if (g_desktop->focus == handle) {
        // The desktop gave the focus to another application: nothing is
        // asked of the backend.
        g_desktop->focus = nullptr;
        SendMessageW(handle, WM_KILLFOCUS, 0, 0);
        // The flag lets WM_ACTIVATEAPP go out once per loss, to the top-level windows only.
        if (g_desktop->application_active) {
          g_desktop->application_active = false;
          for (ZnDesktopWindow* other : std::vector<ZnDesktopWindow*>(g_desktop->z_order))
            SendMessageW(ZnDesktopHandle(other), WM_ACTIVATEAPP, 0, 0);
        }
      }
      break;
    case ZnQueuedMessage::Kind::kMessage:
      break;
  }
}

// ---- Beyond Windows ---------------------------------------------------------------------

bool ZnDesktopReadScreen(const RECT& rect, uint32_t* r_pixels) {
  ZnDesktopBackend* backend = ZnDesktopBackendGet();
  return backend != nullptr && r_pixels != nullptr && backend->ReadScreen(rect, r_pixels);
}

// The stored alpha counts only while the window has WS_EX_LAYERED; otherwise, and for an unknown
// window, the answer is opaque.
BYTE ZnDesktopGetWindowAlpha(HWND handle) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  return window == nullptr || (window->ex_style & WS_EX_LAYERED) == 0 ? 255 : window->alpha;
}

// Reads the flag that EnableMenuItem sets for SC_CLOSE; false for a window that is gone.
bool ZnDesktopWindowCanClose(HWND handle) {
  ZnDesktopWindow* window = ZnDesktopFind(handle);
  return window != nullptr && window->can_close;
}
