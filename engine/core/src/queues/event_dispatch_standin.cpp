// Waits for stacks, cards, controls, fields and the engine globals.
#include "event_dispatch_standin.h"

#include "engine/exec_context.h"
#include "engine/notify_queue.h"
#include "foundation/string.h"
#include "foundation/value.h"

constinit ZnEngineGlobalsStandIn ZnEngineGlobalsForDispatch;

// Replaces the whole structure, so anything set up beforehand, such as message_status or a stack
// pointer, has to be set again after the reset.
void ZnEngineGlobalsStandInReset() { ZnEngineGlobalsForDispatch = ZnEngineGlobalsStandIn{}; }

namespace {

// Gives null for a null object and for one of another class; the queries below turn that into null
// or zero answers.
ZnDispatchObjectStandIn* AsStandIn(ZnObjectBase* object) { return dynamic_cast<ZnDispatchObjectStandIn*>(object); }

// A new entry of the log (a scratch entry once the log is full).
ZnDispatchCallStandIn& Record(ZnDispatchOperation operation, ZnObjectBase* target) {
  // Lets callers write through the returned reference even when the log is full. It is shared, so
  // each further call overwrites it.
  static ZnDispatchCallStandIn overflow;
  ZnEngineGlobalsStandIn& globals = ZnEngineGlobalsForDispatch;
  ZnDispatchCallStandIn& call =
      globals.call_count < kZnDispatchLogCapacity ? globals.calls[globals.call_count] : overflow;
  // Counts past the capacity: the 65th call goes to the scratch entry and leaves call_count at 65,
  // so a reader of calls must stop at kZnDispatchLogCapacity.
  globals.call_count += 1;
  // The scratch entry still holds the previous call's values, so fields the caller does not set
  // must be cleared here.
  call = ZnDispatchCallStandIn{};
  call.operation = operation;
  call.target = target;
  call.lock_messages = globals.lock_messages;
  return call;
}

void RecordText(ZnDispatchCallStandIn& call, ZnStringRef string) {
  // Set even for a null string, so an entry with has_text and length 0 may stand for a null or an
  // empty string.
  call.has_text = true;
  if (string == nullptr) return;
  call.text_length = ZnStringGetLength(string);
  // Only the first 16 units are kept, without a terminator. A string of 20 units records
  // text_length 20 and 16 units of text.
  for (uint32_t i = 0; i < call.text_length && i < kZnDispatchTextCapacity; ++i) {
    call.text[i] = ZnStringGetCharAtIndex(string, i);
  }
}

bool MessagesBlocked() {
  return ZnEngineGlobalsForDispatch.lock_messages || ZnEngineGlobalsForDispatch.message_stop;
}

}  // namespace

int32_t ZnDispatchObjectStandIn::SendMessage(ZnNameRef name) {
  Record(ZnDispatchOperation::kSendMessage, this).message = name;
  return ZnEngineGlobalsForDispatch.message_status;
}

int32_t ZnDispatchObjectStandIn::SendMessageWithValue(ZnNameRef name, ZnValueRef value) {
  ZnDispatchCallStandIn& call = Record(ZnDispatchOperation::kSendMessage, this);
  call.message = name;
  // The type is checked before the cast; a value that is not a string is logged as text of length
  // 0.
  bool text = value != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeString;
  RecordText(call, text ? static_cast<ZnStringRef>(value) : nullptr);
  return ZnEngineGlobalsForDispatch.message_status;
}

int32_t ZnDispatchObjectStandIn::SendMessageWithNumber(ZnNameRef name, int32_t number) {
  ZnDispatchCallStandIn& call = Record(ZnDispatchOperation::kSendMessage, this);
  call.message = name;
  // Tells a number argument of 0 apart from a message sent without one.
  call.has_number = true;
  call.first = number;
  return ZnEngineGlobalsForDispatch.message_status;
}

int32_t ZnDispatchSendMessage(ZnObjectBase* target, ZnNameRef message) {
  // Returns before the target is touched, so a blocked message leaves no entry in the log. Calling
  // the object's own method directly skips this check.
  if (MessagesBlocked()) return kZnExecStatusNotHandled;
  return target->SendMessage(message);
}

int32_t ZnDispatchSendMessageWithValue(ZnObjectBase* target, ZnNameRef message, ZnStringRef value) {
  if (MessagesBlocked()) return kZnExecStatusNotHandled;
  return target->SendMessageWithValue(message, value);
}

int32_t ZnDispatchSendMessageWithNumber(ZnObjectBase* target, ZnNameRef message, int32_t number) {
  if (MessagesBlocked()) return kZnExecStatusNotHandled;
  return target->SendMessageWithNumber(message, number);
}

// Like the other recorders below, stores the target pointer without using the object, so it may be
// of any class.
void ZnDispatchMouseMove(ZnObjectBase* target, ZnEventPoint point) {
  ZnDispatchCallStandIn& call = Record(ZnDispatchOperation::kMouseMove, target);
  call.first = point.x;
  call.second = point.y;
}

void ZnDispatchMouseDown(ZnObjectBase* target, uint32_t button) {
  Record(ZnDispatchOperation::kMouseDown, target).first = static_cast<int32_t>(button);
}

void ZnDispatchMouseUp(ZnObjectBase* target, uint32_t button, uint32_t flag) {
  ZnDispatchCallStandIn& call = Record(ZnDispatchOperation::kMouseUp, target);
  call.first = static_cast<int32_t>(button);
  call.second = static_cast<int32_t>(flag);
}

void ZnDispatchMouseDoubleDown(ZnObjectBase* target, uint32_t button) {
  Record(ZnDispatchOperation::kMouseDoubleDown, target).first = static_cast<int32_t>(button);
}

void ZnDispatchMouseDoubleUp(ZnObjectBase* target, uint32_t button) {
  Record(ZnDispatchOperation::kMouseDoubleUp, target).first = static_cast<int32_t>(button);
}

void ZnDispatchMouseRelease(ZnObjectBase* target) { Record(ZnDispatchOperation::kMouseRelease, target); }

void ZnDispatchKeyDown(ZnObjectBase* target, ZnStringRef string, uint32_t key_code) {
  ZnDispatchCallStandIn& call = Record(ZnDispatchOperation::kKeyDown, target);
  call.first = static_cast<int32_t>(key_code);
  RecordText(call, string);
}

void ZnDispatchKeyUp(ZnObjectBase* target, ZnStringRef string, uint32_t key_code) {
  ZnDispatchCallStandIn& call = Record(ZnDispatchOperation::kKeyUp, target);
  call.first = static_cast<int32_t>(key_code);
  RecordText(call, string);
}

void ZnDispatchKeyboardFocus(ZnObjectBase* target) { Record(ZnDispatchOperation::kKeyboardFocus, target); }

void ZnDispatchKeyboardUnfocus(ZnObjectBase* target) { Record(ZnDispatchOperation::kKeyboardUnfocus, target); }

ZnObjectBase* ZnDispatchGetCurrentCard(ZnObjectBase* stack) { return stack == nullptr ? nullptr : stack->GetCard(0); }

ZnObjectBase* ZnDispatchGetFocusedControl(ZnObjectBase* card) {
  ZnDispatchObjectStandIn* stand_in = AsStandIn(card);
  return stand_in == nullptr ? nullptr : stand_in->focused_control;
}

void ZnDispatchEnterWindow(ZnObjectBase* stack) { Record(ZnDispatchOperation::kEnterWindow, stack); }

ZnEventPoint ZnDispatchMapPointFromWindow(ZnObjectBase* stack, ZnEventPoint point) {
  ZnDispatchObjectStandIn* stand_in = AsStandIn(stack);
  const ZnEventPoint origin = stand_in == nullptr ? ZnEventPoint{0, 0} : stand_in->window_origin;
  // With the origin at 20, 30, the window point 100, 80 becomes 80, 50.
  return {point.x - origin.x, point.y - origin.y};
}

void ZnDispatchSetScaleFactor(ZnObjectBase* stack, float scale) {
  Record(ZnDispatchOperation::kSetScaleFactor, stack).scale = scale;
}

void ZnDispatchUpdateView(ZnObjectBase* stack, int32_t argument) {
  Record(ZnDispatchOperation::kUpdateView, stack).first = argument;
}

void ZnDispatchStartComposition(ZnObjectBase* field) { Record(ZnDispatchOperation::kStartComposition, field); }

void ZnDispatchStopComposition(ZnObjectBase* field) { Record(ZnDispatchOperation::kStopComposition, field); }

void ZnDispatchSetCompositionCursorOffset(ZnObjectBase* field, uint32_t offset) {
  // The log holds signed numbers, so an offset of UINT32_MAX reads back as -1.
  Record(ZnDispatchOperation::kSetCompositionCursorOffset, field).first = static_cast<int32_t>(offset);
}

void ZnDispatchInsertComposedText(ZnObjectBase* field, ZnStringRef text) {
  RecordText(Record(ZnDispatchOperation::kInsertComposedText, field), text);
}

ZnEventRectangle ZnDispatchGetCompositionRect(ZnObjectBase* field) {
  ZnDispatchObjectStandIn* stand_in = AsStandIn(field);
  return stand_in == nullptr ? ZnEventRectangle{0, 0, 0, 0} : stand_in->composition_rect;
}

// The pointer is borrowed: nothing is retained for the caller.
ZnObjectBase* ZnDispatchGetFieldStack(ZnObjectBase* field) {
  ZnDispatchObjectStandIn* stand_in = AsStandIn(field);
  return stand_in == nullptr ? nullptr : stand_in->stack;
}

void ZnDispatchUpdateTextComposition(ZnObjectBase* stack, bool flag, int32_t x, int32_t y) {
  ZnDispatchCallStandIn& call = Record(ZnDispatchOperation::kUpdateTextComposition, stack);
  call.first = x;
  call.second = y;
  call.third = flag ? 1 : 0;
}

void ZnDispatchWakeScreen() {
  // A wake is counted here and adds no log entry; the notify queue is then woken for real.
  ZnEngineGlobalsForDispatch.wake_count += 1;
  ZnNotifyWake();
}
