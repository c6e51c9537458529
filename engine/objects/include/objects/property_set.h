// Custom property sets: named groups of the custom properties that scripts
// set on an object. An object's sets form a singly linked list whose first
// node is the current set; the set with the empty name is the default set.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnObjectRecord;

struct ZnPropertySet {
  ZnPropertySet* next;
  ZnNameRef name;
  // Mutable.
  ZnArrayRef values;
};

// A node with the name and a new empty mutable array; false when memory
// runs out.
bool ZnPropertySetCreate(ZnNameRef name, ZnPropertySet** r_set);
// Releases one node.
void ZnPropertySetDestroy(ZnPropertySet* set);
// Below 7000 the nested arrays of a record name their sets by position, and
// the named sets follow the object's record, one record each: whether every
// position is one that the remaining bytes could still name.
bool ZnPropertySetPositionsFit(const ZnObjectRecord& record, uint64_t remaining);
// Some value of the set is itself an array (which the flat array form of
// older files cannot hold).
bool ZnPropertySetHasNestedArray(const ZnPropertySet* set);
