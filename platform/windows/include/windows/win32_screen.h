// The Windows screen: the engine's screen with a user interface, over our
// own layer of the Windows user interface and GDI (platform/winapi), whose
// desktop is X11 (the display of "-display NAME", else $DISPLAY) or, for
// tests and `run-handler --offscreen`, the offscreen desktop. It owns the
// stacks' windows, runs the event wait with the message pump, turns window
// messages into the dispatcher's events and keeps the screen's displays,
// pixel scale, cursors and beeps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/engine_globals.h"
#include "engine/list_node.h"
#include "engine/screen.h"
#include "winapi/gdi.h"
#include "winapi/user.h"
#include "windows/status_icon.h"

// How the screen names a window: {kind 0, a window} or {kind 1, an
// off-screen bitmap}. The screen makes and frees it.
struct ZnWindowRecord {
  uint32_t kind;
  uintptr_t handle;
  HWND Window() const { return kind == 0 ? reinterpret_cast<HWND>(handle) : nullptr; }
};

// A cursor: {kind 0 none, 1 a system cursor id, 2 a cursor the program
// made}.
struct ZnCursorRecord {
  uint32_t kind;
  uintptr_t value;
};

// The message in hand, as the pump tells the window procedure how to treat
// it; each fetch saves it, fills it and puts it back, so nested waits do
// not disturb each other.
struct ZnMessageContext {
  // The engine may handle user input now (else input is saved).
  bool dispatch;
  bool abort_requested;
  bool input_handled;
  bool handled;
  // The pump hands the message on (false for messages sent directly).
  bool fetched;
  // 0 a key press, 1 a key release, 2 anything else.
  uint32_t key_state;
  // The engine key code of the key message, 0 when none.
  uint32_t translated_key;
};
extern ZnMessageContext Znmessagecontext;

// Input kept while the engine may not handle it, replayed in order.
class ZnSavedInputEvent : public ZnListNode {
 public:
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  uint16_t modifiers = 0;
  DWORD time = 0;
  uint32_t translated_key = 0;
};

// What the screen keeps of each stack window (in the window's first extra
// slot): the stack, its record and its traits.
struct ZnWindowShape;

struct ZnStackWindowData {
  ZnObjectHandle* stack;
  ZnWindowRecord* record;
  ZnStackWindowTraits traits;
  // A window of an alpha shape is layered: it keeps the shape's mask and a
  // bitmap of its pixels, which go to the desktop at the window's alpha.
  ZnWindowShape* alpha_shape = nullptr;
  HBITMAP layered_bitmap = nullptr;
  uint8_t layered_alpha = 255;
};

class ZnWin32Screen : public ZnScreen {
 public:
  ZnWin32Screen();
  ~ZnWin32Screen() override;

  // ---- Opening, metrics and conversions (win32_screen.cpp) ---------------------------

  // Opens the desktop (X11 on the display of Zndisplayname, else $DISPLAY;
  // offscreen when the screen was made for it), the window classes, the
  // dummy window and the device contexts. False with the reason in the
  // result when the desktop cannot be opened.
  bool Open() override;
  bool Close(bool force) override;
  bool HasFeature(uint32_t feature) override;
  // The common dialogs (common_dialogs.cpp).
  uint32_t AnswerFileDialog(uint32_t flags, ZnStringRef title, ZnStringRef prompt, ZnStringRef filter,
                            ZnStringRef initial, ZnStringRef* r_value, ZnStringRef* r_result) override;
  uint32_t AnswerFileWithTypesDialog(uint32_t flags, ZnStringRef title, ZnStringRef prompt, const ZnStringRef* types,
                                     uint32_t count, ZnStringRef initial, ZnStringRef* r_value,
                                     ZnStringRef* r_result) override;
  uint32_t AskFileDialog(uint32_t flags, ZnStringRef title, ZnStringRef prompt, ZnStringRef filter,
                         ZnStringRef initial, ZnStringRef* r_value, ZnStringRef* r_result) override;
  uint32_t AskFileWithTypesDialog(uint32_t flags, ZnStringRef title, ZnStringRef prompt, const ZnStringRef* types,
                                  uint32_t count, ZnStringRef initial, ZnStringRef* r_value,
                                  ZnStringRef* r_result) override;
  uint32_t AnswerFolderDialog(uint32_t flags, ZnStringRef title, ZnStringRef prompt, ZnStringRef initial,
                              ZnStringRef* r_value, ZnStringRef* r_result) override;
  bool AnswerColorDialog(uint32_t flags, ZnStringRef title, const ZnColor& initial, bool* r_chosen,
                         ZnColor* r_color) override;
  void GetCustomColors(ZnColor r_colors[16]) override;
  void SetCustomColors(const ZnColor colors[16]) override;
  // Colour profiles (color_profiles.cpp): into sRGB through the colour
  // library; none for sRGB itself or a space that cannot be read.
  ZnColorTransform* CreateColorTransform(const ZnColorSpaceInfo* info) override;
  void FreeColorTransform(ZnColorTransform* transform) override;
  bool TransformImageColors(ZnColorTransform* transform, ZnImageBitmap* bitmap) override;
  ZnNameRef GetDisplayName() override;
  ZnNameRef GetVendorName() override;
  uint16_t GetWidthMM() override;
  uint16_t GetHeightMM() override;
  uint16_t GetMaxPoints() override { return 3500; }
  uint16_t GetVisualClass() override { return 5; }
  uint16_t GetDepth() override { return 32; }
  uint16_t GetImageDepth() override { return 32; }
  bool CanCacheDisplays() override { return true; }
  uint16_t GetWidth() override;
  uint16_t GetHeight() override;
  void LogicalToScreenPoint(ZnPoint* r_point, const ZnPoint& point) override;
  void ScreenToLogicalPoint(ZnPoint* r_point, const ZnPoint& point) override;
  // Drags the drag board's item out (clipboard/drag_source.cpp); the
  // action the target took (0 none, 1 move, 2 copy, 4 link).
  int32_t DoDragDrop(ZnWindow window, uint32_t allowed_actions, ZnObjectBase* image, const ZnPoint* offset) override;
  void LogicalToScreenRect(ZnRectangle* r_rect, const ZnRectangle& rect) override;
  void ScreenToLogicalRect(ZnRectangle* r_rect, const ZnRectangle& rect) override;
  bool ListDisplays(bool effective, ZnDisplayInfo** r_displays, uint32_t* r_count) override;
  void ConstrainWindowRect(ZnRectangle* x_rect, bool titled, int32_t window_mode, uintptr_t) override;
  uint32_t GetNativeWindowId(ZnWindow window) override;
  bool CreateWindowFromNativeId(uint32_t id, ZnWindow* r_window) override;
  void* GetNativeView(ZnWindow window) override;
  ZnWindow GetRootWindow() override;
  ZnPrinter* CreatePrinter() override;
  bool ListPrinters(ZnStringRef* r_printers) override;
  bool LoadFont(ZnStringRef path, bool globally, uintptr_t) override;
  bool UnloadFont(ZnStringRef path, bool globally, uintptr_t) override;
  float GetSystemPixelScale() override;

  // ---- The wait and the pump (event_pump.cpp) ---------------------------------------

  bool AddMessageAt(ZnObjectHandle* target, ZnNameRef name, double time, ZnMessageParameter* parameters) override;
  bool Wait(double duration, bool dispatch, bool anyevent) override;
  void ProcessPaintEvents() override;
  void FlushEvents(ZnNameRef kind) override;
  bool PollAbortKey() override;
  // One message: a saved one first (with dispatch), else the queue's (of
  // the range, when one is given), waiting up to the time for one. Whether
  // the engine handled it; *r_done when an abort was asked.
  bool FetchAndHandleMessage(double time_to_wait, bool dispatch, bool anyevent, bool* r_done, bool* r_input_handled,
                             UINT first = 0, UINT last = 0);

  // ---- Keys and input state (input_state.cpp) ------------------------------------------

  uint16_t GetModifierState() override;
  void QueryMouse(int16_t* r_x, int16_t* r_y) override;
  void SetMouse(int16_t x, int16_t y) override;
  bool GetMouseButtonState(uint16_t button, bool* r_aborted) override;
  bool GetMouseClick(uint16_t button, bool* r_aborted) override;
  bool IsTripleClick() override { return triple_click_; }
  bool ListKeysDown(ZnListRef* r_list) override;
  uint8_t GetFontCharset(ZnStringRef font) override;
  bool ListFontNames(ZnStringRef kind, ZnStringRef* r_names) override;
  bool ListFontSizes(ZnStringRef font, ZnStringRef* r_sizes) override;
  bool ListFontStyles(ZnStringRef font, uint16_t size, ZnStringRef* r_styles) override;
  void CancelComposition(ZnWindow window) override;

  // ---- Window operations, beeps and cursors (window_operations.cpp) ---------------------

  void ShowWindow(ZnWindow window, bool without_activating) override;
  void HideWindow(ZnWindow window) override;
  void ShowTitleActive(ZnWindow window, bool active) override;
  void DestroyWindow(ZnWindow* x_window) override;
  void RaiseWindow(ZnWindow window) override;
  void IconifyWindow(ZnWindow window) override;
  void UniconifyWindow(ZnWindow window) override;
  void SetWindowTitle(ZnWindow window, ZnStringRef title) override;
  void Flush(ZnWindow window) override;
  void SetInputFocus(ZnWindow window) override;
  bool GetWindowGeometry(ZnWindow window, ZnRectangle* r_rect) override;
  ZnObjectBase* GetStackAt(int16_t x, int16_t y) override;
  void GrabPointer(ZnWindow window) override;
  void UngrabPointer() override;
  void Beep() override;
  void GetBeepProperty(uint32_t property, int32_t* r_value) override;
  void SetBeepProperty(uint32_t property, int32_t value) override;
  void SetGraphicsExposures(bool flag, ZnWindow) override { copy_area_invalidates_ = flag; }
  void CopyArea(ZnWindow source, ZnWindow destination, int32_t source_x, int32_t source_y, int32_t width,
                int32_t height, int32_t destination_x, int32_t destination_y, int32_t function, int32_t) override;
  void SetCursor(ZnWindow window, ZnCursorRecord* cursor) override;
  ZnCursorRecord* CreateCursor(ZnImageBitmap* image, int16_t hot_x, int16_t hot_y) override;
  void FreeCursor(ZnCursorRecord* cursor) override;
  void ResetCursors() override;
  void HideTaskBar() override;
  void ShowTaskBar() override;
  // The display list again (and, with send_message, "desktopChanged" to the
  // default stack's card when it changed).
  void HandleDisplayChange(bool send_message, bool remap_fonts);

  // ---- Stack windows (stack_windows.cpp) -------------------------------------------------

  bool CreateStackWindow(ZnObjectBase* stack, const ZnStackWindowTraits& traits, ZnWindow* r_window) override;
  void UpdateStackWindow(ZnWindow window, const ZnStackWindowTraits& traits) override;
  void ApplyWindowAlpha(ZnWindow window, const ZnStackWindowTraits& traits, uint8_t alpha) override;
  void SetStackWindowShape(ZnWindow window, const ZnImageBitmap* shape) override;
  void SetStackWindowRect(ZnWindow window, const ZnStackWindowTraits& traits, const ZnRectangle& rect,
                          ZnRectangle* r_rect) override;
  bool GetStackWindowRect(ZnWindow window, ZnRectangle* r_rect) override;
  void EnableStackWindow(ZnWindow window, bool enable) override;
  void RedrawStackWindow(ZnWindow window, ZnGRegionRef region, float scale) override;
  // A region of the runs of pixels whose alpha is not 0 in a 32-bit
  // raster (an image's pixels); null for none or when memory runs out.
  virtual HRGN CreateRegionFromMask(const ZnGRaster* raster);

  // ---- Snapshots (snapshots.cpp) -----------------------------------------------------------------

  ZnImageBitmap* Snapshot(const ZnRectangle& area, uint32_t window, ZnNameRef display, const ZnPoint* size) override;
  // The snapshot of the area (logical; an x of -32768 without a window: the
  // user drags it out) or of the window's client area (the area relative to
  // it; an empty one: all of it), cut to the displays, at the size when one
  // is given; the area becomes what was copied. Null when nothing is: no
  // window under an empty area's origin, escape, or a drag under 4 x 4
  // pixels.
  ZnImageBitmap* TakeSnapshot(ZnRectangle* x_area, uint32_t window, const ZnPoint* size);

  // ---- The backdrop (backdrop.cpp) ------------------------------------------------------------

  // Requester 0 is the "backdrop" property; 1 a second one. The window
  // shows while either asks for it.
  void ShowBackdrop(uint32_t kind) override;
  void HideBackdrop(uint32_t kind) override;
  // Nothing changes, and nothing is repainted, for the colour, pattern and
  // object already stored.
  void ConfigureBackdrop(const ZnColor* color, uint32_t pattern, ZnObjectBase* object) override;
  // Fills the window's client area with the backdrop's colour.
  void PaintBackdrop(HWND window, HDC dc);
  HWND GetBackdropWindow() const { return backdrop_window_; }
  // How many times the backdrop was painted (for the tests).
  uint32_t GetBackdropPaintCount() const { return backdrop_paints_; }

  // ---- The status icon (status_icon.cpp) ----------------------------------------------------

  // Icon 0 (or the id of no image that makes an icon) removes the icon;
  // an image's id shows it in the notification area with the tool tip
  // (cut) and the menu read from the text.
  void ConfigureStatusIcon(uint32_t icon, ZnStringRef menu_text, ZnStringRef tool_tip) override;
  // A mouse notice of the icon: the messages it sends go to the default
  // stack's current card.
  void HandleStatusIconMessage(UINT message);
  ZnCursorRecord* CreateIconFromImageId(uint32_t image_id);
  bool IsStatusIconShown() const { return status_icon_shown_; }
  const std::u16string& GetStatusIconToolTip() const { return status_tool_tip_; }
  const ZnStatusMenu& GetStatusMenu() const { return status_menu_; }
  // What shows the icon's menu at the pointer and answers the id of the
  // item picked (0 for none); without one, the desktop's pop-up menu.
  using StatusMenuTracker = std::function<uint32_t(const ZnStatusMenu&)>;
  void SetStatusMenuTracker(StatusMenuTracker tracker) { status_menu_tracker_ = std::move(tracker); }

  // ---- For the window procedure ------------------------------------------------------------

  HWND GetDummyWindow() const { return dummy_window_; }
  HDC GetMemoryContext() const { return memory_dc_; }
  HDC GetSecondMemoryContext() const { return second_memory_dc_; }
  bool IsPointerGrabbed() const { return pointer_grabbed_; }
  void SetPointerGrabbed(bool grabbed) { pointer_grabbed_ = grabbed; }
  UINT GetLeaveTimer() const { return leave_timer_; }
  void SetLeaveTimer(UINT timer) { leave_timer_ = timer; }
  void SetTripleClick(bool triple) { triple_click_ = triple; }
  // Appends an event to the saved input (dropped when memory runs out).
  void SaveInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, uint32_t translated_key);
  ZnListNode* GetSavedInput() const { return saved_input_; }
  // WM_PAINT of a stack window.
  void PaintStackWindow(HWND window);
  // An alpha-shaped window draws the region (window pixels) into its
  // layered bitmap, cut by its mask, and shows the bitmap at its alpha.
  void RedrawLayeredWindow(HWND window, ZnStackWindowData* data, ZnGRegionRef region);
  void PushLayeredWindow(HWND window, ZnStackWindowData* data);
  // Lets the window's alpha shape and layered bitmap go.
  static void ReleaseLayered(ZnStackWindowData* data);
  // WM_GETMINMAXINFO of a stack window.
  void GetStackSizeLimits(HWND window, MINMAXINFO* x_info);

  // The data of a stack window, or null for another window.
  static ZnStackWindowData* StackWindowData(HWND window);
  // The record to hand the dispatcher for a window: the stack window's own,
  // else a temporary {0, window} of the caller's.
  static ZnWindow RecordFor(HWND window, ZnWindowRecord* x_temporary);

  // Chooses the offscreen desktop for the next Open (tests and run-handler
  // --offscreen); the X11 desktop otherwise.
  static void UseOffscreenDesktop(bool offscreen);

 private:
  // The styles a stack window takes for its traits.
  friend void ZnWin32ComputeWindowStyles(const ZnStackWindowTraits& traits, DWORD* r_style, DWORD* r_ex_style);
  void RecordCursorCapabilities();
  void SetTaskBarVisible(bool visible);
  void CreateBackdropWindow();
  // A requested backdrop follows the first display's working area.
  void MoveBackdropToWorkArea();

  bool status_icon_shown_ = false;
  std::u16string status_tool_tip_;
  ZnStatusMenu status_menu_;
  ZnStatusIconMouse status_mouse_;
  StatusMenuTracker status_menu_tracker_;
  HDC memory_dc_ = nullptr;
  HDC second_memory_dc_ = nullptr;
  ZnListNode* saved_input_ = nullptr;
  uint16_t beep_pitch_ = 440;
  uint16_t beep_duration_ = 100;
  bool pointer_grabbed_ = false;
  bool copy_area_invalidates_ = false;
  HWND dummy_window_ = nullptr;
  UINT leave_timer_ = 0;
  uint16_t open_count_ = 0;
  UINT ansi_code_page_ = 1252;
  UINT keyboard_code_page_ = 1252;
  bool task_bar_hidden_ = false;
  bool backdrop_requests_[2] = {false, false};
  HWND backdrop_window_ = nullptr;
  ZnColor backdrop_color_ = {65535, 65535, 65535, 0};
  ZnRectangle backdrop_rect_ = {0, 0, 0, 0};
  float backdrop_scale_ = 1.0f;
  uint32_t backdrop_pattern_ = 0;
  ZnObjectBase* backdrop_object_ = nullptr;
  uint32_t backdrop_paints_ = 0;
  // The system cursors' records made by ResetCursors, freed with the screen.
  ZnCursorRecord* system_cursors_[kZnCursorCount] = {};
  bool triple_click_ = false;
  // The last GetMouseButtonState (engine seconds), for its pause.
  double last_button_poll_ = -1.0;
  // When the abort key may be polled again (ticks): the periodic timer of
  // a polling thread is a deadline here.
  DWORD next_abort_poll_ = 0;
  // The anchors that turn message ticks into engine times.
  double anchor_time_ = 0.0;
  DWORD anchor_ticks_ = 0;
  bool anchored_ = false;
  ZnWindowRecord root_window_ = {0, 0};
};

// The window styles of a stack window: style and extended style from the
// traits' mode, flags, decorations, shape, opacity and mouse flag.
void ZnWin32ComputeWindowStyles(const ZnStackWindowTraits& traits, DWORD* r_style, DWORD* r_ex_style);

// The window procedure of stack windows and the dummy window.
LRESULT ZnWin32WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The procedure of the window over the displays that a snapshot's area is
// chosen in.
LRESULT ZnWin32SnapshotWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The backdrop window's procedure: its painting and clicks.
LRESULT ZnWin32BackdropWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The engine key code of a virtual key (the AltGr detector and the
// modifier state follow it).
uint32_t ZnWin32TranslateKey(uint32_t virtual_key, LPARAM lparam);
// The key tables: unshifted and shifted codes of virtual keys 0 to 222.
uint32_t ZnWin32KeyTableCode(uint32_t virtual_key, bool shifted);
// The AltGr detector's state, 0 to 3 (tests set it back).
uint32_t& ZnWin32AltGrState();

// Installs the screen library's hooks (the Windows screen with a user
// interface, the pixel-scale answers) before the engine starts, and takes
// them out.
void ZnWin32ScreenInstall();
void ZnWin32ScreenRemove();
