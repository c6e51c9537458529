// The parameter lists of pending messages.
#include "engine/message_parameters.h"

#include <new>

#include "engine/notify_queue.h"
#include "foundation/error.h"
#include "foundation/value.h"

bool ZnMessageParameterAppend(ZnMessageParameter** x_list, ZnValueRef value) {
  // Plain allocation: other threads build parameter lists too.
  auto* node = new (std::nothrow) ZnMessageParameter{nullptr, nullptr};
  if (node == nullptr) {
    // Other threads must not touch the foundation's pending error.
    if (ZnNotifyIsMainThread()) ZnErrorThrowOutOfMemory();
    return false;
  }
  node->value = value == nullptr ? nullptr : ZnValueRetain(value);
  ZnMessageParameter** link = x_list;
  while (*link != nullptr) link = &(*link)->next;
  *link = node;
  return true;
}

void ZnMessageParametersFree(ZnMessageParameter* list) {
  while (list != nullptr) {
    ZnMessageParameter* next = list->next;
    ZnValueRelease(list->value);
    delete list;
    list = next;
  }
}

uint32_t ZnMessageParametersCount(const ZnMessageParameter* list) {
  uint32_t count = 0;
  for (; list != nullptr; list = list->next) count += 1;
  return count;
}
