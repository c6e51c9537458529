// Waits for the controls.
// A recording stand-in for what the screen's moves call outside the engine
// core: the rectangle of a moved object (ZnControl::ApplyNewRect for
// controls, ZnObject::SetRect for the others). Messages reach objects
// through their own operations (ZnObjectBase); the stand-in object records
// what it is sent and delivered.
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

// The log of calls.
struct ZnScreenObjectLogStandIn {
  // Called after each logged delivery (tests use it to re-enter the screen).
  void (*after_delivery)(void* context) = nullptr;
  void* after_delivery_context = nullptr;
  ZnScreenObjectCallStandIn calls[kZnScreenObjectLogCapacity] = {};
  uint32_t call_count = 0;
};

extern ZnScreenObjectLogStandIn Znscreenobjectlog;

// Back to an empty log, releasing what it holds.
void ZnScreenObjectLogReset();

// Rectangles: an object that is not a ZnScreenObjectStandIn reads as an
// empty rectangle and is not moved.
ZnRectangle32 ZnObjectGetRectStandIn(ZnObjectBase* object);
void ZnObjectSetRectStandIn(ZnObjectBase* object, ZnRectangle32 rect);
void ZnControlApplyNewRectStandIn(ZnObjectBase* control, ZnRectangle32 rect, bool redraw_all);
