// The Windows screen: construction, opening and closing, the displays and
// their metrics, the conversion between logical and device pixels, and
// the screen library's hooks.
#include "windows/relaunch.h"
#include "windows/win32_screen.h"
#include "windows/win32_theme.h"

#include <cmath>
#include <new>

#include "engine/engine_globals.h"
#include "engine/pixel_scale.h"
#include "engine/raw_clipboard.h"
#include "engine/screen_hooks.h"
#include "engine/script_hooks.h"
#include "foundation/foundation.h"
#include "screen/screen_private.h"
#include "windows/cups_printer.h"
#include "windows/custom_printer.h"
#include "windows/desktop_clipboard.h"
#include "winapi/common_dialogs.h"
#include "winapi/desktop.h"

ZnMessageContext Znmessagecontext = {};

namespace {

// Open reads this only while no desktop is open, so setting it later changes nothing until the
// desktop has been closed again.
bool g_offscreen = false;

// The classes of the screen's windows, each with one pointer-sized slot
// for the stack window's data.
struct ClassRow {
  const char* name;
  UINT style;
  WNDPROC procedure;
  // Chooses between the W and A registration calls; windows of a wide class get their character
  // messages as UTF-16.
  bool wide;
};

// Gives DefWindowProcA the plain procedure signature the table below needs, for the class that
// wants no handling of its own.
LRESULT CALLBACK_Default(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

const ClassRow kClasses[] = {
    {"ZnWinClassW", CS_DBLCLKS, &ZnWin32WindowProc, true},
    {"ZnWinClass", CS_DBLCLKS, &ZnWin32WindowProc, false},
    {"ZnPopupWinClass", CS_DBLCLKS | CS_SAVEBITS, &ZnWin32WindowProc, false},
    // No theme library draws menus here, so no drop shadow either.
    {"ZnMenuWinClass", CS_DBLCLKS | CS_SAVEBITS, &ZnWin32WindowProc, false},
    {"ZnVideoWinClass", CS_HREDRAW | CS_VREDRAW, &CALLBACK_Default, false},
    {"ZnSnapshotWinClass", CS_CLASSDC | CS_DBLCLKS, &ZnWin32SnapshotWindowProc, false},
    {"ZnBackdropWinClass", CS_CLASSDC, &ZnWin32BackdropWindowProc, false},
};

// Stops at the first class that cannot be registered. Win32 refuses a class name that is already
// registered, so Open calls this only straight after it has opened a desktop.
bool RegisterClasses() {
  for (const ClassRow& row : kClasses) {
    ATOM atom = 0;
    if (row.wide) {
      // Widens the name one char at a time, which is right only for ASCII names, so the names in
      // the table must stay ASCII. The string has to live until the registration call returns.
      std::u16string name(row.name, row.name + std::char_traits<char>::length(row.name));
      WNDCLASSEXW window_class = {};
      window_class.cbSize = sizeof window_class;
      window_class.style = row.style;
      window_class.lpfnWndProc = row.procedure;
      // Reserves the pointer-sized slot in each window; without it, window data could not be
      // stored at offset 0.
      window_class.cbWndExtra = sizeof(LONG_PTR);
      window_class.lpszMenuName = u"Kestrova";
      window_class.lpszClassName = name.c_str();
      atom = RegisterClassExW(&window_class);
    } else {
      WNDCLASSEXA window_class = {};
      window_class.cbSize = sizeof window_class;
      window_class.style = row.style;
      window_class.lpfnWndProc = row.procedure;
      window_class.cbWndExtra = sizeof(LONG_PTR);
      window_class.lpszMenuName = "Kestrova";
      window_class.lpszClassName = row.name;
      atom = RegisterClassExA(&window_class);
    }
    // A zero atom is how both registration calls report failure.
    if (atom == 0) return false;
  }
  return true;
}

// The reason goes to the result, from which start-up reports the failure.
void ReportOpenFailure(const std::string& reason) {
  ZnStringRef text = nullptr;
  if (!ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(reason.data()), static_cast<uint32_t>(reason.size()),
                               kZnStringEncodingUTF8, false, &text)) {
    // The failure to make the text is itself dropped here, so that no pending error is left
    // behind; Open still returns false, only without a reason in the result.
    ZnErrorRef error;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return;
  }
  ZnEngineScriptSetResult(text);
  // Gives up the reference made above, once the result has been set.
  ZnValueRelease(text);
}

int16_t ClampCoordinate(float value) {
  // The test is negated so that a NaN, which fails every comparison, also lands here. Converting a
  // NaN or an out-of-range value to int16_t would be undefined. Values in range are cut toward
  // zero, so -4.5 gives -4.
  if (!(value > -32768.0f)) return -32768;
  if (value > 32767.0f) return 32767;
  return static_cast<int16_t>(value);
}

// The same limits for values already in double, which hold any 32-bit RECT coordinate exactly; a
// float would round the large ones.
int16_t ClampCoordinate(double value) {
  if (!(value > -32768.0)) return -32768;
  if (value > 32767.0) return 32767;
  return static_cast<int16_t>(value);
}

uint16_t ClampSize(double value) {
  // Negative sizes and NaN both become an empty extent, since an unsigned result could not hold
  // them.
  if (!(value > 0.0)) return 0;
  if (value > 65535.0) return 65535;
  return static_cast<uint16_t>(value);
}

// The rectangle scaled, each value floored (to the screen) or ceiled (back).
ZnRectangle ScaleRect(const ZnRectangle& rect, float scale, bool ceiling) {
  // The products are rounded to float before they are widened. With a scale of 0.8f, 5 * 0.8f
  // rounds to exactly 4 and the ceiling leaves it at 4; multiplied in double it would come out
  // just above 4 and be raised to 5.
  double x = static_cast<double>(static_cast<float>(rect.x) * scale);
  double y = static_cast<double>(static_cast<float>(rect.y) * scale);
  double width = static_cast<double>(static_cast<float>(rect.width) * scale);
  double height = static_cast<double>(static_cast<float>(rect.height) * scale);
  // Flooring one way and ceiling the other lets values survive the round trip. At scale 1.5 a
  // width of 5 becomes 7.5 and is floored to 7; on the way back 7 / 1.5 is about 4.67 and is
  // raised to 5.
  auto round = [ceiling](double value) { return ceiling ? std::ceil(value) : std::floor(value); };
  return ZnRectangle{ClampCoordinate(round(x)), ClampCoordinate(round(y)), ClampSize(round(width)),
                     ClampSize(round(height))};
}

ZnRectangle FromRect(const RECT& rect) {
  // RECT holds edges while ZnRectangle holds a size: left -1920 and right 0 become x -1920 and
  // width 1920.
  return ZnRectangle{ClampCoordinate(static_cast<double>(rect.left)), ClampCoordinate(static_cast<double>(rect.top)),
                     ClampSize(static_cast<double>(rect.right - rect.left)),
                     ClampSize(static_cast<double>(rect.bottom - rect.top))};
}

// Carries the state of one enumeration through the LPARAM of the callback. Slot 0 is kept for the
// primary display, so next_index has to start at 1; filled counts the records written, and zero
// makes ListDisplays fall back to a single display.
struct MonitorFill {
  ZnWin32Screen* screen;
  ZnDisplayInfo* records;
  uint32_t capacity;
  uint32_t next_index;
  uint32_t filled;
};

bool FillMonitor(HMONITOR monitor, HDC, RECT*, LPARAM data) {
  auto* fill = reinterpret_cast<MonitorFill*>(data);
  MONITORINFO info = {sizeof(MONITORINFO), {}, {}, 0};
  // Returning true goes on with the next display; false would end the enumeration and make it
  // report failure.
  if (!GetMonitorInfoA(monitor, &info)) return true;
  // The primary display takes index 0 wherever it turns up, and the others are numbered in the
  // order found. If the second of three is the primary, the indexes are 1, 0, 2. Open relies on
  // this when it takes record 0 for the window bounds.
  uint32_t index = (info.dwFlags & MONITORINFOF_PRIMARY) != 0 ? 0 : fill->next_index++;
  // The array was sized by an earlier pass, so a display that has appeared since then is skipped
  // rather than written past the end.
  if (index >= fill->capacity) return true;
  ZnDisplayInfo& record = fill->records[index];
  record.index = index;
  UINT dpi_x = 0;
  UINT dpi_y = 0;
  float scale = 1.0f;
  // Zero is S_OK. The larger axis counts, and 96 dots per inch is scale 1, so 144 gives 1.5.
  // Failing that, the density of the whole screen is used, and failing that too, 1.
  if (GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y) == 0) {
    scale = static_cast<float>(dpi_x > dpi_y ? dpi_x : dpi_y) / 96.0f;
  } else {
    int caps = GetDeviceCaps(nullptr, LOGPIXELSX);
    if (caps > 0) scale = static_cast<float>(caps) / 96.0f;
  }
  record.pixel_scale = scale;
  // These conversions divide by the scale of the whole screen, not by the pixel_scale of this
  // display, so that all displays share one logical coordinate space.
  fill->screen->ScreenToLogicalRect(&record.viewport, FromRect(info.rcMonitor));
  fill->screen->ScreenToLogicalRect(&record.workarea, FromRect(info.rcWork));
  fill->filled += 1;
  return true;
}

// The first pass of ListDisplays, whose total sizes the array that FillMonitor then fills.
bool CountMonitor(HMONITOR, HDC, RECT*, LPARAM data) {
  *reinterpret_cast<uint32_t*>(data) += 1;
  return true;
}

// The nothrow form yields null when memory runs out instead of throwing through the engine's hook.
ZnScreen* CreateScreen() { return new (std::nothrow) ZnWin32Screen(); }

// Pixel scaling is in effect: the windows are drawn at the displays'
// density, which the screen's conversions apply.
bool PixelScalingInEffect() { return true; }
bool No() { return false; }

// Has static storage because ZnEngineSetScreenHooks is handed its address, not a copy made for the
// call.
const ZnEngineScreenHooks kHooks = [] {
  ZnEngineScreenHooks hooks;
  hooks.create_screen = &CreateScreen;
  hooks.is_pixel_scaling_in_effect = &PixelScalingInEffect;
  hooks.can_switch_pixel_scaling = &No;
  hooks.can_set_pixel_scale = &No;
  hooks.relaunch_instance = &ZnRelaunchInstance;
  return hooks;
}();

}  // namespace

void ZnWin32ScreenInstall() {
  ZnEngineSetScreenHooks(&kHooks);
  ZnDesktopClipboardsInstall();
  ZnRawClipboardSetPictureDecoder(ZnClipboardPictureToDib);
  ZnCustomPrinterInstall();
}

// Undoes ZnWin32ScreenInstall in the reverse order, taking the screen hooks away last.
void ZnWin32ScreenRemove() {
  ZnEngineSetCustomPrinterFactory(nullptr);
  ZnRawClipboardSetPictureDecoder(nullptr);
  ZnDesktopClipboardsRemove();
  ZnEngineSetScreenHooks(nullptr);
}

// Must be called before the first Open to have an effect.
void ZnWin32Screen::UseOffscreenDesktop(bool offscreen) { g_offscreen = offscreen; }

ZnWin32Screen::ZnWin32Screen() = default;

// Everything that lives on the desktop, such as device contexts, the status icon and cursors, is
// let go before the desktop itself closes. Close sets open_count_ to zero, so the loop runs at
// most once.
ZnWin32Screen::~ZnWin32Screen() {
  ShowTaskBar();
  while (open_count_ != 0) Close(true);
  // Each event is unlinked before it is deleted, so the list never points at a freed node.
  while (saved_input_ != nullptr) {
    ZnListNode* event = saved_input_;
    event->RemoveFrom(saved_input_);
    delete event;
  }
  // Taken by reference so that the slot itself is cleared and not a copy of it.
  for (ZnCursorRecord*& cursor : system_cursors_) {
    FreeCursor(cursor);
    cursor = nullptr;
  }
  // The dummy window and the classes go with the desktop.
  ZnDesktopClose();
}

// The desktop and the window classes are set up once and outlive Close, so a later Open skips that
// part and only renews the device contexts, colours and settings. On failure it returns before
// open_count_ changes.
bool ZnWin32Screen::Open() {
  if (ZnDesktopGetKind() == ZnDesktopKind::kNone) {
    std::string failure;
    bool opened = false;
    if (g_offscreen) {
      opened = ZnDesktopOpenOffscreen();
      if (!opened) failure = "cannot open display: out of memory";
    } else {
      char* name = nullptr;
      // A display name that cannot be converted does not stop the opening; the error is dropped
      // and the attempt goes on.
      if (Zndisplayname != nullptr && !ZnStringConvertToUTF8String(Zndisplayname, &name)) {
        ZnErrorRef error;
        if (ZnErrorCatch(&error)) ZnValueRelease(error);
      }
      opened = ZnDesktopOpenX11(name, &failure);
      ZnMemoryDeallocate(name);
    }
    if (!opened) {
      ReportOpenFailure(failure);
      return false;
    }
    if (!RegisterClasses()) return false;
  }

  memory_dc_ = CreateCompatibleDC(nullptr);
  second_memory_dc_ = CreateCompatibleDC(nullptr);
  // The colours as a new screen has them; no registry gives the system's.
  white_ = ZnColor{65535, 65535, 65535, 0};
  black_ = ZnColor{0, 0, 0, 0};
  gray_ = ZnColor{0x8080, 0x8080, 0x8080, 0};
  light_gray_ = ZnColor{0xC0C0, 0xC0C0, 0xC0C0, 0};
  Znpencolor = black_;
  Znbrushcolor = white_;
  Znhilitecolor = ZnEngineColor{0, 0, 0x8080};
  Znaccentcolor = ZnColor{0, 0, 0x8080, 0};
  for (HDC dc : {memory_dc_, second_memory_dc_}) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 0));
    SetTextColor(dc, RGB(255, 255, 255));
  }

  // No theme loads here, so controls keep the look the theme reports.
  if (open_count_ == 0 && !ZnWin32ThemeLoad()) Znlookandfeel = kZnWin32LookAndFeel;
  leave_timer_ = 0;
  pointer_grabbed_ = false;
  Zncursors[0] = nullptr;
  // Close leaves this window in place, so a reopened screen uses the same one. ConfigureStatusIcon
  // names it as the owner of the status icon.
  if (dummy_window_ == nullptr)
    dummy_window_ = CreateWindowExA(0, "ZnWinClass", "Zndummy", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr,
                                    nullptr);

  Znblinkrate = GetCaretBlinkTime();
  Zndoubleclickinterval = GetDoubleClickTime();
  open_count_ += 1;
  const ZnDisplayInfo* displays = nullptr;
  // Record 0 is the primary display, whose work area becomes the bounds ConstrainWindowRect uses
  // for window modes below 5.
  if (GetDisplays(&displays, false) > 0) Znwindowboundingrect = displays[0].workarea;
  ansi_code_page_ = GetACP();
  keyboard_code_page_ = GetACP();
  int drag_x = GetSystemMetrics(SM_CXDRAG);
  int drag_y = GetSystemMetrics(SM_CYDRAG);
  // One distance serves both axes, so the larger is taken: 4 and 6 give 6.
  Zndragdelta = static_cast<uint16_t>(drag_x > drag_y ? drag_x : drag_y);
  return true;
}

// A single call ends all outstanding Opens, since the count is set to zero and not lowered by one.
// The dummy window, the classes and the desktop stay until the destructor runs.
bool ZnWin32Screen::Close(bool) {
  ZnRelaunchStopListening();
  // Icon id 0 means no icon, which removes the icon, its menu and its tool tip while the window
  // that owns it still exists.
  ConfigureStatusIcon(0, nullptr, nullptr);
  if (backdrop_window_ != nullptr) ::DestroyWindow(backdrop_window_);
  backdrop_window_ = nullptr;
  backdrop_requests_[0] = backdrop_requests_[1] = false;
  if (memory_dc_ != nullptr) DeleteDC(memory_dc_);
  if (second_memory_dc_ != nullptr) DeleteDC(second_memory_dc_);
  memory_dc_ = second_memory_dc_ = nullptr;
  open_count_ = 0;
  // Zero marks that no timer is running, so the field is cleared after the kill to keep a second
  // Close from killing it again.
  if (leave_timer_ != 0) timeKillEvent(leave_timer_);
  leave_timer_ = 0;
  timeEndPeriod(1);
  return true;
}

bool ZnWin32Screen::HasFeature(uint32_t feature) {
  if (feature == 0) return kZnWin32OSVersion >= 0x0500;
  // The file, colour and print dialogs are the system's while GTK can be
  // had on the X11 desktop (it is loaded when the first dialog opens);
  // without it the engine's dialog stacks serve.
  if (feature >= 1 && feature <= 3) return ZnCommonDialogsAvailable();
  return false;
}

ZnNameRef ZnWin32Screen::GetDisplayName() { return ZnNAME("local Win32"); }

ZnNameRef ZnWin32Screen::GetVendorName() { return ZnNAME("Win32"); }

uint16_t ZnWin32Screen::GetWidthMM() { return static_cast<uint16_t>(GetDeviceCaps(nullptr, HORZSIZE)); }

uint16_t ZnWin32Screen::GetHeightMM() { return static_cast<uint16_t>(GetDeviceCaps(nullptr, VERTSIZE)); }

// The result is always above zero, which GetWidth, GetHeight and the conversions to logical pixels
// need because they divide by it. The denser axis decides.
float ZnWin32Screen::GetSystemPixelScale() {
  if (!ZnGetUsePixelScaling()) return 1.0f;
  int x = GetDeviceCaps(nullptr, LOGPIXELSX);
  int y = GetDeviceCaps(nullptr, LOGPIXELSY);
  int dpi = x > y ? x : y;
  // Without the screen's density the pixels stay as they are.
  return dpi > 0 ? static_cast<float>(dpi) / 96.0f : 1.0f;
}

uint16_t ZnWin32Screen::GetWidth() {
  // Logical size, with the fraction cut off: 1366 device pixels at scale 1.25 are 1092.8 and give
  // 1092.
  return static_cast<uint16_t>(static_cast<float>(GetDeviceCaps(nullptr, HORZRES)) / GetSystemPixelScale());
}

uint16_t ZnWin32Screen::GetHeight() {
  return static_cast<uint16_t>(static_cast<float>(GetDeviceCaps(nullptr, VERTRES)) / GetSystemPixelScale());
}

void ZnWin32Screen::LogicalToScreenPoint(ZnPoint* r_point, const ZnPoint& point) {
  // Points are cut toward zero while rectangles are floored, so the two can differ by one below
  // zero: at scale 1.5 an x of -3 becomes -4 here but -5 in LogicalToScreenRect.
  float scale = GetSystemPixelScale();
  *r_point = ZnPoint{ClampCoordinate(static_cast<float>(point.x) * scale),
                     ClampCoordinate(static_cast<float>(point.y) * scale)};
}

void ZnWin32Screen::ScreenToLogicalPoint(ZnPoint* r_point, const ZnPoint& point) {
  // Here too a point and a rectangle's corner may part: at scale 1.5 a device x of 5 is about
  // 3.33, giving 3 here and 4 in ScreenToLogicalRect.
  float scale = 1.0f / GetSystemPixelScale();
  *r_point = ZnPoint{ClampCoordinate(static_cast<float>(point.x) * scale),
                     ClampCoordinate(static_cast<float>(point.y) * scale)};
}

void ZnWin32Screen::LogicalToScreenRect(ZnRectangle* r_rect, const ZnRectangle& rect) {
  *r_rect = ScaleRect(rect, GetSystemPixelScale(), false);
}

void ZnWin32Screen::ScreenToLogicalRect(ZnRectangle* r_rect, const ZnRectangle& rect) {
  *r_rect = ScaleRect(rect, 1.0f / GetSystemPixelScale(), true);
}

// Counts the displays, allocates that many records and fills them in a second pass. On success the
// caller receives the array; on failure the outputs stay null and zero.
bool ZnWin32Screen::ListDisplays(bool, ZnDisplayInfo** r_displays, uint32_t* r_count) {
  *r_displays = nullptr;
  *r_count = 0;
  uint32_t count = 0;
  bool listed = EnumDisplayMonitors(nullptr, nullptr, &CountMonitor, reinterpret_cast<LPARAM>(&count));
  void* block = nullptr;
  MonitorFill fill = {this, nullptr, count, 1, 0};
  if (listed && count > 0 && ZnMemoryNewArray(count, sizeof(ZnDisplayInfo), &block)) {
    fill.records = static_cast<ZnDisplayInfo*>(block);
    listed = EnumDisplayMonitors(nullptr, nullptr, &FillMonitor, reinterpret_cast<LPARAM>(&fill));
  } else {
    // Reached when the enumeration failed, found nothing or got no memory. Any pending error is
    // cleared because the single-display fallback below may still succeed.
    ZnErrorRef error;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    listed = false;
  }
  if (!listed || fill.filled == 0) {
    ZnMemoryDeleteArray(block);
    // One display of the screen's size and work area.
    if (!ZnMemoryNewArray(1, sizeof(ZnDisplayInfo), &block)) return false;
    auto* record = static_cast<ZnDisplayInfo*>(block);
    record->index = 0;
    // GetWidth and GetHeight are already logical, whereas the work area arrives in device pixels
    // and has to be converted.
    record->viewport = ZnRectangle{0, 0, GetWidth(), GetHeight()};
    RECT work = {0, 0, 0, 0};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    ScreenToLogicalRect(&record->workarea, FromRect(work));
    record->pixel_scale = 1.0f;
    count = 1;
    // Points fill at the fallback record, so the task bar step and the outputs below serve both
    // paths.
    fill.records = record;
  }
  // With the task bar hidden, no space is set aside for it, and the work area grows to the whole
  // display.
  if (task_bar_hidden_)
    for (uint32_t i = 0; i < count; ++i) fill.records[i].workarea = fill.records[i].viewport;
  *r_displays = fill.records;
  *r_count = count;
  return true;
}

// Moves the rectangle into the area but never resizes it. From mode 5 up the area is the work area
// of the display found for the rectangle; if none is found, the shared bounds stay in use.
void ZnWin32Screen::ConstrainWindowRect(ZnRectangle* x_rect, bool titled, int32_t window_mode, uintptr_t) {
  ZnRectangle area = Znwindowboundingrect;
  if (window_mode >= 5) {
    const ZnDisplayInfo* display = FindDisplayForRect(*x_rect);
    if (display != nullptr) area = display->workarea;
  }
  // Worked out in 32 bits, as the sum of a 16-bit position and size can pass the 16-bit range.
  int32_t x = x_rect->x;
  int32_t width = x_rect->width;
  int32_t left = area.x;
  int32_t right = area.x + area.width;
  if (x < left) {
    x = left;
  } else if (x + width > right) {
    // When the rectangle is wider than the area, the left edge wins. In an area from 0 to 1000, x
    // 900 with width 300 moves to 700, while x 100 with width 1200 would need -200 and so goes to
    // 0.
    x = right - width < left ? left : right - width;
  }
  int32_t y = x_rect->y;
  int32_t height = x_rect->height;
  // A titled window keeps 16 pixels free above it for the title bar. In an area from 0 to 800, y 5
  // becomes 16, and y 700 with height 200 becomes 600; a window too tall to fit is held at the
  // top.
  int32_t top = area.y + (titled ? 16 : 0);
  int32_t bottom = area.y + area.height;
  if (y < top) {
    y = top;
  } else if (y + height > bottom) {
    y = bottom - height < top ? top : bottom - height;
  }
  x_rect->x = static_cast<int16_t>(x);
  x_rect->y = static_cast<int16_t>(y);
}

uint32_t ZnWin32Screen::GetNativeWindowId(ZnWindow window) {
  return window == nullptr ? 0 : static_cast<uint32_t>(window->handle);
}

bool ZnWin32Screen::CreateWindowFromNativeId(uint32_t id, ZnWindow* r_window) {
  *r_window = new (std::nothrow) ZnWindowRecord{0, id};
  // Null here means that memory ran out; the id itself is not checked against an existing window.
  return *r_window != nullptr;
}

void* ZnWin32Screen::GetNativeView(ZnWindow window) {
  return window == nullptr ? nullptr : reinterpret_cast<void*>(window->handle);
}

ZnWindow ZnWin32Screen::GetRootWindow() {
  // The record is a member of the screen, refreshed on each call, so the pointer is valid only as
  // long as the screen and must not be deleted, unlike a record from CreateWindowFromNativeId.
  root_window_ = ZnWindowRecord{0, reinterpret_cast<uintptr_t>(GetDesktopWindow())};
  return &root_window_;
}

ZnPrinter* ZnWin32Screen::CreatePrinter() { return ZnCupsPrinterCreate(); }

bool ZnWin32Screen::ListPrinters(ZnStringRef* r_printers) { return ZnCupsListPrinters(r_printers); }

