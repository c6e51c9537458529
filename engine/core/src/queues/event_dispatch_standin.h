// Waits for the object model, the stacks and the engine globals.
// A recording stand-in for what event dispatch calls outside the engine
// core: the operations of stacks, cards, controls and fields, the
// dispatcher's popup-menu stack, the input state of the engine globals, the
// text-composition hook of the mode and the screen's wake. It stays until
// the object model, the stacks and the engine globals exist; then these
// calls become the real ones.
//
// Every object handed to the dispatcher must be a ZnDispatchObjectStandIn.
// Each object operation appends one ZnDispatchCallStandIn to the log, which
// tests read; messages answer the status the test chose.
#pragma once

#include <cstdint>

#include "engine/object_handle.h"
#include "foundation/api.h"

// A point in window or stack coordinates.
struct ZnEventPoint {
  int32_t x;
  int32_t y;
};

struct ZnEventRectangle {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

// Stands in for a stack, card, control or field: the few fields that the
// operations below read.
class ZnDispatchObjectStandIn : public ZnObject {
 public:
  // A stack's current card (its card 0).
  ZnObject* current_card = nullptr;
  // A card's focused control.
  ZnObject* focused_control = nullptr;
  // A field's stack.
  ZnObject* stack = nullptr;
  // A stack's window origin: mapping a window point subtracts it.
  ZnEventPoint window_origin = {0, 0};
  // A field's composition caret rectangle.
  ZnEventRectangle composition_rect = {0, 0, 0, 0};
};

// The operations recorded.
enum class ZnDispatchOperation : uint8_t {
  kSendMessage,           // message; value/number in text/first
  kMouseMove,             // first = x, second = y
  kMouseDown,             // first = button (1-based)
  kMouseUp,               // first = button, second = flag
  kMouseDoubleDown,       // first = button
  kMouseDoubleUp,         // first = button
  kMouseRelease,          // the object's mouse-release operation
  kKeyDown,               // text, first = key code
  kKeyUp,                 // text, first = key code
  kKeyboardFocus,
  kKeyboardUnfocus,
  kEnterWindow,
  kSetScaleFactor,        // scale
  kUpdateView,            // first = argument
  kStartComposition,
  kStopComposition,
  kSetCompositionCursorOffset,  // first = offset
  kInsertComposedText,    // text
  kUpdateTextComposition, // target = stack, first = x, second = y, third = flag
};

constexpr uint32_t kZnDispatchTextCapacity = 16;
constexpr uint32_t kZnDispatchLogCapacity = 64;

struct ZnDispatchCallStandIn {
  ZnDispatchOperation operation;
  ZnObject* target;
  ZnNameRef message;  // not retained
  int32_t first;
  int32_t second;
  int32_t third;
  float scale;
  // The string argument (its first units) and its full length.
  ZnChar text[kZnDispatchTextCapacity];
  uint32_t text_length;
  // Whether the call carried a string or number argument.
  bool has_text;
  bool has_number;
  // The "lockmessages" flag when the call was made.
  bool lock_messages;
};

// Stands in for the engine globals, the dispatcher and the screen as far as
// event dispatch reads and writes them, starting at the engine's defaults.
struct ZnEngineGlobalsStandIn {
  // The engine's default stack, the dispatcher's popup-menu stack and the
  // field that owns the keyboard.
  ZnObject* default_stack = nullptr;
  ZnObject* menu_stack = nullptr;
  ZnObject* active_field = nullptr;
  // Mouse and keyboard state.
  ZnObject* mouse_stack = nullptr;
  ZnObject* click_stack = nullptr;
  ZnEventPoint mouse_location = {0, 0};
  ZnEventPoint click_location = {0, 0};
  uint32_t modifier_state = 0;
  uint32_t button_state = 0;
  uint32_t event_time = 0;
  uint32_t click_count = 0;
  uint32_t last_release_time = 0;
  bool double_click = false;
  uint32_t double_click_interval = 250;  // milliseconds
  uint32_t double_click_delta = 4;     // pixels
  // Quitting and the debugger's state.
  bool quit = false;
  bool message_stop = false;
  ZnObject* trace_stack = nullptr;
  bool trace_abort = false;
  bool trace_return = false;
  bool lock_messages = false;
  // What every sent message answers (10: not handled, as with no handler).
  int32_t message_status = 10;
  // The screen's wake operation: how often it ran.
  uint32_t wake_count = 0;
  // The log of calls, oldest first; calls beyond the capacity are counted
  // in call_count but not kept.
  ZnDispatchCallStandIn calls[kZnDispatchLogCapacity] = {};
  uint32_t call_count = 0;
};

extern ZnEngineGlobalsStandIn ZnEngineGlobalsForDispatch;

// Back to the defaults: no stacks, a 250 ms and 4 pixel double click,
// messages answering 10, an empty log.
void ZnEngineGlobalsStandInReset();

// Messages (return the status; 10 at once while "lockmessages" or the
// message-stop flag is set, without sending).
int32_t ZnDispatchSendMessage(ZnObject* target, ZnNameRef message);
int32_t ZnDispatchSendMessageWithValue(ZnObject* target, ZnNameRef message, ZnStringRef value);
int32_t ZnDispatchSendMessageWithNumber(ZnObject* target, ZnNameRef message, int32_t number);

// Object operations.
void ZnDispatchMouseMove(ZnObject* target, ZnEventPoint point);
void ZnDispatchMouseDown(ZnObject* target, uint32_t button);
void ZnDispatchMouseUp(ZnObject* target, uint32_t button, uint32_t flag);
void ZnDispatchMouseDoubleDown(ZnObject* target, uint32_t button);
void ZnDispatchMouseDoubleUp(ZnObject* target, uint32_t button);
void ZnDispatchMouseRelease(ZnObject* target);
void ZnDispatchKeyDown(ZnObject* target, ZnStringRef string, uint32_t key_code);
void ZnDispatchKeyUp(ZnObject* target, ZnStringRef string, uint32_t key_code);
void ZnDispatchKeyboardFocus(ZnObject* target);
void ZnDispatchKeyboardUnfocus(ZnObject* target);

// Stacks and cards.
ZnObject* ZnDispatchGetCurrentCard(ZnObject* stack);
ZnObject* ZnDispatchGetFocusedControl(ZnObject* card);
void ZnDispatchEnterWindow(ZnObject* stack);
ZnEventPoint ZnDispatchMapPointFromWindow(ZnObject* stack, ZnEventPoint point);
void ZnDispatchSetScaleFactor(ZnObject* stack, float scale);
void ZnDispatchUpdateView(ZnObject* stack, int32_t argument);

// Fields and the mode's composition window.
void ZnDispatchStartComposition(ZnObject* field);
void ZnDispatchStopComposition(ZnObject* field);
void ZnDispatchSetCompositionCursorOffset(ZnObject* field, uint32_t offset);
void ZnDispatchInsertComposedText(ZnObject* field, ZnStringRef text);
ZnEventRectangle ZnDispatchGetCompositionRect(ZnObject* field);
ZnObject* ZnDispatchGetFieldStack(ZnObject* field);
void ZnDispatchUpdateTextComposition(ZnObject* stack, bool flag, int32_t x, int32_t y);

// The screen's wake operation: wakes the notify queue's wait.
void ZnDispatchWakeScreen();
