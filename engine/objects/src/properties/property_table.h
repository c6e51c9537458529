// Property tables: the rows of one object class's properties, with the
// table of its base class as parent. A subclass row with the same id and
// form comes first and so takes precedence over the root row.
#pragma once

#include <cstdint>

#include "script/property_values.h"

struct ZnPropertyTable {
  const ZnPropertyTable* parent;
  uint32_t row_count;
  const ZnObjectPropertyInfo* rows;
};

// The root table of every object (root_property_table.cpp) and the empty
// second table of every class.
extern const ZnPropertyTable kZnRootPropertyTable;
extern const ZnPropertyTable kZnEmptyPropertyTable;
// The control table (control_properties.cpp), parent of every control's.
extern const ZnPropertyTable kZnControlPropertyTable;
constexpr uint32_t kZnRootPropertyRowCount = 154;

// The first row, along the table and its parents, that has the property id,
// whose effective variant is the one asked (or that answers both forms),
// whose indexed flag says whether an index is given and whose target kind is
// 0; null when there is none.
const ZnObjectPropertyInfo* ZnPropertyTableFind(const ZnPropertyTable* table, uint32_t property, bool effective,
                                                bool has_index);

// A row's setter is missing when it names no operation (a read-only row).
inline bool ZnPropertyRowIsReadOnly(const ZnObjectPropertyInfo& row) { return row.setter.info.name == nullptr; }
// A row without a getter is blocked: a class blocks a property of its
// parent table that makes no sense for it (getting fails, and setting too).
inline bool ZnPropertyRowIsBlocked(const ZnObjectPropertyInfo& row) { return row.getter.info.name == nullptr; }
