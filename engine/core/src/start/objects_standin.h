// Waits for the object model and the stacks.
// Stands in for what start-up, the main loop, shutdown and tool selection use
// of the object model and of stacks until those libraries exist: a stack
// with a current card, the stack lists, message sending (recorded for tests),
// the deletion pools and the script-list entries.
#pragma once

#include <cstdint>

#include "engine/list_node.h"
#include "engine/object_handle.h"
#include "foundation/api.h"

// A stack (or card): what the engine core reads and calls.
class ZnStackStandIn : public ZnObject {
 public:
  ZnObject* current_card = nullptr;
  // Stack flag bit 23: to be reopened in its own rectangle.
  bool reopen = false;
  uint32_t effective_tool = 1;
  uint32_t cursor_resets = 0;
  uint32_t tool_changes = 0;
  uint32_t closes = 0;
  // What the stack's Delete answers.
  bool deletable = true;
  bool deleted = false;
};

// A list of stacks (the open stacks, the stacks whose deletion is pending).
class ZnStackListStandIn {
 public:
  explicit ZnStackListStandIn(bool ordering) : ordering_(ordering) {}
  ~ZnStackListStandIn();
  ZnStackListStandIn(const ZnStackListStandIn&) = delete;
  ZnStackListStandIn& operator=(const ZnStackListStandIn&) = delete;

  bool IsEmpty() const { return count_ == 0; }
  uint32_t Count() const { return count_; }
  ZnStackStandIn* At(uint32_t index) const { return stacks_[index]; }
  bool Add(ZnStackStandIn* stack);
  // Closes each stack and drops it until the list is empty.
  void CloseAll();
  // Deletes each pending stack (Delete, then leaving the deletion pool when
  // it succeeds); the node goes either way.
  void ProcessDeletions();

 private:
  bool ordering_;
  ZnStackStandIn** stacks_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};

// Sends a message (no parameters, or one string) to the object: returns 10
// while "lockmessages" is set, else 1, and records the message.
int32_t ZnObjectSendMessageStandIn(ZnObject* object, ZnNameRef message, ZnStringRef parameter);
// The messages recorded since the last clear: target and message text.
struct ZnSentMessageStandIn {
  ZnObject* target;
  char message[32];
  char parameter[32];
};
uint32_t ZnSentMessagesStandInCount();
const ZnSentMessageStandIn& ZnSentMessageStandInAt(uint32_t index);
void ZnSentMessagesStandInClear();

// The deletion pools: initialised at start-up, drained by the main loop and
// at shutdown. The counts are for tests.
void ZnDeletionPoolsInitializeStandIn();
void ZnDeletionPoolDrainStandIn();
void ZnDeletionPoolsDrainAllStandIn();
uint32_t ZnDeletionPoolDrainsStandIn();

// How often the selection and the undo list were cleared (tests).
extern uint32_t Znselectionclearsstandin;
extern uint32_t Znundoclearsstandin;

// An entry of the front or back script list.
class ZnScriptListEntryStandIn : public ZnListNode {
 public:
  bool removable = false;
};

// The engine globals of this kind (made at start-up; null before and after).
extern ZnStackListStandIn* Znopenstacks;
extern ZnStackListStandIn* Zndeletedstacks;
