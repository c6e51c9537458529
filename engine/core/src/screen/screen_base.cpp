// The base screen: what the engine has without a user interface, and what
// every platform screen starts from.
#include <new>

#include "engine/color_names.h"
#include "engine/engine_globals.h"
#include "engine/notify_queue.h"
#include "engine/objects_hooks.h"
#include "engine/screen.h"
#include "engine/screen_hooks.h"
#include "foundation/error.h"
#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/string_compare.h"
#include "foundation/value.h"

// Gives the answers of a screen without a user interface: empty font lists, no displays, no
// pressed buttons and a fixed window rectangle. Work that needs no display is passed on, messages
// to messages_, waiting to event_wait_, and colour parsing to the colour-name functions. The
// constructor starts the notify queue and resets the engine's global paint colours, and the
// destructor closes that queue again. Pixel queries go through the snapshot hooks and may write
// those same global colours.
const char* const kZnBeepSoundInternal = "internal";
const char* const kZnBeepSoundSystem = "system";

namespace {

constexpr ZnColor ZnGrayColor(uint16_t level) { return ZnColor{level, level, level, 0}; }

// Bit 1 of Znmodifiers, that is the value 2.
constexpr uint16_t kZnModifierControl = 1u << 1;

}  // namespace

ZnScreen::ZnScreen()
    : input_simulated_(false),
      beep_sound_(nullptr),
      break_callbacks_(nullptr),
      white_(ZnGrayColor(65535)),
      black_(ZnGrayColor(0)),
      gray_(ZnGrayColor(0x8080)),
      light_gray_(ZnGrayColor(0xC0C0)) {
  // Only the wake event can fail here; the wait then works without it.
  ZnNotifyInitialize();
  // These are engine globals, not members, so creating a screen resets them for all code that
  // reads them.
  Znpencolor = black_;
  Znselectioncolor = black_;
  Znbrushcolor = white_;
  Znhilitecolor = ZnEngineColor{0, 0, 0x8080};
  Znaccentcolor = ZnColor{0, 0, 0x8080, 0};
  ZnEngineInitializeColorNames();
}

ZnScreen::~ZnScreen() {
  while (break_callbacks_ != nullptr) PopBreakCallback();
  ZnMemoryDeleteArray(displays_);
  displays_ = nullptr;
  ZnNotifyFinalize();
}

// Stores a pointer to one of the two constants, never the caller's string, so nothing has to be
// retained or freed. An unknown name returns false and leaves the earlier choice in place.
bool ZnScreen::SetBeepSound(ZnStringRef name) {
  if (ZnStringIsEqualToCString(name, kZnBeepSoundInternal, kZnStringOptionCaseless)) {
    beep_sound_ = kZnBeepSoundInternal;
    return true;
  }
  if (ZnStringIsEqualToCString(name, kZnBeepSoundSystem, kZnStringOptionCaseless)) {
    beep_sound_ = kZnBeepSoundSystem;
    return true;
  }
  return false;
}

bool ZnScreen::GetBeepSound(ZnStringRef* r_name) {
  // The default is filled in on first use, as the constructor leaves the choice null.
  if (beep_sound_ == nullptr) beep_sound_ = kZnBeepSoundSystem;
  return ZnStringCreateWithCString(beep_sound_, r_name);
}

ZnNameRef ZnScreen::GetDisplayName() { return kZnEmptyName; }

ZnNameRef ZnScreen::GetVendorName() { return kZnEmptyName; }

bool ZnScreen::ListFontNames(ZnStringRef, ZnStringRef* r_names) { return ZnStringCopy(kZnEmptyString, r_names); }

bool ZnScreen::ListFontSizes(ZnStringRef, ZnStringRef* r_sizes) { return ZnStringCopy(kZnEmptyString, r_sizes); }

bool ZnScreen::ListFontStyles(ZnStringRef, uint16_t, ZnStringRef* r_styles) {
  return ZnStringCopy(kZnEmptyString, r_styles);
}

bool ZnScreen::ListDisplays(bool, ZnDisplayInfo** r_displays, uint32_t* r_count) {
  *r_displays = nullptr;
  *r_count = 0;
  return false;
}

// Reports a fixed 32 by 32 rectangle at the origin for whatever window is given, so
// QueryPixelColor adds no offset when it gets this answer.
bool ZnScreen::GetWindowGeometry(ZnWindow, ZnRectangle* r_rect) {
  *r_rect = ZnRectangle{0, 0, 32, 32};
  return true;
}

// The native id is ignored: each call yields the same base window and succeeds.
bool ZnScreen::CreateWindowFromNativeId(uint32_t, ZnWindow* r_window) {
  *r_window = ZnScreenBaseWindow();
  return true;
}

bool ZnScreen::GetMouseButtonState(uint16_t, bool* r_aborted) {
  *r_aborted = false;
  return false;
}

bool ZnScreen::GetMouseClick(uint16_t, bool* r_aborted) {
  *r_aborted = false;
  return false;
}

// Wakes the notify queue's wait, so that a waiting thread looks at its work again.
void ZnScreen::PingWait() { ZnNotifyWake(); }

// A null handle, or one whose object has gone, returns false without queueing. The parameters pass
// to the queue only on success; after false the caller still owns them and must free them.
bool ZnScreen::AddMessageAt(ZnObjectHandle* target, ZnNameRef name, double time, ZnMessageParameter* parameters) {
  ZnObjectBase* object = target != nullptr ? target->Get() : nullptr;
  return object != nullptr && messages_.AddMessageAt(object, name, time, parameters, nullptr);
}

// The message is due at the current time. The second value counts only together with a first: with
// first null, the message is queued without parameters.
bool ZnScreen::AddMessage(ZnObjectHandle* target, ZnNameRef name, ZnValueRef first, ZnValueRef second) {
  ZnObjectBase* object = target != nullptr ? target->Get() : nullptr;
  return object != nullptr && messages_.AddMessage(object, name, first, second);
}

bool ZnScreen::Wait(double duration, bool dispatch, bool anyevent) {
  return event_wait_.Wait(duration, dispatch, anyevent);
}

void ZnScreen::UpdateMenuBar(bool) {
  ZnObjectHandle* current = Znmenubar.GetHandle();
  ZnObjectHandle* fallback = Zndefaultmenubar.GetHandle();
  // A default menu bar that has gone follows the current one.
  if ((fallback == nullptr || !fallback->IsValid()) && fallback != current) Zndefaultmenubar.SetHandle(current);
  ZnObjectBase* menubar = Znmenubar.Get();
  // With no current menu bar the default one is refreshed; if that is missing too, the refresh
  // receives null.
  if (menubar == nullptr) menubar = Zndefaultmenubar.Get();
  ZnEngineObjectsRefreshMenubar(menubar);
}

bool ZnScreen::ListKeysDown(ZnListRef* r_list) { return ZnListCreateMutable('\n', r_list); }

void ZnScreen::GetCustomColors(ZnColor r_colors[16]) {
  for (int i = 0; i < 16; ++i) r_colors[i] = custom_colors_[i];
}

void ZnScreen::SetCustomColors(const ZnColor colors[16]) {
  for (int i = 0; i < 16; ++i)
    custom_colors_[i] = ZnColor{static_cast<uint16_t>(colors[i].red >> 8), static_cast<uint16_t>(colors[i].green >> 8),
                                static_cast<uint16_t>(colors[i].blue >> 8), 0};
}

ZnPrinter* ZnScreen::CreatePrinter() {
  ZnPrinter* printer = new (std::nothrow) ZnNullPrinter();
  // The error is raised here and null is still returned, so callers must check the result.
  if (printer == nullptr) ZnErrorThrowOutOfMemory();
  return printer;
}

// The empty string is a shared constant, so it is retained to give the caller a count of its own
// to release.
bool ZnScreen::ListPrinters(ZnStringRef* r_printers) {
  *r_printers = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
  return true;
}

// Callbacks form a stack with the newest at the head, and PopBreakCallback removes the newest, so
// pushes and pops must be nested.
bool ZnScreen::PushBreakCallback(ZnBreakCallback callback, uintptr_t user_data) {
  auto* node = new (std::nothrow) ZnBreakCallbackNode{callback, user_data, break_callbacks_, false};
  if (node == nullptr) return ZnErrorThrowOutOfMemory();
  break_callbacks_ = node;
  return true;
}

void ZnScreen::PopBreakCallback() {
  ZnBreakCallbackNode* node = break_callbacks_;
  if (node == nullptr) return;
  break_callbacks_ = node->next;
  delete node;
}

// Runs from the newest callback to the oldest. The fired mark is set but not tested here, so a
// second run calls them all again.
void ZnScreen::RunBreakCallbacks() {
  for (ZnBreakCallbackNode* node = break_callbacks_; node != nullptr; node = node->next) {
    // The node is used again after the call, for its mark and its next link, so a callback must
    // not pop its own node.
    node->callback(node->user_data);
    node->fired = true;
  }
}

bool ZnScreen::ParseColor(ZnStringRef text, ZnColor* r_color, ZnStringRef* x_name) {
  return ZnColorParse(text, r_color, x_name);
}

bool ZnScreen::ParseColorValue(ZnStringRef text, ZnColor* r_color) { return ZnColorParseValue(text, r_color); }

bool ZnScreen::ParseColorName(const ZnNativeChar* chars, uint32_t count, ZnColor* r_color) {
  return ZnColorParseName(chars, count, r_color);
}

void ZnScreen::GetPaletteColor(uint32_t index, ZnColor* r_color) { *r_color = ZnColorGetDefaultPaletteColor(index); }

bool ZnScreen::ListColorNames(ZnStringRef* r_names) { return ZnColorListNames(r_names); }

// Takes a one-pixel snapshot and reads its colour. With r_color the result goes to the caller,
// black if no pixel could be read. Without it the colour becomes the global brush colour while
// Control is down, or else the pen colour.
void ZnScreen::QueryPixelColor(ZnWindow window, int16_t x, int16_t y, ZnColor* r_color) {
  ZnRectangle area = ZnRectangleSet(x, y, 1, 1);
  if (window != nullptr) {
    // The point is relative to the window's stack.
    ZnRectangle stack;
    if (GetWindowGeometry(window, &stack)) area = ZnRectangleOffset(area, stack.x, stack.y);
  }
  ZnImageBitmap* snapshot = Snapshot(area, 0, nullptr, nullptr);
  ZnColor color = black_;
  uint32_t pixel = 0;
  bool have_pixel = ZnEngineScreenReadSnapshotPixel(snapshot, &pixel);
  if (have_pixel) {
    // The pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the top byte is
    // ignored. For example, 0xFF8000 gives 65535, 32896 and 0.
    color = ZnColor{static_cast<uint16_t>((pixel >> 16 & 0xFF) * 257), static_cast<uint16_t>((pixel >> 8 & 0xFF) * 257),
                    static_cast<uint16_t>((pixel & 0xFF) * 257), 0};
  }
  ZnEngineScreenFreeSnapshot(snapshot);
  if (r_color != nullptr) {
    *r_color = color;
    return;
  }
  // A failed read must not overwrite the pen or brush with the black placeholder.
  if (!have_pixel) return;
  if ((Znmodifiers & kZnModifierControl) != 0) {
    Znbrushcolor = color;
  } else {
    Znpencolor = color;
  }
}
