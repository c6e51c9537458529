// The parameters of a message that the engine core keeps for later (pending
// messages): a singly linked list of retained values. The object model turns
// them into script parameters when the message is delivered.
#pragma once

#include <cstdint>

#include "foundation/api.h"

struct ZnMessageParameter {
  ZnMessageParameter* next;
  ZnValueRef value;
};

// Appends a node holding the value (retained) at the end of the list. False
// (out of memory pending) when the node cannot be made.
bool ZnMessageParameterAppend(ZnMessageParameter** x_list, ZnValueRef value);
// Releases every node's value and frees the nodes; null is allowed.
void ZnMessageParametersFree(ZnMessageParameter* list);
uint32_t ZnMessageParametersCount(const ZnMessageParameter* list);
