// The execution-context list: a fixed array of borrowed pointers.
#include "script/context_stack.h"

ZnExecContext* Znexeccontexts[kZnExecContextStackLimit] = {};
uint16_t Znexeccontextcount = 0;

namespace {

uint16_t s_selected = kZnExecContextStackNoSelection;

}  // namespace

uint32_t ZnExecContextStackCount() { return Znexeccontextcount; }

ZnExecContext* ZnExecContextStackAt(uint32_t index) {
  return index < Znexeccontextcount ? Znexeccontexts[index] : nullptr;
}

uint16_t ZnExecContextStackGetSelected() { return s_selected; }

void ZnExecContextStackSetSelected(uint16_t index) { s_selected = index; }

void ZnExecContextStackReset() {
  while (Znexeccontextcount > 0) Znexeccontexts[--Znexeccontextcount] = nullptr;
  s_selected = kZnExecContextStackNoSelection;
}
