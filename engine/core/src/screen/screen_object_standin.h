// Waits for the controls and the engine globals.
// A recording stand-in for what the screen's timed work calls outside the
// engine core besides the message path: the rectangle of a moved object
// (ZnControl::ApplyNewRect for controls), the engine's lock state around a
// delivery, and the engine globals that the pending messages, the moves and
// the wait read. Messages reach objects through their own operations
// (ZnObjectBase); the stand-in object records what it is sent.
//
// Only a ZnScreenObjectStandIn can be moved; other objects keep their place.
// Delivered and sent messages, and moves, are appended to a log that tests
// read.
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "engine/object_handle.h"
#include "foundation/api.h"

struct ZnMessageParameter;

// Stands in for a control that the screen moves: its rectangle and its type
// number (controls are 48 and above). The messages it is sent are logged.
class ZnScreenObjectStandIn : public ZnObjectBase {
 public:
  uint32_t GetType() const override { return type; }
  int32_t SendMessage(ZnNameRef name) override;
  int32_t SendMessageWithValue(ZnNameRef name, ZnValueRef value) override;
  void DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) override;

  ZnRectangle32 rect = {0, 0, 0, 0};
  uint32_t type = 48;
};

enum class ZnScreenObjectOperation : uint8_t {
  kDeliverPendingMessage,  // name, parameters
  kSendMessage,            // name
  kSendMessageWithValue,   // name, value
  kSetRect,                // rect
  kApplyNewRect,           // rect
};

constexpr uint32_t kZnScreenObjectLogCapacity = 256;

struct ZnScreenObjectCallStandIn {
  ZnScreenObjectOperation operation;
  ZnObjectBase* target;
  ZnNameRef name;         // retained by the log
  ZnValueRef first_value; // the first parameter's value (or the sent value), retained
  uint32_t parameter_count;
  ZnRectangle32 rect;
  // lockMessages at the time of the call.
  bool lock_messages;
};

// The engine globals as far as the screen's timed work uses them, at the
// engine's defaults, and the log of calls.
struct ZnEngineGlobalsForScreenStandIn {
  uint32_t idle_rate = 200;    // milliseconds
  uint16_t sync_rate = 20;     // milliseconds
  uint16_t move_speed = 200;   // pixels per second
  bool lock_messages = false;
  bool quit = false;
  // The deferred-update request and how often the deferred work ran.
  bool update_requested = false;
  uint32_t run_pending_count = 0;
  // Nested waits.
  uint32_t wait_depth = 0;
  // The signal counters and the default stack's current card.
  uint16_t signal_counts[2] = {0, 0};
  ZnObjectBase* default_card = nullptr;
  // Called after each logged delivery (tests use it to re-enter the screen).
  void (*after_delivery)(void* context) = nullptr;
  void* after_delivery_context = nullptr;
  ZnScreenObjectCallStandIn calls[kZnScreenObjectLogCapacity] = {};
  uint32_t call_count = 0;
};

extern ZnEngineGlobalsForScreenStandIn ZnEngineGlobalsForScreen;

// Back to the defaults, releasing what the log holds.
void ZnEngineGlobalsForScreenReset();

// The saved lock state of the engine around a delivery.
struct ZnEngineLocksStandIn {
  bool lock_messages;
};
void ZnEngineSaveLocksStandIn(ZnEngineLocksStandIn* r_locks);
void ZnEngineResetLocksStandIn();
void ZnEngineRestoreLocksStandIn(const ZnEngineLocksStandIn* locks);
// The engine's deferred work (counted).
void ZnEngineRunPendingStandIn();
// Rectangles: an object that is not a ZnScreenObjectStandIn reads as an
// empty rectangle and is not moved.
ZnRectangle32 ZnObjectGetRectStandIn(ZnObjectBase* object);
void ZnObjectSetRectStandIn(ZnObjectBase* object, ZnRectangle32 rect);
void ZnControlApplyNewRectStandIn(ZnObjectBase* control, ZnRectangle32 rect, bool redraw_all);
