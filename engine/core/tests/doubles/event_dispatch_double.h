// A recording double of what the event queue dispatches to above the engine
// core: stacks, cards, controls and fields whose operations are logged, the
// object model's popup-menu stack and keyboard field, the mode's
// composition window and a screen whose wake is counted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/object_handle.h"
#include "engine/screen.h"
#include "foundation/api.h"

// The operations logged.
enum class DispatchOperation : uint8_t {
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

struct DispatchCall {
  DispatchOperation operation;
  ZnObjectBase* target = nullptr;
  ZnNameRef message = nullptr;  // not retained
  int32_t first = 0;
  int32_t second = 0;
  int32_t third = 0;
  float scale = 0.0f;
  // The string argument, and whether the call carried a string or a number.
  std::u16string text;
  bool has_text = false;
  bool has_number = false;
  // "lockmessages" when the call was made.
  bool lock_messages = false;
};

// A stack, card, control or field: the few fields that the queue's
// dispatching reads. Its operations and the messages it is sent are logged;
// the messages answer the log's status.
class DispatchObjectDouble : public ZnObjectBase {
 public:
  ZnObjectBase* GetCard(uint32_t id) override { return id == 0 ? current_card : nullptr; }
  int32_t SendMessage(ZnNameRef name) override;
  int32_t SendMessageWithValue(ZnNameRef name, ZnValueRef value) override;
  int32_t SendMessageWithNumber(ZnNameRef name, int32_t number) override;
  ZnObjectHandle* GetStack() override;
  bool MouseMove(int32_t x, int32_t y) override;
  void MouseRelease() override;
  bool MouseDown(uint32_t button) override;
  bool MouseUp(uint32_t button, uint32_t flag) override;
  bool MouseDoubleDown(uint32_t button) override;
  bool MouseDoubleUp(uint32_t button) override;
  bool KeyDown(ZnStringRef text, uint32_t code) override;
  bool KeyUp(ZnStringRef text, uint32_t code) override;
  void KeyboardFocus() override;
  void KeyboardUnfocus() override;
  void EnterWindow() override;
  // Subtracts the window origin.
  ZnPoint MapPointFromWindow(ZnPoint point) override;
  void SetScaleFactor(float scale) override;
  void UpdateView(int32_t argument) override;
  ZnObjectBase* GetFocusedControl() override { return focused_control; }
  void StartComposition() override;
  void StopComposition() override;
  void SetCompositionCursorOffset(uint32_t offset) override;
  void InsertComposedText(ZnStringRef text) override;
  ZnRectangle32 GetCompositionRect() override { return composition_rect; }

  // A stack's current card (its card 0), a card's focused control, a
  // field's stack, a stack's window origin and a field's caret rectangle.
  ZnObjectBase* current_card = nullptr;
  ZnObjectBase* focused_control = nullptr;
  ZnObjectBase* stack = nullptr;
  ZnPoint window_origin = {0, 0};
  ZnRectangle32 composition_rect = {0, 0, 0, 0};
};

// A screen that counts its wakes.
class WakeCountingScreen : public ZnScreen {
 public:
  void PingWait() override;
  uint32_t wakes = 0;
};

// The log and what the double plays. Installing it gives the engine the
// double's object model, mode and screen, with the mouse and keyboard state
// of the engine globals at their start; removing it takes them out again.
struct DispatchDouble {
  // What every logged message answers (10: not handled, as with no handler).
  int32_t message_status = 10;
  // The dispatcher's popup-menu stack and the field that owns the keyboard.
  ZnObjectBase* menu_stack = nullptr;
  ZnObjectBase* active_field = nullptr;
  std::vector<DispatchCall> calls;
  WakeCountingScreen* screen = nullptr;
};

extern DispatchDouble* g_dispatch_double;

void DispatchDoubleInstall(DispatchDouble* dispatch);
void DispatchDoubleRemove();
// The engine's mouse and keyboard state back at its start.
void DispatchDoubleResetInputState();
