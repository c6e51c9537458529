// Waits for the dispatcher.
#include "stacks/dispatcher_standin.h"

#include <new>

#include "engine/engine_globals.h"
#include "engine/list_node.h"
#include "foundation/foundation.h"
#include "objects/stack.h"

namespace {

// Keeps two circular lists: the loaded main stacks, headed by g_stacks, and the library entries,
// headed by Znlibrarystacks. A null head means an empty list, and a walk ends when it comes back
// to the head, so the walks test for null first. The library functions share ForEachLibrary, so
// adding, counting and indexing all skip the same entries: those disabled and those whose stack
// has gone.
ZnStack* g_stacks = nullptr;

// Calls the visit with each library entry that is in use and whose stack
// still exists, oldest first, until it answers false.
template <typename Visit>
void ForEachLibrary(Visit visit) {
  ZnListNode* head = Znlibrarystacks;
  if (head == nullptr) return;
  ZnListNode* entry = head;
  do {
    auto* library = static_cast<ZnScriptListEntry*>(entry);
    ZnStack* stack = ZnStack::From(library->object.Get());
    if (!library->disabled && stack != nullptr && !visit(library, stack)) return;
    // The link is read after the visit, so a visit may disable its entry but must not delete it.
    entry = entry->Next();
  } while (entry != head);
}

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
  // A stack outside this ring is left alone.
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
  bool present = false;
  ForEachLibrary([&](ZnScriptListEntry*, ZnStack* library) {
    present = library == stack;
    return !present;
  });
  if (present) return true;
  // A disabled entry does not count as present, so a stack removed and added again gets a new
  // entry at the end and becomes the newest.
  auto* entry = new (std::nothrow) ZnScriptListEntry();
  if (entry == nullptr) return ZnErrorThrowOutOfMemory();
  entry->object.Set(stack);
  entry->AppendTo(Znlibrarystacks);
  return true;
}

// The entry stays in the list, out of use, until the main loop deletes it:
// a message may be walking the list.
void ZnDispatchRemoveLibraryStack(ZnStack* stack) {
  ForEachLibrary([&](ZnScriptListEntry* entry, ZnStack* library) {
    if (library == stack) entry->disabled = true;
    return true;
  });
}

uint32_t ZnDispatchGetLibraryStackCount() {
  uint32_t count = 0;
  ForEachLibrary([&](ZnScriptListEntry*, ZnStack*) {
    count += 1;
    return true;
  });
  return count;
}

ZnStack* ZnDispatchGetLibraryStackAt(uint32_t index) {
  ZnStack* found = nullptr;
  ForEachLibrary([&](ZnScriptListEntry*, ZnStack* library) {
    // With index 1 the first visit lowers it to 0 and the second takes its stack; an index past
    // the end leaves null.
    if (index-- == 0) found = library;
    return found == nullptr;
  });
  return found;
}
