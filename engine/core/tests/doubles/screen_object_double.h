// A recording double of an object that the screen delivers pending
// messages to and moves: its rectangle (taken as a control's new rectangle,
// or set as any other object's) and the messages it is sent and delivered
// are appended to a log that tests read.
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "engine/object_handle.h"
#include "foundation/api.h"

struct ZnMessageParameter;

// A control that the screen moves: its rectangle and its type number
// (controls are 48 and above).
class ScreenObjectDouble : public ZnObjectBase {
 public:
  uint32_t GetType() const override { return type; }
  int32_t SendMessage(ZnNameRef name) override;
  int32_t SendMessageWithValue(ZnNameRef name, ZnValueRef value) override;
  void DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) override;
  ZnRectangle32 GetObjectRect() override { return rect; }
  void SetObjectRect(const ZnRectangle32& new_rect) override;
  void ApplyNewRect(const ZnRectangle32& new_rect, bool redraw_all) override;

  ZnRectangle32 rect = {0, 0, 0, 0};
  uint32_t type = 48;
};

enum class ScreenObjectOperation : uint8_t {
  kDeliverPendingMessage,  // name, parameters
  kSendMessage,            // name
  kSendMessageWithValue,   // name, value
  kSetRect,                // rect (SetObjectRect)
  kApplyNewRect,           // rect (ApplyNewRect)
};

constexpr uint32_t kScreenObjectLogCapacity = 256;

struct ScreenObjectCall {
  ScreenObjectOperation operation;
  ZnObjectBase* target;
  ZnNameRef name;         // retained by the log
  ZnValueRef first_value; // the first parameter's value (or the sent value), retained
  uint32_t parameter_count;
  ZnRectangle32 rect;
  // lockMessages at the time of the call.
  bool lock_messages;
};

// The log of calls.
struct ScreenObjectLog {
  // Called after each logged delivery (tests use it to re-enter the screen).
  void (*after_delivery)(void* context) = nullptr;
  void* after_delivery_context = nullptr;
  ScreenObjectCall calls[kScreenObjectLogCapacity] = {};
  uint32_t call_count = 0;
};

extern ScreenObjectLog g_screen_object_log;

// Back to an empty log, releasing what it holds.
void ScreenObjectLogReset();
