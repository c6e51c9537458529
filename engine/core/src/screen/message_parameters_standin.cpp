// Waits for script execution.
// Its parameter nodes, here a singly linked list of retained values.
#include "message_parameters_standin.h"

#include <new>

#include "engine/notify_queue.h"
#include "foundation/error.h"
#include "foundation/value.h"

bool ZnParameterStandInAppend(ZnParameterStandIn** x_list, ZnValueRef value) {
  // Plain allocation: other threads build parameter lists too.
  auto* node = new (std::nothrow) ZnParameterStandIn{nullptr, nullptr};
  if (node == nullptr) {
    // Other threads must not touch the foundation's pending error.
    if (ZnNotifyIsMainThread()) ZnErrorThrowOutOfMemory();
    return false;
  }
  node->value = value == nullptr ? nullptr : ZnValueRetain(value);
  ZnParameterStandIn** link = x_list;
  while (*link != nullptr) link = &(*link)->next;
  *link = node;
  return true;
}

void ZnParameterStandInFreeList(ZnParameterStandIn* list) {
  while (list != nullptr) {
    ZnParameterStandIn* next = list->next;
    ZnValueRelease(list->value);
    delete list;
    list = next;
  }
}

uint32_t ZnParameterStandInCount(const ZnParameterStandIn* list) {
  uint32_t count = 0;
  for (; list != nullptr; list = list->next) count += 1;
  return count;
}
