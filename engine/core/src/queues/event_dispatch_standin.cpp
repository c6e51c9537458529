// Waits for the object model, the stacks and the engine globals.
#include "event_dispatch_standin.h"

#include "engine/exec_context.h"
#include "engine/notify_queue.h"
#include "foundation/string.h"

constinit ZnEngineGlobalsStandIn ZnEngineGlobalsForDispatch;

void ZnEngineGlobalsStandInReset() { ZnEngineGlobalsForDispatch = ZnEngineGlobalsStandIn{}; }

namespace {

ZnDispatchObjectStandIn* AsStandIn(ZnObject* object) { return static_cast<ZnDispatchObjectStandIn*>(object); }

// A new entry of the log (a scratch entry once the log is full).
ZnDispatchCallStandIn& Record(ZnDispatchOperation operation, ZnObject* target) {
  static ZnDispatchCallStandIn overflow;
  ZnEngineGlobalsStandIn& globals = ZnEngineGlobalsForDispatch;
  ZnDispatchCallStandIn& call =
      globals.call_count < kZnDispatchLogCapacity ? globals.calls[globals.call_count] : overflow;
  globals.call_count += 1;
  call = ZnDispatchCallStandIn{};
  call.operation = operation;
  call.target = target;
  call.lock_messages = globals.lock_messages;
  return call;
}

void RecordText(ZnDispatchCallStandIn& call, ZnStringRef string) {
  call.has_text = true;
  if (string == nullptr) return;
  call.text_length = ZnStringGetLength(string);
  for (uint32_t i = 0; i < call.text_length && i < kZnDispatchTextCapacity; ++i) {
    call.text[i] = ZnStringGetCharAtIndex(string, i);
  }
}

bool MessagesBlocked() {
  return ZnEngineGlobalsForDispatch.lock_messages || ZnEngineGlobalsForDispatch.message_stop;
}

}  // namespace

int32_t ZnDispatchSendMessage(ZnObject* target, ZnNameRef message) {
  if (MessagesBlocked()) return kZnExecStatusNotHandled;
  Record(ZnDispatchOperation::kSendMessage, target).message = message;
  return ZnEngineGlobalsForDispatch.message_status;
}

int32_t ZnDispatchSendMessageWithValue(ZnObject* target, ZnNameRef message, ZnStringRef value) {
  if (MessagesBlocked()) return kZnExecStatusNotHandled;
  ZnDispatchCallStandIn& call = Record(ZnDispatchOperation::kSendMessage, target);
  call.message = message;
  RecordText(call, value);
  return ZnEngineGlobalsForDispatch.message_status;
}

int32_t ZnDispatchSendMessageWithNumber(ZnObject* target, ZnNameRef message, int32_t number) {
  if (MessagesBlocked()) return kZnExecStatusNotHandled;
  ZnDispatchCallStandIn& call = Record(ZnDispatchOperation::kSendMessage, target);
  call.message = message;
  call.has_number = true;
  call.first = number;
  return ZnEngineGlobalsForDispatch.message_status;
}

void ZnDispatchMouseMove(ZnObject* target, ZnEventPoint point) {
  ZnDispatchCallStandIn& call = Record(ZnDispatchOperation::kMouseMove, target);
  call.first = point.x;
  call.second = point.y;
}

void ZnDispatchMouseDown(ZnObject* target, uint32_t button) {
  Record(ZnDispatchOperation::kMouseDown, target).first = static_cast<int32_t>(button);
}

void ZnDispatchMouseUp(ZnObject* target, uint32_t button, uint32_t flag) {
  ZnDispatchCallStandIn& call = Record(ZnDispatchOperation::kMouseUp, target);
  call.first = static_cast<int32_t>(button);
  call.second = static_cast<int32_t>(flag);
}

void ZnDispatchMouseDoubleDown(ZnObject* target, uint32_t button) {
  Record(ZnDispatchOperation::kMouseDoubleDown, target).first = static_cast<int32_t>(button);
}

void ZnDispatchMouseDoubleUp(ZnObject* target, uint32_t button) {
  Record(ZnDispatchOperation::kMouseDoubleUp, target).first = static_cast<int32_t>(button);
}

void ZnDispatchMouseRelease(ZnObject* target) { Record(ZnDispatchOperation::kMouseRelease, target); }

void ZnDispatchKeyDown(ZnObject* target, ZnStringRef string, uint32_t key_code) {
  ZnDispatchCallStandIn& call = Record(ZnDispatchOperation::kKeyDown, target);
  call.first = static_cast<int32_t>(key_code);
  RecordText(call, string);
}

void ZnDispatchKeyUp(ZnObject* target, ZnStringRef string, uint32_t key_code) {
  ZnDispatchCallStandIn& call = Record(ZnDispatchOperation::kKeyUp, target);
  call.first = static_cast<int32_t>(key_code);
  RecordText(call, string);
}

void ZnDispatchKeyboardFocus(ZnObject* target) { Record(ZnDispatchOperation::kKeyboardFocus, target); }

void ZnDispatchKeyboardUnfocus(ZnObject* target) { Record(ZnDispatchOperation::kKeyboardUnfocus, target); }

ZnObject* ZnDispatchGetCurrentCard(ZnObject* stack) {
  return stack == nullptr ? nullptr : AsStandIn(stack)->current_card;
}

ZnObject* ZnDispatchGetFocusedControl(ZnObject* card) {
  return card == nullptr ? nullptr : AsStandIn(card)->focused_control;
}

void ZnDispatchEnterWindow(ZnObject* stack) { Record(ZnDispatchOperation::kEnterWindow, stack); }

ZnEventPoint ZnDispatchMapPointFromWindow(ZnObject* stack, ZnEventPoint point) {
  const ZnEventPoint origin = AsStandIn(stack)->window_origin;
  return {point.x - origin.x, point.y - origin.y};
}

void ZnDispatchSetScaleFactor(ZnObject* stack, float scale) {
  Record(ZnDispatchOperation::kSetScaleFactor, stack).scale = scale;
}

void ZnDispatchUpdateView(ZnObject* stack, int32_t argument) {
  Record(ZnDispatchOperation::kUpdateView, stack).first = argument;
}

void ZnDispatchStartComposition(ZnObject* field) { Record(ZnDispatchOperation::kStartComposition, field); }

void ZnDispatchStopComposition(ZnObject* field) { Record(ZnDispatchOperation::kStopComposition, field); }

void ZnDispatchSetCompositionCursorOffset(ZnObject* field, uint32_t offset) {
  Record(ZnDispatchOperation::kSetCompositionCursorOffset, field).first = static_cast<int32_t>(offset);
}

void ZnDispatchInsertComposedText(ZnObject* field, ZnStringRef text) {
  RecordText(Record(ZnDispatchOperation::kInsertComposedText, field), text);
}

ZnEventRectangle ZnDispatchGetCompositionRect(ZnObject* field) { return AsStandIn(field)->composition_rect; }

ZnObject* ZnDispatchGetFieldStack(ZnObject* field) { return AsStandIn(field)->stack; }

void ZnDispatchUpdateTextComposition(ZnObject* stack, bool flag, int32_t x, int32_t y) {
  ZnDispatchCallStandIn& call = Record(ZnDispatchOperation::kUpdateTextComposition, stack);
  call.first = x;
  call.second = y;
  call.third = flag ? 1 : 0;
}

void ZnDispatchWakeScreen() {
  ZnEngineGlobalsForDispatch.wake_count += 1;
  ZnNotifyWake();
}
