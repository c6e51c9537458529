// The debugger's tables of breakpoints and watches, as the hooks read them.
#pragma once

#include <cstdint>

#include "engine/object_handle.h"
#include "foundation/api.h"

struct ZnDebugBreakpoint {
  // Empty (and line 0) for a breakpoint that was removed but keeps its
  // place.
  ZnObjectRef object;
  uint16_t line = 0;
  // Retained; null when there is none.
  ZnStringRef condition = nullptr;
};

struct ZnDebugWatch {
  // Empty for a watch of a global variable.
  ZnObjectRef object;
  // Retained; the handler is the empty name when none is given.
  ZnNameRef handler = nullptr;
  ZnNameRef variable = nullptr;
  ZnStringRef condition = nullptr;
};

// The entry at the index, null beyond the count.
const ZnDebugBreakpoint* ZnDebugBreakpointAt(uint32_t index);
const ZnDebugWatch* ZnDebugWatchAt(uint32_t index);

// The debugger recomputes whether it is active (the breakpoint count
// changed).
void ZnDebugRefreshActive();
