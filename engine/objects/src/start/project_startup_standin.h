// Waits for the project stream and installer start-up.
// The project of the program's start-up (see the source).
#pragma once

#include <cstdint>

// Makes the object model's engine globals (the stack and card lists and the
// dispatcher) and opens the project beside the engine, when there is one: 0
// on success (also without a project), 2 when it is no script-only stack.
int32_t ZnProjectStartupStandIn();
// Deletes the dispatcher with the project's stacks, and the lists (engine
// shutdown).
void ZnProjectShutdownStandIn();
