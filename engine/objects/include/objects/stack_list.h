// Lists of stacks that do not own them: the open stacks in window order
// (front first), which decide the top stack, keep floating windows ahead of
// ordinary ones, block windows behind modal dialogs and hold the keyboard
// accelerators and menu shortcuts of buttons; and, without window order,
// the stacks waiting to be deleted.
#pragma once

#include <cstdint>

#include "engine/list_node.h"
#include "engine/object_handle.h"
#include "foundation/api.h"

class ZnObject;
class ZnStack;
struct ZnWindowRecord;
using ZnWindow = ZnWindowRecord*;

// A node of a ring of stacks that does not own them.
class ZnStackNode : public ZnListNode {
 public:
  explicit ZnStackNode(ZnStack* stack) : stack_(stack) {}
  ZnStack* GetStack() const { return stack_; }
  ZnStackNode* NextNode() const { return static_cast<ZnStackNode*>(Next()); }
  ZnStackNode* PrevNode() const { return static_cast<ZnStackNode*>(Prev()); }

  // The node of the stack in the ring, or null.
  static ZnStackNode* Find(ZnStackNode* ring, const ZnStack* stack);
  // Appends a node for the stack (false when memory runs out); takes the
  // stack's node out and deletes it (nothing when there is none).
  static bool Append(ZnStackNode*& ring, ZnStack* stack);
  static void Remove(ZnStackNode*& ring, const ZnStack* stack);
  static void DeleteAll(ZnStackNode*& ring);

 private:
  ZnStack* stack_;
};

// Window modes that ordering looks at.
enum : uint32_t {
  kZnWindowModeClosed = 0,
  kZnWindowModeTopLevel = 1,
  kZnWindowModeTopLevelLocked = 2,
  kZnWindowModeModeless = 3,
  kZnWindowModePalette = 4,
  kZnWindowModeModal = 5,
  kZnWindowModeSheet = 6,
  kZnWindowModeMenu = 7,
  kZnWindowModeLast = 15,
};

// Modifier bits of accelerators and keys.
enum : uint8_t {
  kZnModifierShift = 0x01,
  kZnModifierCommand = 0x02,
  kZnModifierOption = 0x04,
};

class ZnStackList {
 public:
  // With window ordering for the open stacks, without for those waiting
  // for deletion.
  explicit ZnStackList(bool window_ordering) : window_ordering_(window_ordering) {}
  ~ZnStackList();
  ZnStackList(const ZnStackList&) = delete;
  ZnStackList& operator=(const ZnStackList&) = delete;

  // Appends the stack, then moves it to the top (false when memory runs
  // out). A stack is listed once.
  bool Add(ZnStack* stack);
  // Takes the stack out (nothing when it is absent), then recomputes the
  // top stack.
  void Remove(ZnStack* stack);
  bool Contains(const ZnStack* stack) const { return ZnStackNode::Find(stacks_, stack) != nullptr; }
  // Window ordering only: behind the last stack that floats above it, else
  // to the front; then the top stack is recomputed (with none, only that).
  void MoveToTop(ZnStack* stack);
  bool IsEmpty() const { return stacks_ == nullptr; }
  ZnStack* GetFront() const;
  // The ring of listed stacks, front first (none when empty).
  ZnStackNode* GetNodes() const { return stacks_; }
  // The n-th stack from the front (1-based): none when there are fewer, or
  // when it is a button's menu stack or an internal stack.
  ZnStack* GetStackByNumber(uint32_t number) const;
  // The name form (216-223) of every listed stack that is no menu stack and
  // no internal stack, front first, one per line.
  bool GetNames(uint32_t form, ZnStringRef* r_names) const;
  // Closes the front stack until the list is empty (shutdown).
  void CloseAll();
  // Waiting for deletion: takes each stack off and deletes it (it parks
  // itself in its deletion pool), with messages locked.
  void DeletePending();
  // Every listed stack recomputes (after font changes).
  void RecomputeFonts();
  // Every listed stack maps the fonts of its open objects again, from the
  // stack down, then recomputes (after font files changed).
  void RemapAllFonts();
  // Cancels and re-schedules "idle" for each stack and its current card.
  void RestartIdle();
  // Marks the stacks that a modal dialog or a sheet ahead of them blocks
  // (extra flags bit 0x100000) and clears the mark of the others; with the
  // ignore flag the stack of the given window does not block.
  void UpdateModalBlocking(ZnWindow window, bool ignore);
  // When an ordinary window comes to the front: the visible floating stacks
  // go to the front again. The window of the first moved (or of a visible
  // palette at the front), else none.
  ZnWindow RaiseFloatingStacks(ZnStack* stack);
  void NoteFocusWindow(ZnWindow) {}
  // The application was activated or deactivated (palette_activation.cpp):
  // the visible palettes keep an active title, and with "hidePalettes"
  // hide while the application is inactive.
  void UpdatePalettesForActivation(bool deactivating);
  bool IsApplicationActive() const { return application_active_; }

  // ---- Accelerators and menu shortcuts --------------------------------------------

  bool AddAccelerator(ZnObject* button, ZnStack* stack, uint32_t key, uint8_t modifiers);
  // Updates the button's record, or appends one with the button's stack.
  bool SetAccelerator(ZnObject* button, uint32_t key, uint8_t modifiers);
  // The button's records (only those of the stack when one is given).
  void RemoveAccelerator(ZnObject* button, ZnStack* stack);
  bool AddMenuShortcut(ZnObject* button, uint32_t key);
  void RemoveMenuShortcut(ZnObject* button);
  // The first button, taking the stacks front first and the records in
  // order, whose key matches and whose stack is that listed stack.
  ZnObject* FindMenuShortcut(uint32_t key) const;
  // A key no handler took: the button of the first accelerator with the key
  // and modifiers whose stack is listed is activated. Whether one was.
  bool HandleAccelerator(uint32_t key, uint8_t modifiers);
  uint32_t GetAcceleratorCount() const { return accelerator_count_; }

 private:
  // Records in the order they were made.
  class Accelerator : public ZnListNode {
   public:
    uint32_t key = 0;
    uint8_t modifiers = 0;
    ZnObjectRef button;
    ZnObjectRef stack;
  };
  class MenuShortcut : public ZnListNode {
   public:
    uint32_t key = 0;
    ZnObjectRef button;
  };

  // The first listed stack of each mode from 1 to 15 in turn becomes the
  // top stack.
  void RecomputeTopStack();
  bool IsMenuOrInternal(const ZnStack* stack) const;
  // Deletes the records the test picks.
  template <typename Test>
  void RemoveAccelerators(Test test);
  template <typename Test>
  void RemoveShortcuts(Test test);
  void ClearKeyRecords();

  ZnStackNode* stacks_ = nullptr;
  Accelerator* accelerators_ = nullptr;
  uint32_t accelerator_count_ = 0;
  MenuShortcut* shortcuts_ = nullptr;
  bool window_ordering_;
  bool application_active_ = true;
};

// Ranks of window modes: a modal stack ranks above a sheet, a sheet not
// above a modal stack; otherwise the higher mode ranks above.
bool ZnStackListRanksAbove(uint32_t mode, uint32_t other_mode);

// The open stacks, the stacks waiting for deletion, and the top stack (the
// first open stack of the lowest mode). Made by ZnStackListsCreate, null
// before and after ZnStackListsDestroy.
extern ZnStackList* Znopenstacks;
extern ZnStackList* Zndeletedstacks;
extern ZnObjectRef Zntopstack;
// Raised while the stacks waiting for deletion are deleted.
extern uint32_t Zndeletingstacks;

// Makes the open stacks, the stacks waiting for deletion, the recent cards
// and the pushed cards (false when memory runs out, with none made), and
// deletes them again.
bool ZnStackListsCreate();
void ZnStackListsDestroy();
