// Waits for the dispatcher.
// Stands in for what stacks ask of the dispatcher until it exists: the ring
// of loaded main stacks, whose first stack is the home stack, and the
// library stacks ("start using"), newest last. Whoever adds a stack gives
// it its parent: the dispatcher for the home stack, the home stack for the
// other main stacks.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnObject;
class ZnStack;

// The home stack (the first loaded stack), or null.
ZnStack* ZnDispatchGetStacks();
// The object is one of the loaded main stacks.
bool ZnDispatchIsStack(const ZnObject* object);
// Appends a main stack (in no ring) to the loaded stacks; takes it out.
void ZnDispatchAddStack(ZnStack* stack);
void ZnDispatchRemoveStack(ZnStack* stack);
// The first stack of that name or number that a loaded main stack finds
// among itself and its substacks; an empty name finds nothing. (Stacks
// found through stack files or loaded from files wait for the dispatcher.)
ZnStack* ZnDispatchFindStackByName(ZnNameRef name);
// The library stacks (the engine's list of them, "start using"), oldest
// first; a stack is in the list once.
bool ZnDispatchAddLibraryStack(ZnStack* stack);
void ZnDispatchRemoveLibraryStack(ZnStack* stack);
uint32_t ZnDispatchGetLibraryStackCount();
ZnStack* ZnDispatchGetLibraryStackAt(uint32_t index);
