// Waits for stacks, cards, groups and stack files, the selection list and the undo list.
// Stands in for what start-up, the main loop, shutdown and tool selection use
// of stacks until they exist: a stack with a current card, its cursor and
// tool, and the stack lists; and for the clearing of the selection and the
// undo list (counted). The messages a stand-in stack or card is sent are
// recorded for tests.
#pragma once

#include <cstdint>

#include "engine/list_node.h"
#include "engine/object_handle.h"
#include "foundation/api.h"

// A stack (or card): what the engine core reads and calls.
class ZnStackStandIn : public ZnObjectBase {
 public:
  // A stack's current card for id 0.
  ZnObjectBase* GetCard(uint32_t id) override { return id == 0 ? current_card : nullptr; }
  // Record the message (no parameters, or one string): 10 while
  // "lockmessages" is set, else 1.
  int32_t SendMessage(ZnNameRef name) override;
  int32_t SendMessageWithValue(ZnNameRef name, ZnValueRef value) override;

  ZnObjectBase* current_card = nullptr;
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

// The messages stand-in stacks recorded since the last clear: target and
// message text.
struct ZnSentMessageStandIn {
  ZnObjectBase* target;
  char message[32];
  char parameter[32];
};
uint32_t ZnSentMessagesStandInCount();
const ZnSentMessageStandIn& ZnSentMessageStandInAt(uint32_t index);
void ZnSentMessagesStandInClear();

// How often the selection and the undo list were cleared (tests).
extern uint32_t Znselectionclearsstandin;
extern uint32_t Znundoclearsstandin;

// The engine globals of this kind (made at start-up; null before and after).
extern ZnStackListStandIn* Znopenstacks;
extern ZnStackListStandIn* Zndeletedstacks;
