// Waits for stacks, cards, controls, fields and the engine globals.
// A recording stand-in for what event dispatch calls outside the engine
// core besides messages: the operations of stacks, cards, controls and
// fields, the dispatcher's popup-menu stack, the input state of the engine
// globals, the text-composition hook of the mode and the screen's wake. It
// stays until those exist; then these calls become the real ones. Messages
// go to the objects' own operations (ZnObjectBase).
//
// Object operations on a ZnDispatchObjectStandIn append one
// ZnDispatchCallStandIn to the log, which tests read, and so do the messages
// it is sent, which answer the status the test chose; other objects take no
// part in the stand-in's operations.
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
class ZnDispatchObjectStandIn : public ZnObjectBase {
 public:
  ZnObjectBase* GetCard(uint32_t id) override { return id == 0 ? current_card : nullptr; }
  int32_t SendMessage(ZnNameRef name) override;
  int32_t SendMessageWithValue(ZnNameRef name, ZnValueRef value) override;
  int32_t SendMessageWithNumber(ZnNameRef name, int32_t number) override;

  // A stack's current card (its card 0).
  ZnObjectBase* current_card = nullptr;
  // A card's focused control.
  ZnObjectBase* focused_control = nullptr;
  // A field's stack.
  ZnObjectBase* stack = nullptr;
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
  ZnObjectBase* target;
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
  ZnObjectBase* default_stack = nullptr;
  ZnObjectBase* menu_stack = nullptr;
  ZnObjectBase* active_field = nullptr;
  // Mouse and keyboard state.
  ZnObjectBase* mouse_stack = nullptr;
  ZnObjectBase* click_stack = nullptr;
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
  ZnObjectBase* trace_stack = nullptr;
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

// Messages through the target's own operations (return the status; 10 at
// once while "lockmessages" or the message-stop flag is set, without
// sending).
int32_t ZnDispatchSendMessage(ZnObjectBase* target, ZnNameRef message);
int32_t ZnDispatchSendMessageWithValue(ZnObjectBase* target, ZnNameRef message, ZnStringRef value);
int32_t ZnDispatchSendMessageWithNumber(ZnObjectBase* target, ZnNameRef message, int32_t number);

// Object operations.
void ZnDispatchMouseMove(ZnObjectBase* target, ZnEventPoint point);
void ZnDispatchMouseDown(ZnObjectBase* target, uint32_t button);
void ZnDispatchMouseUp(ZnObjectBase* target, uint32_t button, uint32_t flag);
void ZnDispatchMouseDoubleDown(ZnObjectBase* target, uint32_t button);
void ZnDispatchMouseDoubleUp(ZnObjectBase* target, uint32_t button);
void ZnDispatchMouseRelease(ZnObjectBase* target);
void ZnDispatchKeyDown(ZnObjectBase* target, ZnStringRef string, uint32_t key_code);
void ZnDispatchKeyUp(ZnObjectBase* target, ZnStringRef string, uint32_t key_code);
void ZnDispatchKeyboardFocus(ZnObjectBase* target);
void ZnDispatchKeyboardUnfocus(ZnObjectBase* target);

// Stacks and cards.
ZnObjectBase* ZnDispatchGetCurrentCard(ZnObjectBase* stack);
ZnObjectBase* ZnDispatchGetFocusedControl(ZnObjectBase* card);
void ZnDispatchEnterWindow(ZnObjectBase* stack);
ZnEventPoint ZnDispatchMapPointFromWindow(ZnObjectBase* stack, ZnEventPoint point);
void ZnDispatchSetScaleFactor(ZnObjectBase* stack, float scale);
void ZnDispatchUpdateView(ZnObjectBase* stack, int32_t argument);

// Fields and the mode's composition window.
void ZnDispatchStartComposition(ZnObjectBase* field);
void ZnDispatchStopComposition(ZnObjectBase* field);
void ZnDispatchSetCompositionCursorOffset(ZnObjectBase* field, uint32_t offset);
void ZnDispatchInsertComposedText(ZnObjectBase* field, ZnStringRef text);
ZnEventRectangle ZnDispatchGetCompositionRect(ZnObjectBase* field);
ZnObjectBase* ZnDispatchGetFieldStack(ZnObjectBase* field);
void ZnDispatchUpdateTextComposition(ZnObjectBase* stack, bool flag, int32_t x, int32_t y);

// The screen's wake operation: wakes the notify queue's wait.
void ZnDispatchWakeScreen();
