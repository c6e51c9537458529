// The execution-context list: a fixed array of borrowed pointers.
#include "script/context_stack.h"

namespace {

ZnExecContext* s_contexts[kZnExecContextStackLimit] = {};
uint16_t s_count = 0;
uint16_t s_selected = kZnExecContextStackNoSelection;

}  // namespace

bool ZnExecContextStackPush(ZnExecContext& context) {
  if (s_count >= kZnExecContextStackLimit) return false;
  s_contexts[s_count++] = &context;
  return true;
}

void ZnExecContextStackPop() {
  if (s_count == 0) return;
  s_contexts[--s_count] = nullptr;
}

uint32_t ZnExecContextStackCount() { return s_count; }

ZnExecContext* ZnExecContextStackAt(uint32_t index) { return index < s_count ? s_contexts[index] : nullptr; }

uint16_t ZnExecContextStackGetSelected() { return s_selected; }

void ZnExecContextStackSetSelected(uint16_t index) { s_selected = index; }

void ZnExecContextStackReset() {
  while (s_count > 0) s_contexts[--s_count] = nullptr;
  s_selected = kZnExecContextStackNoSelection;
}
