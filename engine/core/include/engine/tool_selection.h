// The current tool ("tool"): how mouse actions on stacks behave. Changing it
// ends what the old tool was doing, resets cursors and the selection, tells
// the open stacks and sends "newTool".
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

constexpr uint32_t kZnToolCount = 27;
constexpr uint32_t kZnToolBrowse = 1;
constexpr uint32_t kZnToolPointer = 16;
constexpr uint32_t kZnToolSelect = 24;
// "selectGroupedControls": under the pointer tool the members of a group are
// selected one by one; when false (the default) a group acts as one object.
extern bool Znselectgroupedcontrols;
// The tool names by number.
extern const char* const kZnToolNames[kZnToolCount];

// Selects the tool by number, or by name (its first three characters, exact)
// when the number is 0. An unknown or too short name raises execution error
// 61 on the context.
void ZnEngineChooseTool(ZnExecContext& context, ZnStringRef name, uint32_t tool);
