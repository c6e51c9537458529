// The recording double of what the event queue dispatches to.
#include "doubles/event_dispatch_double.h"

#include "engine/engine_globals.h"
#include "engine/mode_hooks.h"
#include "engine/notify_queue.h"
#include "engine/objects_hooks.h"
#include "foundation/string.h"
#include "foundation/value.h"

// Stands in for the objects, hooks and screen that the event queue calls, and writes each logged
// operation to the installed DispatchDouble. Object operations and the composition hook append an
// entry through one helper and then fill in the arguments that matter for that operation. Getters
// and point mapping answer from plain fields that a test sets, and leave no entry. The log, the
// hook answers and the message status are all reached through this one pointer, so a double must
// be installed before any of them is used and must stay alive until it is removed.
DispatchDouble* g_dispatch_double = nullptr;

namespace {

// Appends an entry and returns a reference to it for the caller to complete. The reference lasts
// only until the next entry is added, since the vector may then move its storage, so callers fill
// it in at once. The message lock is read here, as it stands at the time of the call.
DispatchCall& Record(DispatchOperation operation, ZnObjectBase* target) {
  DispatchCall call;
  call.operation = operation;
  call.target = target;
  call.lock_messages = Znlockmessages;
  g_dispatch_double->calls.push_back(call);
  return g_dispatch_double->calls.back();
}

void RecordText(DispatchCall& call, ZnStringRef string) {
  // Set even for a null string, so a test can tell a call with an empty or null text from one that
  // takes no text.
  call.has_text = true;
  if (string == nullptr) return;
  uint32_t length = ZnStringGetLength(string);
  for (uint32_t i = 0; i < length; ++i) call.text.push_back(ZnStringGetCharAtIndex(string, i));
}

ZnObjectBase* MenuStack() { return g_dispatch_double->menu_stack; }

ZnObjectBase* ActiveField() { return g_dispatch_double->active_field; }

void UpdateTextComposition(ZnObjectBase* stack, bool flag, int32_t x, int32_t y) {
  DispatchCall& call = Record(DispatchOperation::kUpdateTextComposition, stack);
  call.first = x;
  call.second = y;
  // The flag is stored as 1 or 0, since the entry has only integer fields for it.
  call.third = flag ? 1 : 0;
}

const ZnEngineObjectsHooks kObjects = {.get_menu_stack = MenuStack, .get_active_field = ActiveField};
const ZnEngineModeHooks kMode = {.update_text_composition = UpdateTextComposition};

}  // namespace

int32_t DispatchObjectDouble::SendMessage(ZnNameRef name) {
  Record(DispatchOperation::kSendMessage, this).message = name;
  // The status is read at each call, so a test can change the answer between messages.
  return g_dispatch_double->message_status;
}

int32_t DispatchObjectDouble::SendMessageWithValue(ZnNameRef name, ZnValueRef value) {
  DispatchCall& call = Record(DispatchOperation::kSendMessage, this);
  call.message = name;
  // The type code is checked before the cast to a string. A null or non-string value is still
  // logged, with `has_text` set and the text empty.
  bool text = value != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeString;
  RecordText(call, text ? static_cast<ZnStringRef>(value) : nullptr);
  return g_dispatch_double->message_status;
}

int32_t DispatchObjectDouble::SendMessageWithNumber(ZnNameRef name, int32_t number) {
  DispatchCall& call = Record(DispatchOperation::kSendMessage, this);
  call.message = name;
  // Tells a message sent with the number 0 from one sent without a number, as `first` is 0 in
  // both.
  call.has_number = true;
  call.first = number;
  return g_dispatch_double->message_status;
}

ZnObjectHandle* DispatchObjectDouble::GetStack() {
  ZnObjectHandle* handle = stack == nullptr ? nullptr : stack->GetHandle();
  // The caller receives its own reference and must release it. With no stack set the answer is
  // null and nothing is retained.
  if (handle != nullptr) handle->Retain();
  return handle;
}

bool DispatchObjectDouble::MouseMove(int32_t x, int32_t y) {
  DispatchCall& call = Record(DispatchOperation::kMouseMove, this);
  call.first = x;
  call.second = y;
  // The answer is true whatever the coordinates, as for the other mouse and key operations that
  // return a bool.
  return true;
}

void DispatchObjectDouble::MouseRelease() { Record(DispatchOperation::kMouseRelease, this); }

bool DispatchObjectDouble::MouseDown(uint32_t button) {
  Record(DispatchOperation::kMouseDown, this).first = static_cast<int32_t>(button);
  return true;
}

bool DispatchObjectDouble::MouseUp(uint32_t button, uint32_t flag) {
  DispatchCall& call = Record(DispatchOperation::kMouseUp, this);
  call.first = static_cast<int32_t>(button);
  call.second = static_cast<int32_t>(flag);
  return true;
}

bool DispatchObjectDouble::MouseDoubleDown(uint32_t button) {
  Record(DispatchOperation::kMouseDoubleDown, this).first = static_cast<int32_t>(button);
  return true;
}

bool DispatchObjectDouble::MouseDoubleUp(uint32_t button) {
  Record(DispatchOperation::kMouseDoubleUp, this).first = static_cast<int32_t>(button);
  return true;
}

bool DispatchObjectDouble::KeyDown(ZnStringRef text, uint32_t code) {
  DispatchCall& call = Record(DispatchOperation::kKeyDown, this);
  call.first = static_cast<int32_t>(code);
  RecordText(call, text);
  return true;
}

bool DispatchObjectDouble::KeyUp(ZnStringRef text, uint32_t code) {
  DispatchCall& call = Record(DispatchOperation::kKeyUp, this);
  call.first = static_cast<int32_t>(code);
  RecordText(call, text);
  return true;
}

void DispatchObjectDouble::KeyboardFocus() { Record(DispatchOperation::kKeyboardFocus, this); }

void DispatchObjectDouble::KeyboardUnfocus() { Record(DispatchOperation::kKeyboardUnfocus, this); }

void DispatchObjectDouble::EnterWindow() { Record(DispatchOperation::kEnterWindow, this); }

ZnPoint DispatchObjectDouble::MapPointFromWindow(ZnPoint point) {
  // With a window origin of (100, 50), the window point (120, 80) becomes (20, 30). The
  // subtraction is done in int, so the casts are needed to brace-initialize the 16-bit fields.
  return ZnPoint{static_cast<int16_t>(point.x - window_origin.x), static_cast<int16_t>(point.y - window_origin.y)};
}

void DispatchObjectDouble::SetScaleFactor(float scale) {
  Record(DispatchOperation::kSetScaleFactor, this).scale = scale;
}

void DispatchObjectDouble::UpdateView(int32_t argument) {
  Record(DispatchOperation::kUpdateView, this).first = argument;
}

void DispatchObjectDouble::StartComposition() { Record(DispatchOperation::kStartComposition, this); }

void DispatchObjectDouble::StopComposition() { Record(DispatchOperation::kStopComposition, this); }

void DispatchObjectDouble::SetCompositionCursorOffset(uint32_t offset) {
  Record(DispatchOperation::kSetCompositionCursorOffset, this).first = static_cast<int32_t>(offset);
}

void DispatchObjectDouble::InsertComposedText(ZnStringRef text) {
  RecordText(Record(DispatchOperation::kInsertComposedText, this), text);
}

void WakeCountingScreen::PingWait() {
  wakes += 1;
  // The base class still does its own work after the count, so a wake keeps its normal effect.
  ZnScreen::PingWait();
}

// Runs at both install and removal, so a test neither inherits input state from earlier code nor
// leaves its own behind. The engine globals are shared by the whole process.
void DispatchDoubleResetInputState() {
  Zndefaultstack.Set(nullptr);
  Znmousestack.Set(nullptr);
  Znclickstack.Set(nullptr);
  Znmouseloc = Znclickloc = ZnPoint{0, 0};
  Znmodifiers = 0;
  Znbuttonstate = Zneventtime = Znlastreleasetime = Znclickcount = 0;
  Zndoubleclick = false;
  Zndoubleclickinterval = 250;
  Zndoubleclickdelta = 4;
  Znlockmessages = false;
  Znexittotop = false;
  Znquit = 0;
}

void DispatchDoubleInstall(DispatchDouble* dispatch) {
  // Set before the hooks, because they read it as soon as the engine calls them.
  g_dispatch_double = dispatch;
  dispatch->screen = new WakeCountingScreen();
  // The engine global and the double point to the same screen. The double owns it, and removal
  // deletes it.
  Znscreen = dispatch->screen;
  ZnEngineSetObjectsHooks(&kObjects);
  ZnEngineSetModeHooks(&kMode);
  DispatchDoubleResetInputState();
}

void DispatchDoubleRemove() {
  DispatchDoubleResetInputState();
  ZnEngineSetModeHooks(nullptr);
  ZnEngineSetObjectsHooks(nullptr);
  // Cleared before the screen is deleted, so the engine global does not point to a freed object.
  Znscreen = nullptr;
  delete g_dispatch_double->screen;
  g_dispatch_double->screen = nullptr;
  // Comes last, since the lines above still reach the screen through this pointer.
  g_dispatch_double = nullptr;
}
