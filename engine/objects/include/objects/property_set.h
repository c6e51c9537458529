// Custom property sets: named groups of the custom properties that scripts
// set on an object. An object's sets form a singly linked list whose first
// node is the current set; the set with the empty name is the default set.
#pragma once

#include <cstdint>

#include "foundation/api.h"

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
// Some value of the set is itself an array (which the flat array form of
// older files cannot hold).
bool ZnPropertySetHasNestedArray(const ZnPropertySet* set);
