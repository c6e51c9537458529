// The engine's abstract screen.
//
// ZnScreen is the one object through which the engine reaches the display:
// windows, mouse and keyboard, the event wait, pending messages, colours,
// beeps, snapshots, printers, fonts, drag and drop and script engines. With
// a user interface the platform's screen derives from it; without one (the
// switch "-u") a plain ZnScreen is the whole screen. Every platform
// operation of the base class then answers a default (nothing, false, null,
// 0, 1 or the window value 1) so that the engine runs without windows, and
// the base class ignores whatever window it is given.
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/event_wait.h"
#include "engine/geometry.h"
#include "engine/object_handle.h"
#include "engine/pending_messages.h"
#include "engine/printer.h"
#include "engine/run_loop.h"
#include "engine/stack_window.h"
#include "foundation/api.h"

// Records that the platform screen defines; the base class only passes
// them on.
struct ZnWindowRecord;
struct ZnCursorRecord;
struct ZnImageBitmap;
struct ZnColorSpaceInfo;
struct ZnColorTransform;
struct ZnPendingMessage;
class ZnStack;
class ZnScriptEnvironment;

using ZnWindow = ZnWindowRecord*;

// The mouse stack and location (window coordinates): the stack only while
// it exists.
bool ZnMouseGetStackAndLocation(ZnObjectBase** r_stack, ZnPoint* r_point);

// Where the base screen must produce a window it produces this value.
inline ZnWindow ZnScreenBaseWindow() { return reinterpret_cast<ZnWindow>(uintptr_t{1}); }

// One display of the display list; rectangles in logical pixels.
struct ZnDisplayInfo {
  uint32_t index;  // 0: the primary display
  ZnRectangle viewport;
  ZnRectangle workarea;
  float pixel_scale;
};

// A callback the debugger runs when it breaks.
using ZnBreakCallback = void (*)(uintptr_t user_data);

struct ZnBreakCallbackNode {
  ZnBreakCallback callback;
  uintptr_t user_data;
  ZnBreakCallbackNode* next;
  bool fired;
};

// The beep sound names.
extern const char* const kZnBeepSoundInternal;  // "internal"
extern const char* const kZnBeepSoundSystem;    // "system"

// The property ids of GetBeepProperty and SetBeepProperty.
constexpr uint32_t kZnBeepLoudness = 37;
constexpr uint32_t kZnBeepPitch = 38;
constexpr uint32_t kZnBeepDuration = 39;

class ZnScreen;
// The program's screen: made by engine start-up (the base screen without a
// user interface) and deleted by shutdown; tools and tests that run scripts
// without the engine's start-up make their own. Null when there is none,
// and then nothing is queued.
extern ZnScreen* Znscreen;

class ZnScreen {
 public:
  // Initialises the notify queue (a second initialisation does nothing),
  // starts with no pending messages, moves, run-loop actions, break
  // callbacks or beep sound, sets the four fallback colours, resets the
  // engine's pen, brush, hilite, accent and selection-handle colours, and
  // installs the colour-name table for colour parsing.
  ZnScreen();
  // Frees the pending messages and finalises the notify queue.
  virtual ~ZnScreen();
  ZnScreen(const ZnScreen&) = delete;
  ZnScreen& operator=(const ZnScreen&) = delete;

  // The platform operations, in the order of the class's table.

  // "internal" or "system", compared caselessly; any other name is refused
  // (false) and the setting stays.
  virtual bool SetBeepSound(ZnStringRef name);
  // The stored name; "system" (stored from now on) when none is.
  virtual bool GetBeepSound(ZnStringRef* r_name);
  // Flags of the common dialogs.
  static constexpr uint32_t kDialogFlagSheet = 0x1;
  static constexpr uint32_t kDialogFlagMultiple = 0x2;

  // Feature numbers: 1 native file dialogs, 2 the native colour chooser,
  // 3 native print dialogs, 5 a selection clipboard.
  virtual bool HasFeature(uint32_t /*feature*/) { return false; }
  virtual void ReservedA(uintptr_t) {}
  virtual bool Open() { return true; }
  virtual bool Close(bool /*force*/) { return true; }
  // The empty name (not retained).
  virtual ZnNameRef GetDisplayName();
  virtual void ResetCursors() {}
  virtual void SetCursor(ZnWindow, ZnCursorRecord*) {}
  virtual void GrabPointer(ZnWindow) {}
  virtual void UngrabPointer() {}
  virtual uint16_t GetWidthMM() { return 1; }
  virtual uint16_t GetHeightMM() { return 1; }
  virtual uint16_t GetMaxPoints() { return 1; }
  virtual uint16_t GetVisualClass() { return 1; }
  virtual uint16_t GetDepth() { return 0; }
  virtual uint32_t ReservedB() { return 0; }
  virtual void LogicalToScreenPoint(ZnPoint* r_point, const ZnPoint& point) { *r_point = point; }
  virtual void ScreenToLogicalPoint(ZnPoint* r_point, const ZnPoint& point) { *r_point = point; }
  virtual void LogicalToScreenRect(ZnRectangle* r_rect, const ZnRectangle& rect) { *r_rect = rect; }
  virtual void ScreenToLogicalRect(ZnRectangle* r_rect, const ZnRectangle& rect) { *r_rect = rect; }
  virtual bool CanCacheDisplays() { return false; }
  virtual uint16_t GetWidth() { return 1; }
  virtual uint16_t GetHeight() { return 1; }
  // Nothing listed: false with no records and a count of 0.
  virtual bool ListDisplays(bool effective, ZnDisplayInfo** r_displays, uint32_t* r_count);
  // 0, 0, 32, 32.
  virtual bool GetWindowGeometry(ZnWindow window, ZnRectangle* r_rect);
  virtual void ConstrainWindowRect(ZnRectangle* /*x_rect*/, bool /*titled*/, int32_t /*window_mode*/, uintptr_t) {}
  virtual void QueryMouse(int16_t* r_x, int16_t* r_y) {
    *r_x = 0;
    *r_y = 0;
  }
  virtual void SetMouse(int16_t, int16_t) {}
  // The stack whose window is at the screen point (logical), or none.
  virtual ZnObjectBase* GetStackAt(int16_t, int16_t) { return nullptr; }
  virtual bool GetNativeDisplay(void** /*r_display*/) { return false; }
  virtual bool IsFullscreenOnly() { return false; }
  // The display's viewport rectangle.
  virtual void GetDisplayFullscreenRect(ZnRectangle* r_rect, const ZnDisplayInfo& display) {
    *r_rect = display.viewport;
  }
  virtual void ShowWindow(ZnWindow, bool /*without_activating*/) {}
  virtual void HideWindow(ZnWindow) {}
  virtual void DestroyWindow(ZnWindow*) {}
  virtual void RaiseWindow(ZnWindow) {}
  virtual void IconifyWindow(ZnWindow) {}
  virtual void UniconifyWindow(ZnWindow) {}
  virtual void SetWindowTitle(ZnWindow, ZnStringRef) {}
  // The window's title bar is drawn active or inactive, whatever window
  // has the focus.
  virtual void ShowTitleActive(ZnWindow, bool /*active*/) {}
  virtual void NotifyStackOpened(ZnStack*) {}
  virtual void Flush(ZnWindow) {}
  virtual void BeforeSendMessage(ZnWindow) {}
  // Headless there is no sound: the beeps are counted (for tests).
  virtual void Beep() { beeps_ += 1; }
  uint32_t GetBeepCount() const { return beeps_; }
  virtual void SetInputFocus(ZnWindow) {}
  virtual void SetGraphicsExposures(bool, ZnWindow) {}
  virtual void CopyArea(ZnWindow, ZnWindow, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                        int32_t) {}
  virtual ZnColorTransform* CreateColorTransform(const ZnColorSpaceInfo*) { return nullptr; }
  virtual void FreeColorTransform(ZnColorTransform*) {}
  virtual bool TransformImageColors(ZnColorTransform*, ZnImageBitmap*) { return false; }
  virtual ZnCursorRecord* CreateCursor(ZnImageBitmap*, int16_t, int16_t) { return nullptr; }
  virtual void FreeCursor(ZnCursorRecord*) {}
  virtual uint32_t GetNativeWindowId(ZnWindow) { return 1; }
  virtual bool CreateWindowFromNativeId(uint32_t id, ZnWindow* r_window);
  virtual void* GetNativeView(ZnWindow) { return nullptr; }
  virtual void GetBeepProperty(uint32_t /*property*/, int32_t* r_value) { *r_value = 0; }
  virtual void SetBeepProperty(uint32_t, int32_t) {}
  // The empty name (not retained).
  virtual ZnNameRef GetVendorName();
  virtual uint16_t GetImageDepth() { return 32; }
  virtual ZnWindow GetRootWindow() { return ZnScreenBaseWindow(); }
  // A snapshot of the area: a new bitmap, or null when none can be made.
  virtual ZnImageBitmap* Snapshot(const ZnRectangle& /*area*/, uint32_t /*window*/, ZnNameRef /*display*/,
                                  const ZnPoint* /*size*/) {
    return nullptr;
  }
  // The backdrop of a requester (0 the "backdrop" property).
  virtual void ShowBackdrop(uint32_t /*kind*/) {}
  virtual void HideBackdrop(uint32_t /*kind*/) {}
  virtual void ConfigureBackdrop(const ZnColor*, uint32_t, ZnObjectBase*) {}
  virtual void ApplyWindowMode(int32_t, ZnWindow) {}
  virtual void HideMenuBar() {}
  virtual void HideTaskBar() {}
  virtual void ShowMenuBar() {}
  virtual void ShowTaskBar() {}
  virtual const ZnColor* GetSystemColors() { return nullptr; }
  virtual void ProcessPaintEvents() {}
  virtual bool PollAbortKey() { return false; }
  virtual void WindowRaised(ZnWindow) {}
  virtual void WindowOpened(ZnWindow) {}
  virtual void InputFocusSet() {}
  virtual uint16_t GetModifierState() { return 0; }
  virtual bool GetMouseButtonState(uint16_t button, bool* r_aborted);
  virtual bool GetMouseClick(uint16_t button, bool* r_aborted);
  // Pending messages: queued for the time (any thread; the list passes to the
  // message on success, else it stays the caller's) or for now.
  virtual bool AddMessageAt(ZnObjectHandle* target, ZnNameRef name, double time, ZnMessageParameter* parameters);
  virtual bool AddMessage(ZnObjectHandle* target, ZnNameRef name, ZnValueRef first, ZnValueRef second);
  // The base event wait: runs the run-loop actions, due pending messages and
  // moves, and sleeps until the deadline or a notify push. True only when
  // quitting.
  virtual bool Wait(double duration, bool dispatch, bool anyevent);
  // Wakes the wait: sets the notify queue's event.
  virtual void PingWait();
  virtual void FlushEvents(ZnNameRef) {}
  // Refreshes the menus of the menu bar in use (the engine globals hold it).
  virtual void UpdateMenuBar(bool);
  virtual bool IsTripleClick() { return false; }
  // The empty list; true.
  virtual bool ListKeysDown(ZnListRef* r_list);
  virtual uint8_t GetFontCharset(ZnStringRef) { return 0; }
  // The font table's lists, one entry a line (new references): the font
  // names of a kind ("printer" or any other), the sizes of a font and its
  // styles at a size. Without a user interface every list is empty; false
  // when a list cannot be made.
  virtual bool ListFontNames(ZnStringRef kind, ZnStringRef* r_names);
  virtual bool ListFontSizes(ZnStringRef font, ZnStringRef* r_sizes);
  virtual bool ListFontStyles(ZnStringRef font, uint16_t size, ZnStringRef* r_styles);
  virtual void CancelComposition(ZnWindow) {}
  virtual void SetCompositionPosition(int32_t, int32_t) {}
  virtual void ReservedC() {}
  virtual void SetTextInputActive(bool) {}
  virtual void ReservedD() {}
  virtual void SetApplicationIcon(uint32_t) {}
  virtual void SetIconMenu(ZnStringRef) {}
  virtual void ConfigureStatusIcon(uint32_t, ZnStringRef, ZnStringRef) {}
  virtual void SetRaiseWindows() {}
  // A new ZnNullPrinter; null when memory runs out (error pending).
  virtual ZnPrinter* CreatePrinter();
  // The empty string; true.
  virtual bool ListPrinters(ZnStringRef* r_printers);
  virtual uint32_t ReservedE() { return 0; }
  virtual void ReservedF(uintptr_t) {}
  virtual void ReservedG(uintptr_t, uintptr_t, uintptr_t, uintptr_t) {}
  virtual void ReservedH() {}
  virtual int32_t DoDragDrop(ZnWindow, uint32_t, ZnObjectBase*, const ZnPoint*) { return 0; }
  virtual ZnScriptEnvironment* CreateScriptEnvironment(ZnStringRef) { return nullptr; }
  virtual uint32_t ReservedI(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) { return 0; }
  virtual bool ReservedJ(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) { return false; }
  virtual bool LoadFont(ZnStringRef, bool, uintptr_t) { return false; }
  virtual bool UnloadFont(ZnStringRef, bool, uintptr_t) { return false; }
  virtual void ControlFocused(ZnStack*, ZnObjectBase*) {}
  virtual void ControlUnfocused(ZnStack*, ZnObjectBase*) {}
  virtual void WillInsertText() {}

  // ---- Common dialogs ---------------------------------------------------------------
  //
  // The system's file, folder and colour dialogs (features 1 and 2). Each
  // file dialog runs modally and answers 0 when it ran, else an error code;
  // the chosen path or paths (joined with line feeds, engine form) go to
  // *r_value, and *r_result receives "Cancel" when the user cancelled or
  // the dialog failed, or the chosen type for the type-list forms. What
  // they hand out belongs to the caller. The base has no dialogs: code 1,
  // nothing delivered.

  virtual uint32_t AnswerFileDialog(uint32_t /*flags*/, ZnStringRef /*title*/, ZnStringRef /*prompt*/,
                                    ZnStringRef /*filter*/, ZnStringRef /*initial*/, ZnStringRef* /*r_value*/,
                                    ZnStringRef* /*r_result*/) {
    return 1;
  }
  virtual uint32_t AnswerFileWithTypesDialog(uint32_t /*flags*/, ZnStringRef /*title*/, ZnStringRef /*prompt*/,
                                             const ZnStringRef* /*types*/, uint32_t /*count*/,
                                             ZnStringRef /*initial*/, ZnStringRef* /*r_value*/,
                                             ZnStringRef* /*r_result*/) {
    return 1;
  }
  virtual uint32_t AskFileDialog(uint32_t /*flags*/, ZnStringRef /*title*/, ZnStringRef /*prompt*/,
                                 ZnStringRef /*filter*/, ZnStringRef /*initial*/, ZnStringRef* /*r_value*/,
                                 ZnStringRef* /*r_result*/) {
    return 1;
  }
  virtual uint32_t AskFileWithTypesDialog(uint32_t /*flags*/, ZnStringRef /*title*/, ZnStringRef /*prompt*/,
                                          const ZnStringRef* /*types*/, uint32_t /*count*/, ZnStringRef /*initial*/,
                                          ZnStringRef* /*r_value*/, ZnStringRef* /*r_result*/) {
    return 1;
  }
  virtual uint32_t AnswerFolderDialog(uint32_t /*flags*/, ZnStringRef /*title*/, ZnStringRef /*prompt*/,
                                      ZnStringRef /*initial*/, ZnStringRef* /*r_value*/, ZnStringRef* /*r_result*/) {
    return 1;
  }
  // Starts at the initial colour; true when the dialog ran, *r_chosen
  // telling whether the user chose a colour (then in *r_color).
  virtual bool AnswerColorDialog(uint32_t /*flags*/, ZnStringRef /*title*/, const ZnColor& /*initial*/,
                                 bool* r_chosen, ZnColor* /*r_color*/) {
    *r_chosen = false;
    return false;
  }
  // The 16 custom colours of the colour dialogs, kept for the whole run:
  // read as 8-bit channels in the colour's fields, written from engine
  // colours (the high byte of each channel is kept).
  virtual void GetCustomColors(ZnColor r_colors[16]);
  virtual void SetCustomColors(const ZnColor colors[16]);

  // ---- Stack windows ---------------------------------------------------------------
  //
  // The platform screen makes and keeps the stacks' windows; the base has
  // none (the stack then keeps working with its rectangle).

  // Makes the stack's window, hidden, for the traits: false (and no
  // window) when none is made.
  virtual bool CreateStackWindow(ZnObjectBase* /*stack*/, const ZnStackWindowTraits& /*traits*/,
                                 ZnWindow* r_window) {
    *r_window = nullptr;
    return false;
  }
  // The window follows changed traits: its styles, its size limits and its
  // title.
  virtual void UpdateStackWindow(ZnWindow, const ZnStackWindowTraits&) {}
  // Shows the window with the alpha (0 to 255; 255 opaque).
  virtual void ApplyWindowAlpha(ZnWindow, const ZnStackWindowTraits&, uint8_t /*alpha*/) {}
  // Shapes the window to the pixels of the bitmap (at the window's size)
  // that are not fully transparent; null gives it back its rectangle.
  virtual void SetStackWindowShape(ZnWindow, const ZnImageBitmap* /*shape*/) {}
  // Moves and sizes the window to show the rectangle (logical pixels);
  // *r_rect is where the window is now.
  virtual void SetStackWindowRect(ZnWindow, const ZnStackWindowTraits&, const ZnRectangle& rect,
                                  ZnRectangle* r_rect) {
    *r_rect = rect;
  }
  // The window's rectangle in logical pixels; false without a window.
  virtual bool GetStackWindowRect(ZnWindow, ZnRectangle*) { return false; }
  virtual void EnableStackWindow(ZnWindow, bool) {}
  // Redraws the region now (in the stack's coordinates, scaled by the
  // scale factor to the window's).
  virtual void RedrawStackWindow(ZnWindow, ZnGRegionRef /*region*/, float /*scale*/) {}
  // Device pixels per logical pixel: 1 while pixel scaling is off.
  virtual float GetSystemPixelScale() { return 1.0f; }

  // Forwarders to the virtual operations of the same role.
  uint16_t QueryWidth() { return GetWidth(); }
  uint16_t QueryHeight() { return GetHeight(); }
  bool QueryWindowGeometry(ZnWindow window, ZnRectangle* r_rect) { return GetWindowGeometry(window, r_rect); }
  void QueryConstrainedWindowRect(ZnRectangle* x_rect, bool titled, int32_t window_mode) {
    ConstrainWindowRect(x_rect, titled, window_mode, 0);
  }
  void QueryMousePosition(int16_t* r_x, int16_t* r_y) { QueryMouse(r_x, r_y); }
  void SetMousePosition(int16_t x, int16_t y) { SetMouse(x, y); }
  ZnObjectBase* QueryStackAt(int16_t x, int16_t y) { return GetStackAt(x, y); }

  // Break callbacks: pushed at the head (fired flag cleared), popped from
  // the head. RunBreakCallbacks calls each in list order with its user data
  // and sets its fired flag.
  bool PushBreakCallback(ZnBreakCallback callback, uintptr_t user_data);
  void PopBreakCallback();
  void RunBreakCallbacks();
  const ZnBreakCallbackNode* GetBreakCallbacks() const { return break_callbacks_; }

  // Colours. ParseColor: three integers ("r,g,b", each × 257 kept in 16
  // bits), one integer (a row of the number palette, held to 1 .. 256), a
  // "#" form or a colour name (white space removed, caseless). When x_name
  // is given it is released and cleared first, and receives the text
  // (retained) when the text was a name.
  bool ParseColor(ZnStringRef text, ZnColor* r_color, ZnStringRef* x_name);
  bool ParseColorValue(ZnStringRef text, ZnColor* r_color);
  bool ParseColorName(const ZnNativeChar* chars, uint32_t count, ZnColor* r_color);
  // The default palette row; 256 or more gives black.
  void GetPaletteColor(uint32_t index, ZnColor* r_color);
  // All colour names in table order, one a line.
  bool ListColorNames(ZnStringRef* r_names);
  // The colour of the display pixel at the point (relative to the window's
  // stack when a window is given), from a one-pixel snapshot; the screen's
  // black when none can be made. Without r_color the colour goes to the
  // brush colour while control is down, else to the pen colour; without a
  // snapshot nothing changes then.
  void QueryPixelColor(ZnWindow window, int16_t x, int16_t y, ZnColor* r_color);

  // The fallback colours.
  const ZnColor& GetWhite() const { return white_; }
  const ZnColor& GetBlack() const { return black_; }
  const ZnColor& GetGray() const { return gray_; }
  const ZnColor& GetLightGray() const { return light_gray_; }

  ZnPendingMessages& PendingMessages() { return messages_; }
  ZnObjectMoves& ObjectMoves() { return object_moves_; }
  ZnRunloopActions& RunloopActions() { return runloop_actions_; }
  ZnBaseEventWait& EventWait() { return event_wait_; }

  // ---- Displays -----------------------------------------------------------------

  // The cached display list (re-listed when the effective flag differs, or
  // always when the screen cannot cache it); the pointer stays valid until
  // the next call that lists the displays again. The count.
  uint32_t GetDisplays(const ZnDisplayInfo** r_displays, bool effective);
  // Lists the displays again: whether anything changed.
  void RefreshDisplays(bool* r_changed);
  // The display that overlaps the rectangle most (the first of equals),
  // else the one whose working area's centre is nearest; null without
  // displays.
  const ZnDisplayInfo* FindDisplayForRect(const ZnRectangle& rect);
  // The largest display scale (1 without displays); true.
  bool GetMaxPixelScale(float* r_scale);
  // The scales of all displays (or of the first only), a new array (freed
  // with ZnMemoryDeallocate; null for none).
  bool ListPixelScales(bool all, double** r_scales, uint32_t* r_count);

  // ---- The mouse and the last click ------------------------------------------------

  // The stack under the mouse and the mouse location: a window point is
  // kept in the stack's coordinates (no stack: as it is).
  void SetMouseStackAndLocation(ZnObjectBase* stack, ZnPoint window_point);
  void SetClickStackAndLocation(ZnObjectBase* stack, ZnPoint window_point);
  // The click stack while it exists (its location given back in window
  // coordinates); false and the location as kept without one.
  bool GetClickStackAndLocation(ZnObjectBase** r_stack, ZnPoint* r_point);

  // Set while a script command simulates mouse or keyboard input.
  bool GetInputSimulated() const { return input_simulated_; }
  void SetInputSimulated(bool simulated) { input_simulated_ = simulated; }

 protected:
  // Messages waiting for their time, the moves in progress, the run-loop
  // actions, and the wait that runs them.
  ZnPendingMessages messages_;
  ZnObjectMoves object_moves_;
  ZnRunloopActions runloop_actions_;
  ZnBaseEventWait event_wait_{&messages_, &object_moves_, &runloop_actions_};
  bool input_simulated_;
  // The display cache: its records (the cache's own), their count and the
  // effective flag they were listed with.
  ZnDisplayInfo* displays_ = nullptr;
  uint32_t display_count_ = 0;
  bool displays_effective_ = false;
  // kZnBeepSoundInternal, kZnBeepSoundSystem or null (reads as "system").
  const char* beep_sound_;
  uint32_t beeps_ = 0;
  ZnBreakCallbackNode* break_callbacks_;
  ZnColor white_;
  ZnColor black_;
  ZnColor gray_;
  ZnColor light_gray_;
  ZnColor custom_colors_[16] = {};
};
