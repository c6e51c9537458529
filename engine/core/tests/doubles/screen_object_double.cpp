// The recording double of an object that the screen delivers to and moves.
#include "doubles/screen_object_double.h"

#include "engine/engine_globals.h"
#include "engine/message_parameters.h"
#include "engine/pending_messages.h"
#include "foundation/value.h"

// Records what the screen does to a test object: messages sent or delivered and rectangles set.
// Each operation adds an entry to this one fixed-size log, which holds references to the names and
// values it keeps until it is reset. The log is shared by all the objects, so entries from several
// of them stand in call order.
ScreenObjectLog g_screen_object_log;

namespace {

void Log(ScreenObjectOperation operation, ZnObjectBase* target, ZnNameRef name, ZnValueRef value,
         uint32_t parameter_count, ZnRectangle32 rect) {
  ScreenObjectLog& globals = g_screen_object_log;
  if (globals.call_count < kScreenObjectLogCapacity) {
    ScreenObjectCall& call = globals.calls[globals.call_count];
    call.operation = operation;
    call.target = target;
    call.name = name == nullptr ? nullptr : static_cast<ZnNameRef>(ZnValueRetain(name));
    call.first_value = value == nullptr ? nullptr : ZnValueRetain(value);
    call.parameter_count = parameter_count;
    call.rect = rect;
    call.lock_messages = Znlockmessages;
  }
  // Counts past the capacity too: after 300 calls the count is 300 while the first 256 entries are
  // kept, so readers must limit their index.
  globals.call_count += 1;
}

}  // namespace

void ScreenObjectLogReset() {
  ScreenObjectLog& log = g_screen_object_log;
  // Only entries really written hold references, so a count of 300 is cut to 256 here.
  uint32_t kept = log.call_count < kScreenObjectLogCapacity ? log.call_count : kScreenObjectLogCapacity;
  for (uint32_t i = 0; i < kept; i += 1) {
    ZnValueRelease(log.calls[i].name);
    ZnValueRelease(log.calls[i].first_value);
  }
  // Must follow the releases, as it overwrites the pointers. It also clears the after-delivery
  // callback and its context.
  log = ScreenObjectLog();
}

void ScreenObjectDouble::DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) {
  Log(ScreenObjectOperation::kDeliverPendingMessage, this, name,
      parameters == nullptr ? nullptr : parameters->value, ZnMessageParametersCount(parameters), {0, 0, 0, 0});
  // Runs once the delivery is logged, so whatever the callback causes is logged after it.
  if (g_screen_object_log.after_delivery != nullptr) {
    g_screen_object_log.after_delivery(g_screen_object_log.after_delivery_context);
  }
}

int32_t ScreenObjectDouble::SendMessage(ZnNameRef name) {
  Log(ScreenObjectOperation::kSendMessage, this, name, nullptr, 0, {0, 0, 0, 0});
  return 1;
}

int32_t ScreenObjectDouble::SendMessageWithValue(ZnNameRef name, ZnValueRef value) {
  Log(ScreenObjectOperation::kSendMessageWithValue, this, name, value, 1, {0, 0, 0, 0});
  return 1;
}

void ScreenObjectDouble::SetObjectRect(const ZnRectangle32& new_rect) {
  rect = new_rect;
  Log(ScreenObjectOperation::kSetRect, this, nullptr, nullptr, 0, new_rect);
}

void ScreenObjectDouble::ApplyNewRect(const ZnRectangle32& new_rect, bool redraw_all) {
  (void)redraw_all;
  rect = new_rect;
  Log(ScreenObjectOperation::kApplyNewRect, this, nullptr, nullptr, 0, new_rect);
}
