// The doubles of the object model and of the platform's sockets.
#include "doubles/objects_double.h"

#include "engine/engine_globals.h"
#include "engine/objects_hooks.h"
#include "engine/system_services_hooks.h"
#include "foundation/foundation.h"
#include "windows/win32_system.h"

// Plays the object model and the socket services for the engine core through two hook tables, each
// backed by a struct that the test owns. Hooks answer from lists and fields that the test fills
// in, and record what was done as counters, flags, sent messages or an ordered list of call names.
// Stack doubles send their messages to the same shared log. The matching install must come before
// any hook runs, because the hooks use these pointers without checking them.
ObjectsDouble* g_objects_double = nullptr;

namespace {

SocketsDouble* g_sockets = nullptr;

// A null string gives empty text, and a failed conversion gives "<error>", which shows up in a
// test's comparison instead of passing as empty.
std::string TextOf(ZnStringRef string) {
  if (string == nullptr) return "";
  char* text = nullptr;
  if (!ZnStringConvertToUTF8String(string, &text)) return "<error>";
  std::string result(text);
  // The conversion hands over a buffer that must be freed here; `result` already holds a copy.
  ZnMemoryDeallocate(text);
  return result;
}

int32_t Log(ZnObjectBase* target, ZnNameRef message, ZnValueRef parameter) {
  // While messages are locked nothing is logged, so a test sees a suppressed message only as the
  // answer 10.
  if (Znlockmessages) return 10;
  // A parameter that is not a string is logged as empty text, the same as no parameter.
  bool text = parameter != nullptr && ZnValueGetTypeCode(parameter) == kZnValueTypeCodeString;
  g_objects_double->messages.push_back(
      {target, TextOf(ZnNameGetString(message)), text ? TextOf(static_cast<ZnStringRef>(parameter)) : ""});
  return 1;
}

// Gives null for a null object or one of another class, so the hooks below skip such targets.
StackDouble* AsStack(ZnObjectBase* object) { return dynamic_cast<StackDouble*>(object); }

void Call(const std::string& call) { ObjectsDoubleNote(call); }

bool CreateStackLists() {
  Call("create stack lists");
  return true;
}

ZnObjectBase* CreateDispatcher() {
  Call("create dispatcher");
  // The double keeps the pointer so that a test can look at the dispatcher while it exists;
  // DeleteDispatcher frees it and clears the field.
  g_objects_double->dispatcher = new StackDouble("dispatch");
  return g_objects_double->dispatcher;
}

void DeleteDispatcher(ZnObjectBase* dispatcher) {
  Call("delete dispatcher");
  delete dispatcher;
  g_objects_double->dispatcher = nullptr;
}

void DeleteStackLists() { Call("delete stack lists"); }

void InitializePools() { Call("initialize pools"); }

void DrainAllPools() { Call("drain all pools"); }

bool HasOpenStacks() { return !g_objects_double->open_stacks.empty(); }

void CloseOpenStacks() {
  // Closes from the front until the list is empty. Each stack leaves the list before its card is
  // told, so during that message HasOpenStacks no longer counts it.
  while (!g_objects_double->open_stacks.empty()) {
    StackDouble* stack = g_objects_double->open_stacks.front();
    g_objects_double->open_stacks.erase(g_objects_double->open_stacks.begin());
    stack->closes += 1;
    // A closing stack tells its card.
    ZnObjectBase* card = stack->GetCard(0);
    if (card != nullptr) card->SendMessage(ZnNAME("closeStack"));
    // Noted after the card's message. A stack named "Main" gives "close Main", or "close Main
    // locked" when messages are locked.
    Call("close " + stack->name + (Znlockmessages ? " locked" : ""));
  }
}

bool HasStacksToDelete() { return !g_objects_double->stacks_to_delete.empty(); }

void DeletePendingStacks() {
  // Both flags are taken before any stack is handled and describe the latest run, as each run
  // overwrites them.
  g_objects_double->deleted_with_messages_locked = Znlockmessages;
  g_objects_double->deleted_with_errors_suppressed = Znerrorsuppressdepth > 0;
  for (StackDouble* stack : g_objects_double->stacks_to_delete) {
    // Deletion is only marked, and the object stays with the test. A stack that is not deletable
    // keeps `deleted` false but still leaves the list, so HasStacksToDelete answers false
    // afterwards.
    if (stack->deletable) stack->deleted = true;
  }
  g_objects_double->stacks_to_delete.clear();
}

void ResetCursor(ZnObjectBase* stack, bool) {
  if (StackDouble* double_stack = AsStack(stack)) double_stack->cursor_resets += 1;
}

uint32_t GetEffectiveTool(ZnObjectBase* stack) {
  StackDouble* double_stack = AsStack(stack);
  // An object that is not a stack double answers 1, the same as a stack double whose tool was
  // never set.
  return double_stack == nullptr ? 1 : double_stack->effective_tool;
}

void ResetEditState(ZnObjectBase* stack) {
  if (StackDouble* double_stack = AsStack(stack)) double_stack->edit_resets += 1;
}

void ClearSelection(bool) {
  g_objects_double->selection_clears += 1;
  Call("clear selection");
}

void ClearUndo() {
  g_objects_double->undo_clears += 1;
  Call("clear undo");
}

void NotifyToolChanged() {
  // Only stacks still in the open list are counted, so a stack already closed keeps its old
  // number.
  for (StackDouble* stack : g_objects_double->open_stacks) stack->tool_changes += 1;
}

const ZnEngineObjectsHooks kObjects = {
    .create_stack_lists = CreateStackLists,
    .create_dispatcher = CreateDispatcher,
    .delete_dispatcher = DeleteDispatcher,
    .delete_stack_lists = DeleteStackLists,
    .initialize_pools = InitializePools,
    .drain_all_pools = DrainAllPools,
    .has_open_stacks = HasOpenStacks,
    .close_open_stacks = CloseOpenStacks,
    .has_stacks_to_delete = HasStacksToDelete,
    .delete_pending_stacks = DeletePendingStacks,
    .reset_cursor = ResetCursor,
    .get_effective_tool = GetEffectiveTool,
    .reset_edit_state = ResetEditState,
    .clear_selection = ClearSelection,
    .clear_undo = ClearUndo,
    .notify_tool_changed = NotifyToolChanged,
};

uint32_t CountOpenSockets() { return g_sockets->open_sockets; }

void CloseAllSockets() {
  g_sockets->closes += 1;
  // A count taken after closing is then 0, as a caller waiting for the sockets to go would expect.
  g_sockets->open_sockets = 0;
}

void SetAlarm(double seconds) {
  // Only an alarm of 0 seconds counts as a cancellation; SetAlarm(2.5) leaves no trace.
  if (seconds == 0) g_sockets->alarms_cancelled += 1;
}

// The system object is still made by the real Win32 function, while sockets and the alarm go to
// the double.
const ZnEngineSystemServicesHooks kSockets = {
    .create_system = ZnWin32SystemCreate,
    .count_open_sockets = CountOpenSockets,
    .close_all_sockets = CloseAllSockets,
    .set_alarm = SetAlarm,
};

}  // namespace

int32_t StackDouble::SendMessage(ZnNameRef message) { return Log(this, message, nullptr); }

int32_t StackDouble::SendMessageWithValue(ZnNameRef message, ZnValueRef value) { return Log(this, message, value); }

ZnObjectHandle* StackDouble::GetStack() {
  // A card with `stack` set answers that stack, and an object without one answers itself. The
  // caller must release the handle.
  ZnObjectHandle* handle = (stack != nullptr ? stack : this)->GetHandle();
  if (handle != nullptr) handle->Retain();
  return handle;
}

void ObjectsDoubleNote(const std::string& call) { g_objects_double->calls.push_back(call); }

void ObjectsDoubleInstall(ObjectsDouble* objects) {
  g_objects_double = objects;
  ZnEngineSetObjectsHooks(&kObjects);
}

void ObjectsDoubleRemove() {
  // The hooks go first, since they read the pointer cleared next.
  ZnEngineSetObjectsHooks(nullptr);
  g_objects_double = nullptr;
}

void SocketsDoubleInstall(SocketsDouble* sockets) {
  g_sockets = sockets;
  ZnEngineSetSystemServicesHooks(&kSockets);
}

void SocketsDoubleRemove() {
  // Puts the platform's hooks in place of the double's before the pointer they use is cleared.
  ZnWin32SystemInstall();
  g_sockets = nullptr;
}
