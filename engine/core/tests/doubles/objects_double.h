// A double of the object model as the engine core reaches it: stacks and
// cards that log the messages they are sent and count what is done to them,
// the open stacks and those waiting for deletion, the selection and the undo
// list (counted), the stack lists and the dispatcher, and the order of the
// calls that start-up and shutdown make; and a double of the platform's
// sockets and alarm beside the real system object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object_handle.h"
#include "foundation/api.h"

// A stack (or card): what the engine core reads and calls.
class StackDouble : public ZnObjectBase {
 public:
  explicit StackDouble(std::string name = "") : name(std::move(name)) {}
  ZnObjectBase* GetCard(uint32_t id) override { return id == 0 ? current_card : nullptr; }
  // Logged (no parameters, or one string): 10 while "lockmessages" is set,
  // else 1.
  int32_t SendMessage(ZnNameRef message) override;
  int32_t SendMessageWithValue(ZnNameRef message, ZnValueRef value) override;
  // A card's stack, or the stack itself (retained).
  ZnObjectHandle* GetStack() override;

  std::string name;
  ZnObjectBase* current_card = nullptr;
  ZnObjectBase* stack = nullptr;
  uint32_t effective_tool = 1;
  uint32_t cursor_resets = 0;
  uint32_t edit_resets = 0;
  uint32_t tool_changes = 0;
  uint32_t closes = 0;
  // What its deletion answers, and whether it happened.
  bool deletable = true;
  bool deleted = false;
};

struct SentMessage {
  ZnObjectBase* target;
  std::string message;
  std::string parameter;
};

struct ObjectsDouble {
  // Front first.
  std::vector<StackDouble*> open_stacks;
  std::vector<StackDouble*> stacks_to_delete;
  std::vector<SentMessage> messages;
  uint32_t selection_clears = 0;
  uint32_t undo_clears = 0;
  // The dispatcher made at start-up (null before and after).
  ZnObjectBase* dispatcher = nullptr;
  // The calls of start-up and shutdown in order ("close Main" for a stack
  // closed, with "locked" after it when messages were locked).
  std::vector<std::string> calls;
  // How deletion ran: with messages locked and errors suppressed.
  bool deleted_with_messages_locked = false;
  bool deleted_with_errors_suppressed = false;
};

extern ObjectsDouble* g_objects_double;

void ObjectsDoubleInstall(ObjectsDouble* objects);
void ObjectsDoubleRemove();
// Adds a call of another double to the order of calls.
void ObjectsDoubleNote(const std::string& call);

// The sockets that are open and whether the alarm was cancelled, in place of
// the platform's (whose system object stays).
struct SocketsDouble {
  uint32_t open_sockets = 0;
  uint32_t alarms_cancelled = 0;
  uint32_t closes = 0;
};

void SocketsDoubleInstall(SocketsDouble* sockets);
// The platform's own hooks again.
void SocketsDoubleRemove();
