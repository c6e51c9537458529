// Waits for the dispatcher.
#include "stacks/dispatcher_standin.h"

#include "engine/list_node.h"
#include "foundation/foundation.h"
#include "objects/stack.h"

namespace {

ZnStack* g_stacks = nullptr;
ZnStack** g_libraries = nullptr;
uint32_t g_library_count = 0;

}  // namespace

ZnStack* ZnDispatchGetStacks() { return g_stacks; }

bool ZnDispatchIsStack(const ZnObject* object) {
  ZnStack* stack = g_stacks;
  if (stack == nullptr) return false;
  do {
    if (stack == object) return true;
    stack = static_cast<ZnStack*>(stack->Next());
  } while (stack != g_stacks);
  return false;
}

void ZnDispatchAddStack(ZnStack* stack) { stack->AppendTo(g_stacks); }

void ZnDispatchRemoveStack(ZnStack* stack) {
  if (ZnDispatchIsStack(stack)) stack->RemoveFrom(g_stacks);
}

ZnStack* ZnDispatchFindStackByName(ZnNameRef name) {
  ZnStack* stack = g_stacks;
  if (stack == nullptr || name == nullptr || ZnNameIsEmpty(name)) return nullptr;
  do {
    ZnStack* found = stack->FindSubstackByName(name);
    if (found != nullptr) return found;
    stack = static_cast<ZnStack*>(stack->Next());
  } while (stack != g_stacks);
  return nullptr;
}

bool ZnDispatchAddLibraryStack(ZnStack* stack) {
  for (uint32_t i = 0; i < g_library_count; ++i) {
    if (g_libraries[i] == stack) return true;
  }
  void* grown = nullptr;
  if (!ZnMemoryReallocate(g_libraries, sizeof(ZnStack*) * (g_library_count + 1), &grown)) return false;
  g_libraries = static_cast<ZnStack**>(grown);
  g_libraries[g_library_count++] = stack;
  return true;
}

void ZnDispatchRemoveLibraryStack(ZnStack* stack) {
  uint32_t kept = 0;
  for (uint32_t i = 0; i < g_library_count; ++i) {
    if (g_libraries[i] != stack) g_libraries[kept++] = g_libraries[i];
  }
  g_library_count = kept;
  if (kept == 0) {
    ZnMemoryDeallocate(g_libraries);
    g_libraries = nullptr;
  }
}

uint32_t ZnDispatchGetLibraryStackCount() { return g_library_count; }

ZnStack* ZnDispatchGetLibraryStackAt(uint32_t index) { return index < g_library_count ? g_libraries[index] : nullptr; }
