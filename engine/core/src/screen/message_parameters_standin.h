// Waits for script execution.
// Its parameter nodes, here a singly linked list of retained values.
#pragma once

#include <cstdint>

#include "foundation/api.h"

struct ZnParameterStandIn {
  ZnParameterStandIn* next;
  ZnValueRef value;
};

// Appends a node holding the value (retained) at the end of the list. False
// (out of memory pending) when the node cannot be made.
bool ZnParameterStandInAppend(ZnParameterStandIn** x_list, ZnValueRef value);
// Releases every node's value and frees the nodes; null is allowed.
void ZnParameterStandInFreeList(ZnParameterStandIn* list);
uint32_t ZnParameterStandInCount(const ZnParameterStandIn* list);
