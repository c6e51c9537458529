// The global property table: one row per property of the engine and of the
// running handler that a property reference without an object names (the
// delimiters, the comparison options, the print settings, the lock flags,
// the drag and clipboard data, ...). The rows are searched in their fixed
// order and the first match wins, so an indexed row placed before the plain
// row of the same property is found when an index name is given.
#pragma once

#include <cstdint>

#include "script/property_values.h"

constexpr uint32_t kZnGlobalPropertyRowCount = 263;
extern const ZnPropertyInfo kZnGlobalPropertyRows[kZnGlobalPropertyRowCount];

// The first row of the property whose indexed flag says whether an index
// name is given and, for a property with a plain and an effective row,
// whose effective flag is the one asked; null when there is none.
const ZnPropertyInfo* ZnPropertyFindGlobalRow(bool indexed, bool effective, uint32_t property);
