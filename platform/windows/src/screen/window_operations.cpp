// What the engine asks of windows through the screen: showing, hiding,
// destroying, raising, iconifying and titling them, their geometry and the
// stack at a point, the pointer grab, beeps, copying areas between windows
// and bitmaps, the system cursors, the task bar and display changes.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/objects_hooks.h"
#include "engine/window_events_hooks.h"
#include "foundation/bidi.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "images/bitmap.h"
#include "windows/gdi_utilities.h"
#include "screen/screen_private.h"

namespace {

// These two modes get the same treatment in ShowWindow and HideWindow: both update the modal
// blocking.
constexpr uint32_t kModeModal = 5;
constexpr uint32_t kModeSheet = 6;
constexpr uint32_t kModeIconified = 12;

// A null record gives a null handle, so callers need to test only the handle.
HWND WindowOf(ZnWindow window) { return window == nullptr ? nullptr : window->Window(); }

// The raster operation of each of the engine's first sixteen inks.
constexpr DWORD kRasterOperations[16] = {
    BLACKNESS, SRCAND,      SRCERASE, SRCCOPY,    DSna,      D_ROP, SRCINVERT,  SRCPAINT,
    NOTSRCERASE, DSxn,      DSTINVERT, SDno,      NOTSRCCOPY, MERGEPAINT, DSan, WHITENESS,
};

// The system cursors of the cursor table's 29 numbers (0: none).
constexpr uintptr_t kCursorIds[kZnCursorCount] = {
    0,         IDC_ARROW, IDC_ARROW, IDC_ARROW, IDC_ARROW, IDC_ARROW, IDC_WAIT,  IDC_CROSS, IDC_ARROW, IDC_IBEAM,
    IDC_ARROW, IDC_ARROW, IDC_ARROW, IDC_CROSS, IDC_WAIT,  IDC_HELP,  IDC_WAIT,  IDC_WAIT,  IDC_WAIT,  IDC_WAIT,
    IDC_WAIT,  IDC_WAIT,  IDC_WAIT,  IDC_WAIT,  IDC_ARROW, IDC_ARROW, IDC_ARROW, IDC_SIZE,  IDC_SIZE,
};

// A device context over a window or an off-screen bitmap, given back by
// Release.
struct Target {
  // At most one of window and previous ends up set, and Release picks its way of giving back from
  // that. With both null it does nothing, so a Target whose Take never ran may still be released.
  HDC dc = nullptr;
  HWND window = nullptr;
  HGDIOBJ previous = nullptr;

  // Kind 0 is a window, whose device context is borrowed; any other kind is a bitmap, selected
  // into the memory context the caller lends. False means there is nothing to draw on, but Release
  // must still follow.
  bool Take(ZnWindow record, HDC memory) {
    if (record == nullptr) return false;
    if (record->kind == 0) {
      window = record->Window();
      dc = GetDC(window);
      return dc != nullptr;
    }
    dc = memory;
    // The object that was selected before is kept because the bitmap has to leave the context
    // again: GDI refuses to select a bitmap that is still held by another one.
    previous = SelectObject(memory, reinterpret_cast<HBITMAP>(record->handle));
    return previous != nullptr;
  }
  void Release() {
    if (window != nullptr) {
      ReleaseDC(window, dc);
    } else if (previous != nullptr) {
      SelectObject(dc, previous);
    }
  }
};

}  // namespace

// The window's stack mode picks the command, and the modal blocking is brought up to date only
// once the window shows.
void ZnWin32Screen::ShowWindow(ZnWindow window, bool without_activating) {
  HWND handle = WindowOf(window);
  if (handle == nullptr) return;
  ZnObjectBase* stack = ZnEngineFindStackByWindow(window);
  uint32_t mode = ZnEngineGetStackMode(stack);
  // The first match wins: a stack in the iconified mode that is shown without activating gets
  // SW_SHOWNA, not SW_SHOWMINIMIZED. SW_RESTORE is for a window that is still minimized although
  // its stack's mode no longer says so.
  int command = without_activating ? SW_SHOWNA
                : mode == kModeIconified ? SW_SHOWMINIMIZED
                : IsIconic(handle)       ? SW_RESTORE
                                         : SW_SHOW;
  ::ShowWindow(handle, command);
  // The flag tells showing (false) from hiding (true); HideWindow passes true.
  if (mode == kModeModal || mode == kModeSheet) ZnEngineUpdateModalBlocking(window, false);
}

void ZnWin32Screen::ShowTitleActive(ZnWindow window, bool active) {
  HWND handle = WindowOf(window);
  // WM_NCACTIVATE changes only how the title bar is drawn, not which window is active. It is
  // posted, so the call returns before the bar changes.
  if (handle != nullptr) PostMessageW(handle, WM_NCACTIVATE, active ? 1 : 0, 0);
}

// Windows other than modal ones and sheets go straight to the plain hide at the end. For these two
// a successor is sought first, so that activation passes to a window of the engine's choice.
void ZnWin32Screen::HideWindow(ZnWindow window) {
  HWND handle = WindowOf(window);
  if (handle == nullptr) return;
  ZnObjectBase* stack = ZnEngineFindStackByWindow(window);
  uint32_t mode = ZnEngineGetStackMode(stack);
  if (mode == kModeModal || mode == kModeSheet) {
    // The stack to activate next: the one this one is attached to, else
    // the first other stack whose window shows.
    HWND next = WindowOf(ZnEngineGetParentWindow(stack));
    if (next == nullptr || !IsWindowVisible(next)) {
      // The pair carries the handle to pass over in first and brings the answer back in second.
      // The callback can capture nothing, so this is its only state.
      std::pair<HWND, HWND> search = {handle, nullptr};
      ZnEngineVisitStackWindows(
          [](void* context, ZnObjectBase*, ZnWindow candidate, bool, bool visible) {
            auto* state = static_cast<std::pair<HWND, HWND>*>(context);
            HWND candidate_handle = WindowOf(candidate);
            // True goes on to the next stack and false ends the walk, so the first window that
            // qualifies is the one kept.
            if (candidate_handle == nullptr || candidate_handle == state->first || !visible) return true;
            state->second = candidate_handle;
            return false;
          },
          &search);
      next = search.second;
    }
    ZnEngineUpdateModalBlocking(window, true);
    // GetActiveWindow knows only this thread's windows. When the hidden window is not the active
    // one, the plain hide is enough and no other window is activated.
    if (GetActiveWindow() == handle && next != nullptr) {
      // Both move in one step: this one hides and the next takes its place,
      // so no other window shows in between.
      HWND before = GetWindow(handle, GW_HWNDPREV);
      // SWP_NOACTIVATE keeps the focus from being handed on during the hide, and SWP_NOZORDER
      // leaves the hidden window in its place in the order.
      SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
      // The missing SWP_NOACTIVATE is what activates the next window. With the order A, this one,
      // B, next, the window before is A, so next lands directly behind A and ahead of B. With
      // nothing in front it goes to the top.
      SetWindowPos(next, before == nullptr ? HWND_TOP() : before, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      return;
    }
  }
  ::ShowWindow(handle, SW_HIDE);
}

// Takes the caller's pointer so that it can be cleared: a second call with the same variable then
// does nothing. The record is deleted here, so other copies of the pointer must not be used
// afterwards.
void ZnWin32Screen::DestroyWindow(ZnWindow* x_window) {
  if (x_window == nullptr || *x_window == nullptr) return;
  ZnWindowRecord* record = *x_window;
  HWND handle = record->Window();
  // Looked up while the handle is still valid, but freed only after the window is gone, because
  // the window procedure looks up the same data for messages that arrive during the destruction.
  ZnStackWindowData* data = StackWindowData(handle);
  if (handle != nullptr) ::DestroyWindow(handle);
  if (data != nullptr) {
    if (data->stack != nullptr) data->stack->Release();
    ReleaseLayered(data);
    delete data;
  }
  delete record;
  *x_window = nullptr;
}

// Changes the stacking but not the activation. For a stack window ZnWin32PlaceInStackOrder sees
// the change first, through WM_WINDOWPOSCHANGING, and may replace the top position by the stack's
// place in the list.
void ZnWin32Screen::RaiseWindow(ZnWindow window) {
  HWND handle = WindowOf(window);
  if (handle != nullptr) SetWindowPos(handle, HWND_TOP(), 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void ZnWin32Screen::IconifyWindow(ZnWindow window) {
  if (HWND handle = WindowOf(window)) ::ShowWindow(handle, SW_MINIMIZE);
}

void ZnWin32Screen::UniconifyWindow(ZnWindow window) {
  if (HWND handle = WindowOf(window)) ::ShowWindow(handle, SW_RESTORE);
}

// The text goes through the call that matches the window's own character set. When the conversion
// fails, the pending error is caught and released so that it does not surface in later work, and
// the old title stays.
void ZnWin32Screen::SetWindowTitle(ZnWindow window, ZnStringRef title) {
  HWND handle = WindowOf(window);
  if (handle == nullptr || title == nullptr) return;
  if (IsWindowUnicode(handle)) {
    ZnChar* units = nullptr;
    uint32_t count = 0;
    if (!ZnStringConvertToUnicode(title, &units, &count)) {
      ZnErrorRef error;
      if (ZnErrorCatch(&error)) ZnValueRelease(error);
      return;
    }
    std::u16string text;
    // A title that begins right to left is shown embedded right to left.
    if (ZnStringIsFirstStrongRightToLeft(title, 0)) text += u'\u202B';
    // The units are taken by count, and c_str adds the terminator that SetWindowTextW needs. A
    // zero unit inside the title would end the shown text there.
    text.append(reinterpret_cast<const char16_t*>(units), count);
    ZnMemoryDeallocate(units);
    SetWindowTextW(handle, text.c_str());
    return;
  }
  ZnNativeChar* chars = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToNative(title, &chars, &count)) {
    ZnErrorRef error;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return;
  }
  std::string bytes(reinterpret_cast<const char*>(chars), count);
  ZnMemoryDeallocate(chars);
  SetWindowTextA(handle, bytes.c_str());
}

// GDI batches drawing calls per thread, not per window, so the window argument has no part in it.
void ZnWin32Screen::Flush(ZnWindow) { GdiFlush(); }

void ZnWin32Screen::SetInputFocus(ZnWindow window) {
  if (HWND handle = WindowOf(window)) SetFocus(handle);
}

// Measures the client area, without frame and title bar, and answers in logical coordinates. On
// false the caller's rectangle is left as it was.
bool ZnWin32Screen::GetWindowGeometry(ZnWindow window, ZnRectangle* r_rect) {
  HWND handle = WindowOf(window);
  if (handle == nullptr) return false;
  POINT origin = {0, 0};
  RECT client;
  if (!ClientToScreen(handle, &origin) || !GetClientRect(handle, &client)) return false;
  // A client rectangle begins at 0, 0, so its right and bottom are the width and height. A 400 by
  // 300 client area whose corner lies at 100, 50 on the screen gives {100, 50, 400, 300} before
  // the conversion.
  ZnRectangle device = {static_cast<int16_t>(origin.x), static_cast<int16_t>(origin.y),
                        static_cast<uint16_t>(client.right), static_cast<uint16_t>(client.bottom)};
  ScreenToLogicalRect(r_rect, device);
  return true;
}

ZnObjectBase* ZnWin32Screen::GetStackAt(int16_t x, int16_t y) {
  ZnPoint device;
  // WindowFromPoint expects screen pixels, while the engine passes logical coordinates.
  LogicalToScreenPoint(&device, ZnPoint{x, y});
  HWND handle = WindowFromPoint(POINT{device.x, device.y});
  if (handle == nullptr) return nullptr;
  // RecordFor may answer with this local record, so its result serves only for the lookup and must
  // not be kept.
  ZnWindowRecord temporary = {0, 0};
  return ZnEngineFindStackByWindow(RecordFor(handle, &temporary));
}

void ZnWin32Screen::GrabPointer(ZnWindow window) {
  // The installer mode has a user interface.
  if (HWND handle = WindowOf(window)) SetCapture(handle);
  // Set even when there is no handle to capture for. While it is set, ButtonFlow leaves the
  // capture alone and LeaveCheck does not take the mouse as gone.
  pointer_grabbed_ = true;
}

void ZnWin32Screen::UngrabPointer() {
  // Cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED at once. With the
  // flag still set, the window procedure could take that for a grab lost to another window and
  // send the engine an Escape.
  pointer_grabbed_ = false;
  ReleaseCapture();
}

void ZnWin32Screen::Beep() {
  ZnStringRef sound = nullptr;
  // The sound may be set whatever GetBeepSound answers, so the release below looks at the pointer
  // and not at this result.
  bool internal = GetBeepSound(&sound) && ZnStringIsEqualToCString(sound, "internal", kZnStringOptionCaseless);
  if (sound != nullptr) ZnValueRelease(sound);
  // The internal sound and remote sessions use the tone with the set pitch and duration; otherwise
  // the system plays its own simple beep, which ignores both.
  if (internal || GetSystemMetrics(SM_REMOTESESSION) != 0) {
    ::Beep(beep_pitch_, beep_duration_);
  } else {
    MessageBeep(0xFFFFFFFF);
  }
}

// The loudness always reads 100, since SetBeepProperty stores nothing for it; unknown properties
// read 0.
void ZnWin32Screen::GetBeepProperty(uint32_t property, int32_t* r_value) {
  switch (property) {
    case kZnBeepLoudness:
      *r_value = 100;
      break;
    case kZnBeepPitch:
      *r_value = beep_pitch_;
      break;
    case kZnBeepDuration:
      *r_value = beep_duration_;
      break;
    default:
      *r_value = 0;
      break;
  }
}

void ZnWin32Screen::SetBeepProperty(uint32_t property, int32_t value) {
  // The value -1 selects the built-in figure, 1440 hertz here and 1000 milliseconds below. Other
  // values are stored in 16 bits.
  if (property == kZnBeepPitch) beep_pitch_ = static_cast<uint16_t>(value == -1 ? 1440 : value);
  if (property == kZnBeepDuration) beep_duration_ = static_cast<uint16_t>(value == -1 ? 1000 : value);
}

// A copy within one window is done as a scroll, and every other pair of windows and bitmaps as a
// blit. The raster function counts only for the blit.
void ZnWin32Screen::CopyArea(ZnWindow source, ZnWindow destination, int32_t source_x, int32_t source_y,
                             int32_t width, int32_t height, int32_t destination_x, int32_t destination_y,
                             int32_t function, int32_t) {
  if (source == nullptr || destination == nullptr) return;
  if (source->kind == 0 && destination->kind == 0 && source->handle == destination->handle) {
    RECT area = {source_x, source_y, source_x + width, source_y + height};
    // The scroll distance is destination minus source: copying from x 10 to x 30 moves the pixels
    // 20 to the right. The strip uncovered by the move is marked for repainting only when
    // copy_area_invalidates_ is set.
    int kind = ScrollWindowEx(source->Window(), destination_x - source_x, destination_y - source_y, &area, nullptr,
                              nullptr, nullptr, copy_area_invalidates_ ? SW_INVALIDATE : 0);
    // A complex region means that what needs repainting is more than one rectangle, as when other
    // windows cover part of the source. It is painted at once, before the caller goes on.
    if (kind == COMPLEXREGION) ProcessPaintEvents();
    return;
  }
  Target from;
  Target to;
  // Each side has a memory context of its own, since one context holds only one bitmap at a time.
  // When the source fails, the destination is never taken, and both releases below still work.
  if (from.Take(source, memory_dc_) && to.Take(destination, second_memory_dc_)) {
    // The function indexes the table of sixteen: 3 is a plain copy and 6 an exclusive or. A number
    // outside 0 to 15 falls back to the plain copy.
    DWORD operation = function >= 0 && function < 16 ? kRasterOperations[function] : SRCCOPY;
    BitBlt(to.dc, destination_x, destination_y, width, height, from.dc, source_x, source_y, operation);
  }
  from.Release();
  to.Release();
}

// Kind 0 shows no pointer, kind 1 holds the number of a system cursor and any other kind holds a
// cursor handle. A record of kind 2 with the value 0 therefore shows no pointer either.
void ZnWin32Screen::SetCursor(ZnWindow, ZnCursorRecord* cursor) {
  if (cursor == nullptr || cursor->kind == 0) {
    ::SetCursor(nullptr);
  } else if (cursor->kind == 1) {
    ::SetCursor(LoadCursorA(nullptr, cursor->value));
  } else {
    ::SetCursor(reinterpret_cast<HCURSOR>(cursor->value));
  }
}

// The image's pixels drawn into a 32-bit bitmap of their size (alpha kept,
// premultiplied), with a mask bitmap beside it, become the cursor. A
// cursor that cannot be made is kept as one without a handle: it shows no
// pointer.
ZnCursorRecord* ZnWin32Screen::CreateCursor(ZnImageBitmap* bitmap, int16_t hot_x, int16_t hot_y) {
  // Null is returned for an image without pixels, which differs from a failure further down, where
  // a record without a handle comes back.
  if (bitmap == nullptr || bitmap->pixels == nullptr || bitmap->width == 0 || bitmap->height == 0) return nullptr;
  const int32_t width = static_cast<int32_t>(bitmap->width);
  const int32_t height = static_cast<int32_t>(bitmap->height);
  HICON icon = nullptr;
  HBITMAP colour = nullptr;
  void* bits = nullptr;
  if (ZnWin32CreateDIBSection32(memory_dc_, width, height, &colour, &bits)) {
    // Zero is fully transparent, so pixels that the image does not cover let the screen show
    // through.
    std::memset(bits, 0, size_t(width) * size_t(height) * 4);
    ZnGContextRef context = nullptr;
    if (ZnGContextCreateWithPixels(bitmap->width, bitmap->height, bitmap->width * 4, bits, true, &context)) {
      const ZnGRaster raster = {kZnGRasterFormatUnpremultipliedARGB, bitmap->width, bitmap->height, bitmap->stride,
                                bitmap->pixels};
      ZnGContextDrawPixels(context, raster, ZnGRectangle{0, 0, float(width), float(height)}, 0);
      ZnGContextRelease(context);
      HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
      if (mask != nullptr) {
        // The false makes it a cursor and not an icon, which is what gives the hot spot its
        // effect. A negative hot spot is moved to the edge: -3 becomes 0.
        const ICONINFO info = {false, static_cast<DWORD>(std::max<int16_t>(hot_x, 0)),
                               static_cast<DWORD>(std::max<int16_t>(hot_y, 0)), mask, colour};
        icon = CreateIconIndirect(&info);
        // CreateIconIndirect copies both bitmaps, so the mask and the colour bitmap are deleted
        // whether or not it succeeded.
        DeleteObject(mask);
      }
    }
    DeleteObject(colour);
  }
  return new (std::nothrow) ZnCursorRecord{2, reinterpret_cast<uintptr_t>(icon)};
}

void ZnWin32Screen::FreeCursor(ZnCursorRecord* cursor) {
  if (cursor == nullptr) return;
  // Only kind 2 owns its handle. The system's cursors are shared and must not be destroyed.
  if (cursor->kind == 2) DestroyIcon(reinterpret_cast<HICON>(cursor->value));
  delete cursor;
}

// An image of a cursor's number among the loaded stacks makes that cursor
// (a failed one shows none); every other number is the system's cursor.
void ZnWin32Screen::ResetCursors() {
  // Nothing may keep an entry that is freed here.
  ZnEngineObjectsForgetStockCursors();
  for (uint32_t number = 0; number < kZnCursorCount; ++number) {
    FreeCursor(system_cursors_[number]);
    ZnCursorRecord* cursor = nullptr;
    if (ZnObjectBase* image = ZnEngineObjectsFindImageById(number)) {
      cursor = ZnEngineObjectsMakeImageCursor(image);
      // Kind 2 with no handle keeps the entry valid: SetCursor shows nothing for it and FreeCursor
      // can still delete it.
      if (cursor == nullptr) cursor = new (std::nothrow) ZnCursorRecord{2, 0};
    } else {
      cursor = new (std::nothrow)
          ZnCursorRecord{number == 0 ? 0u : 1u, number == 0 ? uintptr_t{0} : kCursorIds[number]};
    }
    // Both tables point at the same record, and only system_cursors_ is used to free it on the
    // next reset.
    system_cursors_[number] = cursor;
    Zncursors[number] = cursor;
  }
}

void ZnWin32Screen::HideTaskBar() {
  if (task_bar_hidden_) return;
  // Set before the refresh, because SetTaskBarVisible ignores its argument and passes nothing on:
  // the flag is what carries the new state.
  task_bar_hidden_ = true;
  SetTaskBarVisible(false);
}

void ZnWin32Screen::ShowTaskBar() {
  if (!task_bar_hidden_) return;
  task_bar_hidden_ = false;
  SetTaskBarVisible(true);
}

void ZnWin32Screen::SetTaskBarVisible(bool) {
  // The desktop's panels belong to its window manager here: only the
  // working areas follow (they cover the whole display while hidden).
  bool changed = false;
  RefreshDisplays(&changed);
  if (changed) MoveBackdropToWorkArea();
}

// Displays are read again first, so the backdrop, the fonts and the message's handler all meet the
// new layout.
void ZnWin32Screen::HandleDisplayChange(bool send_message, bool remap_fonts) {
  bool changed = false;
  RefreshDisplays(&changed);
  if (changed) MoveBackdropToWorkArea();
  if (remap_fonts) ZnEngineObjectsRemapFonts();
  // The message needs a real change, whereas the fonts above are remapped on request even when the
  // displays stayed the same.
  if (!send_message || !changed) return;
  ZnObjectBase* stack = Zndefaultstack.Get();
  ZnObjectBase* card = stack == nullptr ? nullptr : stack->GetCard(0);
  if (card != nullptr) AddMessage(card->GetHandle(), ZnNAME("desktopChanged"), nullptr, nullptr);
}
