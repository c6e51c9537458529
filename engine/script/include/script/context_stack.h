// The execution-context list: the contexts of the handlers that are running
// text through do, send, call, dispatch or value, innermost last. "do in
// caller" finds the calling handler here and "debugdo" the context that the
// debugger selected. The list holds pointers to records owned by whoever
// runs each handler; every push is matched by a pop before that record goes.
#pragma once

#include <cstdint>

class ZnExecContext;

// At most this many contexts are listed; with the list full, operations that
// run text go on without pushing.
constexpr uint32_t kZnExecContextStackLimit = 100;
// The selected debug context when none is selected.
constexpr uint16_t kZnExecContextStackNoSelection = 0xFFFF;

// The list itself (for the inline push and pop: every handler call pushes).
extern ZnExecContext* Znexeccontexts[kZnExecContextStackLimit];
extern uint16_t Znexeccontextcount;

// Appends the context when fewer than the limit are listed: true when it was
// pushed (and must be popped), false when the list was full.
inline bool ZnExecContextStackPush(ZnExecContext& context) {
  if (Znexeccontextcount >= kZnExecContextStackLimit) return false;
  Znexeccontexts[Znexeccontextcount++] = &context;
  return true;
}
// Removes the innermost context (nothing when the list is empty). The
// entries beyond the count are never read, so the slot is left as it is.
inline void ZnExecContextStackPop() {
  if (Znexeccontextcount != 0) --Znexeccontextcount;
}
uint32_t ZnExecContextStackCount();
// The entry at the index (0 the outermost), null beyond the end.
ZnExecContext* ZnExecContextStackAt(uint32_t index);

// The index of the context that "debugcontext" selected, or
// kZnExecContextStackNoSelection.
uint16_t ZnExecContextStackGetSelected();
void ZnExecContextStackSetSelected(uint16_t index);

// Empties the list and clears the selection (engine shutdown, and between
// tests).
void ZnExecContextStackReset();

// Pushes on construction when there is room, and gives the list back its
// count on destruction (entries pair up innermost first, so that this pops
// what it pushed and leaves a full list as it was).
class ZnExecContextStackEntry {
 public:
  explicit ZnExecContextStackEntry(ZnExecContext& context) : count_(Znexeccontextcount) {
    if (count_ < kZnExecContextStackLimit) [[likely]] {
      Znexeccontexts[count_] = &context;
      Znexeccontextcount = static_cast<uint16_t>(count_ + 1);
    }
  }
  ~ZnExecContextStackEntry() { Znexeccontextcount = count_; }
  bool Pushed() const { return count_ < kZnExecContextStackLimit; }
  ZnExecContextStackEntry(const ZnExecContextStackEntry&) = delete;
  ZnExecContextStackEntry& operator=(const ZnExecContextStackEntry&) = delete;

 private:
  uint16_t count_;
};
