// Waits for the controls.
#include "screen_object_standin.h"

#include "engine/engine_globals.h"
#include "engine/pending_messages.h"
#include "foundation/value.h"
#include "engine/message_parameters.h"

// Records messages, deliveries and moves in one global log of fixed size, in the order they
// happen. The object's methods and the rectangle functions all append through Log, and
// ZnScreenObjectLogReset empties the log again. Names and values are held by the log until that
// reset, while targets are plain pointers.
ZnScreenObjectLogStandIn Znscreenobjectlog;

namespace {

void Log(ZnScreenObjectOperation operation, ZnObjectBase* target, ZnNameRef name, ZnValueRef value,
         uint32_t parameter_count, ZnRectangle32 rect) {
  ZnScreenObjectLogStandIn& globals = Znscreenobjectlog;
  // Calls past the capacity are counted but not stored: the 257th makes call_count 257 while the
  // last entry stays number 256.
  if (globals.call_count < kZnScreenObjectLogCapacity) {
    ZnScreenObjectCallStandIn& call = globals.calls[globals.call_count];
    call.operation = operation;
    call.target = target;
    call.name = name == nullptr ? nullptr : static_cast<ZnNameRef>(ZnValueRetain(name));
    call.first_value = value == nullptr ? nullptr : ZnValueRetain(value);
    call.parameter_count = parameter_count;
    call.rect = rect;
    call.lock_messages = Znlockmessages;
  }
  globals.call_count += 1;
}

// Gives null for a null pointer as well as for an object of another class, so callers need one
// test only.
ZnScreenObjectStandIn* AsStandIn(ZnObjectBase* object) { return dynamic_cast<ZnScreenObjectStandIn*>(object); }

}  // namespace

void ZnScreenObjectLogReset() {
  ZnScreenObjectLogStandIn& log = Znscreenobjectlog;
  // call_count can exceed the array, so it is capped first: after 300 calls, 256 entries are
  // released.
  uint32_t kept = log.call_count < kZnScreenObjectLogCapacity ? log.call_count : kZnScreenObjectLogCapacity;
  for (uint32_t i = 0; i < kept; i += 1) {
    ZnValueRelease(log.calls[i].name);
    ZnValueRelease(log.calls[i].first_value);
  }
  // This also clears after_delivery and its context, so a callback has to be set again after each
  // reset.
  log = ZnScreenObjectLogStandIn();
}

void ZnScreenObjectStandIn::DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) {
  Log(ZnScreenObjectOperation::kDeliverPendingMessage, this, name,
      parameters == nullptr ? nullptr : parameters->value, ZnMessageParametersCount(parameters), {0, 0, 0, 0});
  // The entry is already in the log here, so whatever the callback triggers is recorded after it.
  if (Znscreenobjectlog.after_delivery != nullptr) {
    Znscreenobjectlog.after_delivery(Znscreenobjectlog.after_delivery_context);
  }
}

int32_t ZnScreenObjectStandIn::SendMessage(ZnNameRef name) {
  Log(ZnScreenObjectOperation::kSendMessage, this, name, nullptr, 0, {0, 0, 0, 0});
  return 1;
}

int32_t ZnScreenObjectStandIn::SendMessageWithValue(ZnNameRef name, ZnValueRef value) {
  Log(ZnScreenObjectOperation::kSendMessageWithValue, this, name, value, 1, {0, 0, 0, 0});
  return 1;
}

ZnRectangle32 ZnObjectGetRectStandIn(ZnObjectBase* object) {
  ZnScreenObjectStandIn* stand_in = AsStandIn(object);
  return stand_in == nullptr ? ZnRectangle32{0, 0, 0, 0} : stand_in->rect;
}

void ZnObjectSetRectStandIn(ZnObjectBase* object, ZnRectangle32 rect) {
  ZnScreenObjectStandIn* stand_in = AsStandIn(object);
  if (stand_in == nullptr) return;
  stand_in->rect = rect;
  Log(ZnScreenObjectOperation::kSetRect, object, nullptr, nullptr, 0, rect);
}

void ZnControlApplyNewRectStandIn(ZnObjectBase* control, ZnRectangle32 rect, bool redraw_all) {
  (void)redraw_all;
  ZnScreenObjectStandIn* stand_in = AsStandIn(control);
  if (stand_in == nullptr) return;
  stand_in->rect = rect;
  Log(ZnScreenObjectOperation::kApplyNewRect, control, nullptr, nullptr, 0, rect);
}
