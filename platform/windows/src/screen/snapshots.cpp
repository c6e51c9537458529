// Snapshots: pixels of the screen, of a window's client area, or of a
// rectangle that the user drags out over every display, copied into a new
// bitmap. The screen is read once, as the snapshot starts; the selection
// window shows that image while the user drags, so the desktop looks as it
// did, and the copy never sees the selection window itself.
#include <algorithm>
#include <vector>

#include "foundation/foundation.h"
#include "images/bitmap.h"
#include "screen/screen_private.h"
#include "winapi/desktop.h"
#include "windows/gdi_utilities.h"
#include "windows/win32_screen.h"

namespace {

// Takes a snapshot by reading all displays into one pixel array and then sampling the chosen
// rectangle out of it. TakeSnapshot picks that rectangle from a window, from given coordinates or
// from a drag by the user. For a drag it opens a selection window and runs its own message loop,
// while ZnWin32SnapshotWindowProc records the mouse in g_selection until done is set. The
// selection is reset at the start of each such run, and its screen pointer borrows the array, so
// the window must be gone before the array is.
constexpr int16_t kChooseArea = -32768;

// The selection in progress (one at a time): positions in screen pixels.
struct Selection {
  // Ends the message loop in TakeSnapshot; cancelled, set along with it, makes the snapshot return
  // null.
  bool done = false;
  bool cancelled = false;
  bool dragging = false;
  // The top left corner of all displays together. It is negative when a display lies left of or
  // above the primary one.
  POINT origin = {0, 0};
  POINT start = {0, 0};
  RECT selected = {0, 0, 0, 0};
  // The screen as it was, shown by the selection window.
  const uint32_t* screen = nullptr;
  int width = 0;
  int height = 0;
};
Selection g_selection;

// The rectangle with both points inside it (inclusive corners).
RECT FromPoints(POINT a, POINT b) {
  // Right and bottom of a RECT are exclusive, hence the added 1: (10,5) and (4,9) give
  // {4,5,11,10}, and two equal points give one pixel.
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

POINT MessagePoint(LPARAM lParam) {
  // The halves are signed: with the mouse captured, a position left of or above the window arrives
  // as a negative number, so 0xFFFF must read as -1.
  const auto x = static_cast<int16_t>(lParam & 0xFFFF);
  const auto y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
  return POINT{x + g_selection.origin.x, y + g_selection.origin.y};
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT result = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
  // Rectangles that do not meet give an empty result, never a negative width or height.
  if (result.right <= result.left || result.bottom <= result.top) return RECT{0, 0, 0, 0};
  return result;
}

// The frozen screen into the selection window.
void PaintSelection(HWND window, HDC memory_dc) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  HBITMAP bitmap = nullptr;
  void* pixels = nullptr;
  if (dc != nullptr && g_selection.screen != nullptr &&
      ZnWin32CreateDIBSection32(memory_dc, g_selection.width, g_selection.height, &bitmap, &pixels)) {
    // Copies the image as one run of pixels, so the bitmap must hold its rows in the same order
    // and without gaps.
    std::copy(g_selection.screen, g_selection.screen + size_t(g_selection.width) * size_t(g_selection.height),
              static_cast<uint32_t*>(pixels));
    HGDIOBJ previous = SelectObject(memory_dc, bitmap);
    BitBlt(dc, 0, 0, g_selection.width, g_selection.height, memory_dc, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory context first, because GDI does not delete a bitmap that
    // is still selected.
    if (previous != nullptr) SelectObject(memory_dc, previous);
    DeleteObject(bitmap);
  }
  EndPaint(window, &paint);
}

// Nearest samples of the source rectangle of the screen image at the
// image's size.
void CopyScaled(const std::vector<uint32_t>& screen, int screen_width, const RECT& source, ZnImageBitmap* image) {
  // 64-bit values keep the products below from overflowing.
  const int64_t source_width = source.right - source.left;
  const int64_t source_height = source.bottom - source.top;
  for (uint32_t y = 0; y < image->height; ++y) {
    // Rounds down, so the sample stays inside the source: 2 source rows spread over 4 image rows
    // are read as 0, 0, 1, 1.
    const int64_t sy = source.top + int64_t(y) * source_height / image->height;
    uint32_t* row = ZnImageBitmapRow(image, y);
    for (uint32_t x = 0; x < image->width; ++x) {
      const int64_t sx = source.left + int64_t(x) * source_width / image->width;
      row[x] = screen[size_t(sy) * size_t(screen_width) + size_t(sx)];
    }
  }
}

}  // namespace

// Turns mouse and key messages into changes of g_selection and nothing else; the loop in
// TakeSnapshot acts on them after each dispatch.
LRESULT ZnWin32SnapshotWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintSelection(window, Znscreen != nullptr ? static_cast<ZnWin32Screen*>(Znscreen)->GetMemoryContext()
                                                 : nullptr);
      return 0;
    case WM_SETCURSOR:
      SetCursor(LoadCursorA(nullptr, IDC_CROSS));
      return 0;
    case WM_LBUTTONDOWN:
      g_selection.start = MessagePoint(lParam);
      g_selection.selected = FromPoints(g_selection.start, g_selection.start);
      g_selection.dragging = true;
      return 0;
    case WM_MOUSEMOVE:
      if (g_selection.dragging) g_selection.selected = FromPoints(g_selection.start, MessagePoint(lParam));
      return 0;
    case WM_LBUTTONUP:
      // A release without a press seen by this window is ignored.
      if (g_selection.dragging) {
        // The rectangle includes both end pixels, so a click is 1 wide and a move of 3 pixels is
        // already 4 wide and counts. One side of 4 or more is enough.
        RECT selected = FromPoints(g_selection.start, MessagePoint(lParam));
        // A click, or a drag of less than 4 pixels both ways, selects
        // nothing.
        if (selected.right - selected.left < 4 && selected.bottom - selected.top < 4)
          selected.right = selected.left, selected.bottom = selected.top;
        g_selection.selected = selected;
        g_selection.dragging = false;
        g_selection.done = true;
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        g_selection.dragging = false;
        g_selection.done = true;
        g_selection.cancelled = true;
      }
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

ZnImageBitmap* ZnWin32Screen::Snapshot(const ZnRectangle& area, uint32_t window, ZnNameRef, const ZnPoint* size) {
  // TakeSnapshot writes the rectangle it really used back into its argument, so it gets a copy of
  // the constant one.
  ZnRectangle copied = area;
  return TakeSnapshot(&copied, window, size);
}

// On success x_area holds the copied rectangle in logical units. It may also have changed when
// null is returned, because it is written before the last size checks.
ZnImageBitmap* ZnWin32Screen::TakeSnapshot(ZnRectangle* x_area, uint32_t window_id, const ZnPoint* size) {
  // Comes before the screen is read, so that whatever it paints is in the image.
  ProcessPaintEvents();
  // The union of the displays, in screen pixels.
  ZnDisplayInfo* displays = nullptr;
  uint32_t count = 0;
  if (!ListDisplays(true, &displays, &count) || count == 0) {
    ZnMemoryDeleteArray(displays);
    return nullptr;
  }
  RECT bounds = {0, 0, 0, 0};
  for (uint32_t i = 0; i < count; ++i) {
    ZnRectangle device;
    LogicalToScreenRect(&device, displays[i].viewport);
    const RECT rect = {device.x, device.y, device.x + device.width, device.y + device.height};
    // The first display sets the bounds outright; a union with the initial zeros would pull the
    // point 0,0 in even where no display covers it.
    if (i == 0) {
      bounds = rect;
    } else {
      bounds = RECT{std::min(bounds.left, rect.left), std::min(bounds.top, rect.top),
                    std::max(bounds.right, rect.right), std::max(bounds.bottom, rect.bottom)};
    }
  }
  ZnMemoryDeleteArray(displays);
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  if (width <= 0 || height <= 0) return nullptr;
  std::vector<uint32_t> screen;
  try {
    screen.resize(size_t(width) * size_t(height));
  } catch (...) {
    return nullptr;
  }
  if (!ZnDesktopReadScreen(bounds, screen.data())) return nullptr;

  // Clears the last run's flags. A cancelled left over from it would make the check after the
  // selection return null for this snapshot as well.
  g_selection = Selection();
  HWND window = window_id == 0 ? nullptr : reinterpret_cast<HWND>(static_cast<uintptr_t>(window_id));
  if (window != nullptr && !IsWindow(window)) return nullptr;
  RECT selected = {0, 0, 0, 0};
  if (window == nullptr && x_area->x == kChooseArea) {
    // The user drags the rectangle out over a window that covers every
    // display and shows them as they were.
    g_selection.origin = POINT{bounds.left, bounds.top};
    // Borrowed from the local array, and set before the window exists so that its first paint
    // finds it.
    g_selection.screen = screen.data();
    g_selection.width = width;
    g_selection.height = height;
    HWND chooser = CreateWindowExA(WS_EX_TRANSPARENT | WS_EX_TOPMOST, "ZnSnapshotWinClass", "", WS_POPUP,
                                   bounds.left, bounds.top, width, height, dummy_window_, nullptr, nullptr, nullptr);
    if (chooser == nullptr) return nullptr;
    SetWindowPos(chooser, HWND_TOPMOST(), bounds.left, bounds.top, width, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_DEFERERASE);
    // The window was shown with SWP_NOREDRAW, so its painting has to be asked for.
    InvalidateRect(chooser, nullptr, false);
    // The window is transparent to the desktop's hit tests: it takes the
    // mouse wherever it is, and the keys.
    ::SetFocus(chooser);
    ::SetCapture(chooser);
    while (!g_selection.done) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
          // The break leaves just the inner loop; done is what ends the outer one.
          g_selection.done = g_selection.cancelled = true;
          break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
        // Stops at once, so messages behind the one that ended the selection stay in the queue.
        if (g_selection.done) break;
      }
      // Sleeps until input arrives, at most 100 ms, instead of spinning.
      if (!g_selection.done) MsgWaitForMultipleObjects(0, nullptr, false, 100, QS_ALLINPUT);
    }
    ::ReleaseCapture();
    ::SetWindowPos(chooser, HWND_TOPMOST(), bounds.left, bounds.top, width, height,
                   SWP_HIDEWINDOW | SWP_NOREDRAW | SWP_DEFERERASE);
    ::DestroyWindow(chooser);
    g_selection.screen = nullptr;
    selected = g_selection.selected;
  } else {
    // A given window has no drag: the marker becomes 0,0, the corner of its client area.
    if (window != nullptr && x_area->x == kChooseArea) x_area->x = x_area->y = 0;
    ZnRectangle device;
    LogicalToScreenRect(&device, *x_area);
    const RECT given = {device.x, device.y, device.x + device.width, device.y + device.height};
    // A rectangle without width or height names a point, and the window under that point is
    // copied.
    if (window == nullptr && (device.width == 0 || device.height == 0)) {
      window = WindowFromPoint(POINT{device.x, device.y});
      if (window == nullptr) return nullptr;
    }
    if (window != nullptr) {
      POINT origin = {0, 0};
      ClientToScreen(window, &origin);
      if (device.width != 0 && device.height != 0) {
        // An area given with a window counts from the window's client corner; without a size the
        // whole client area is taken.
        selected = RECT{given.left + origin.x, given.top + origin.y, given.right + origin.x, given.bottom + origin.y};
      } else {
        RECT client = {0, 0, 0, 0};
        GetClientRect(window, &client);
        selected = RECT{origin.x, origin.y, origin.x + client.right - client.left,
                        origin.y + client.bottom - client.top};
      }
    } else {
      selected = given;
    }
  }
  if (g_selection.cancelled) return nullptr;

  // Clipping to the bounds keeps the samples of CopyScaled inside the array. An empty selection
  // comes out as zeros and ends in null below.
  selected = Intersect(selected, bounds);
  ZnRectangle logical;
  ScreenToLogicalRect(&logical, ZnRectangle{int16_t(selected.left), int16_t(selected.top),
                                            uint16_t(selected.right - selected.left),
                                            uint16_t(selected.bottom - selected.top)});
  *x_area = logical;
  // A given size sets the image's size, a negative one counting as 0. Without it the image has the
  // logical size, which can differ from the number of screen pixels.
  const uint32_t image_width = size != nullptr ? uint32_t(std::max<int16_t>(size->x, 0)) : logical.width;
  const uint32_t image_height = size != nullptr ? uint32_t(std::max<int16_t>(size->y, 0)) : logical.height;
  if (logical.width == 0 || logical.height == 0 || image_width == 0 || image_height == 0 ||
      selected.right <= selected.left || selected.bottom <= selected.top)
    return nullptr;
  ZnImageBitmap* image = nullptr;
  if (!ZnImageBitmapCreate(image_width, image_height, &image)) {
    // The pending error is taken and released, so the caller sees just the null.
    ZnErrorRef error;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return nullptr;
  }
  // From screen positions to positions in the array: with bounds starting at -1920, a left edge of
  // -1900 becomes column 20.
  const RECT source = {selected.left - bounds.left, selected.top - bounds.top, selected.right - bounds.left,
                       selected.bottom - bounds.top};
  CopyScaled(screen, width, source, image);
  ZnImageBitmapSetAlpha(image);
  return image;
}
