// The global table that makes equal immutable values share one cell.
#pragma once

#include "value_private.h"

bool ZnUniquingTableInitialize();
void ZnUniquingTableFinalize();
// Turns the slot of an interned value into a deleted slot.
void ZnUniquingTableRemove(ZnValueRef value);

// For tests: the table's capacity and number of live entries.
uint32_t ZnUniquingTableCapacity();
uint32_t ZnUniquingTableUsedCount();
// The slot that holds the value, or -1.
int64_t ZnUniquingTableSlotIndexOf(ZnValueRef value);
