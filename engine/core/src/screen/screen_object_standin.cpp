// Waits for the object model, its message path and the engine globals.
#include "screen_object_standin.h"

#include "engine/pending_messages.h"
#include "foundation/value.h"
#include "message_parameters_standin.h"

ZnEngineGlobalsForScreenStandIn ZnEngineGlobalsForScreen;

namespace {

void Log(ZnScreenObjectOperation operation, ZnObject* target, ZnNameRef name, ZnValueRef value,
         uint32_t parameter_count, ZnRectangle32 rect) {
  ZnEngineGlobalsForScreenStandIn& globals = ZnEngineGlobalsForScreen;
  if (globals.call_count < kZnScreenObjectLogCapacity) {
    ZnScreenObjectCallStandIn& call = globals.calls[globals.call_count];
    call.operation = operation;
    call.target = target;
    call.name = name == nullptr ? nullptr : static_cast<ZnNameRef>(ZnValueRetain(name));
    call.first_value = value == nullptr ? nullptr : ZnValueRetain(value);
    call.parameter_count = parameter_count;
    call.rect = rect;
    call.lock_messages = globals.lock_messages;
  }
  globals.call_count += 1;
}

ZnScreenObjectStandIn* AsStandIn(ZnObject* object) { return static_cast<ZnScreenObjectStandIn*>(object); }

}  // namespace

void ZnEngineGlobalsForScreenReset() {
  ZnEngineGlobalsForScreenStandIn& globals = ZnEngineGlobalsForScreen;
  uint32_t kept = globals.call_count < kZnScreenObjectLogCapacity ? globals.call_count : kZnScreenObjectLogCapacity;
  for (uint32_t i = 0; i < kept; i += 1) {
    ZnValueRelease(globals.calls[i].name);
    ZnValueRelease(globals.calls[i].first_value);
  }
  globals = ZnEngineGlobalsForScreenStandIn();
}

void ZnEngineSaveLocksStandIn(ZnEngineLocksStandIn* r_locks) {
  r_locks->lock_messages = ZnEngineGlobalsForScreen.lock_messages;
}

void ZnEngineResetLocksStandIn() { ZnEngineGlobalsForScreen.lock_messages = false; }

void ZnEngineRestoreLocksStandIn(const ZnEngineLocksStandIn* locks) {
  ZnEngineGlobalsForScreen.lock_messages = locks->lock_messages;
}

void ZnEngineRunPendingStandIn() {
  ZnEngineGlobalsForScreen.update_requested = false;
  ZnEngineGlobalsForScreen.run_pending_count += 1;
}

void ZnDeletionPoolPushStandIn() { ZnEngineGlobalsForScreen.deletion_pool_depth += 1; }

void ZnDeletionPoolPopStandIn() { ZnEngineGlobalsForScreen.deletion_pool_depth -= 1; }

void ZnObjectDeliverPendingMessageStandIn(ZnObject* target, ZnNameRef name, ZnParameterStandIn* parameters) {
  Log(ZnScreenObjectOperation::kDeliverPendingMessage, target, name,
      parameters == nullptr ? nullptr : parameters->value, ZnParameterStandInCount(parameters), {0, 0, 0, 0});
  if (ZnEngineGlobalsForScreen.after_delivery != nullptr) {
    ZnEngineGlobalsForScreen.after_delivery(ZnEngineGlobalsForScreen.after_delivery_context);
  }
}

void ZnObjectSendMessageStandIn(ZnObject* target, ZnNameRef name) {
  Log(ZnScreenObjectOperation::kSendMessage, target, name, nullptr, 0, {0, 0, 0, 0});
}

void ZnObjectSendMessageWithValueStandIn(ZnObject* target, ZnNameRef name, ZnStringRef value) {
  Log(ZnScreenObjectOperation::kSendMessageWithValue, target, name, value, 1, {0, 0, 0, 0});
}

ZnRectangle32 ZnObjectGetRectStandIn(ZnObject* object) { return AsStandIn(object)->rect; }

uint32_t ZnObjectGetTypeStandIn(ZnObject* object) { return AsStandIn(object)->type; }

void ZnObjectSetRectStandIn(ZnObject* object, ZnRectangle32 rect) {
  AsStandIn(object)->rect = rect;
  Log(ZnScreenObjectOperation::kSetRect, object, nullptr, nullptr, 0, rect);
}

void ZnControlApplyNewRectStandIn(ZnObject* control, ZnRectangle32 rect, bool redraw_all) {
  (void)redraw_all;
  AsStandIn(control)->rect = rect;
  Log(ZnScreenObjectOperation::kApplyNewRect, control, nullptr, nullptr, 0, rect);
}
