// The engine icons that stand for HyperCard's built-in icons.
#pragma once

#include <cstddef>
#include <cstdint>

// The engine icon of an id that the table does not hold.
constexpr uint32_t kZnHCUnknownIcon = 330;

// The rows of the table (192).
size_t ZnHCBuiltInIconCount();
// The engine icon for a built-in HyperCard icon id, kZnHCUnknownIcon when
// the id is not in the table.
uint32_t ZnHCBuiltInIcon(uint16_t hypercard_id);
