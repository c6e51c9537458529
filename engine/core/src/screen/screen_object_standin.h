// Waits for the object model, its message path and the engine globals.
// A recording stand-in for what the screen's timed work calls outside the
// engine core: the object model's message path (delivering a pending
// message, sending a message), an object's rectangle and type, the engine's
// lock state around a delivery, and the engine globals that the pending
// messages, the moves and the wait read. It stays until the object model and
// the engine globals exist; then these calls become the real ones.
//
// Every object that the screen moves must be a ZnScreenObjectStandIn.
// Delivered and sent messages are appended to a log that tests read.
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "engine/object_handle.h"
#include "foundation/api.h"

struct ZnParameterStandIn;

// Stands in for an object of the object model: its rectangle and its type
// number (controls are 48 and above).
class ZnScreenObjectStandIn : public ZnObject {
 public:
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
  ZnObject* target;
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
  // Nested waits and deletion pools.
  uint32_t wait_depth = 0;
  uint32_t deletion_pool_depth = 0;
  // The signal counters and the default stack's current card.
  uint16_t signal_counts[2] = {0, 0};
  ZnObject* default_card = nullptr;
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
// The deletion pool around a wait.
void ZnDeletionPoolPushStandIn();
void ZnDeletionPoolPopStandIn();

// The message path.
void ZnObjectDeliverPendingMessageStandIn(ZnObject* target, ZnNameRef name, ZnParameterStandIn* parameters);
void ZnObjectSendMessageStandIn(ZnObject* target, ZnNameRef name);
void ZnObjectSendMessageWithValueStandIn(ZnObject* target, ZnNameRef name, ZnStringRef value);

// Rectangles and types.
ZnRectangle32 ZnObjectGetRectStandIn(ZnObject* object);
uint32_t ZnObjectGetTypeStandIn(ZnObject* object);
void ZnObjectSetRectStandIn(ZnObject* object, ZnRectangle32 rect);
void ZnControlApplyNewRectStandIn(ZnObject* control, ZnRectangle32 rect, bool redraw_all);
