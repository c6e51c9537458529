// Stand-in for the object model and stack services; see standins_objects.h.
#include "objects_standin.h"

#include <cstring>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"

namespace {

constexpr uint32_t kMessageLogSize = 64;
ZnSentMessageStandIn g_messages[kMessageLogSize];
uint32_t g_message_count = 0;
uint32_t g_pool_drains = 0;

void CopyText(ZnStringRef string, char* r_text, size_t size) {
  r_text[0] = '\0';
  if (string == nullptr) return;
  char* text;
  if (!ZnStringConvertToCString(string, &text)) {
    ZnErrorRef error;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return;
  }
  std::strncpy(r_text, text, size - 1);
  r_text[size - 1] = '\0';
  ZnMemoryDeallocate(text);
}

}  // namespace

uint32_t Znselectionclearsstandin = 0;
uint32_t Znundoclearsstandin = 0;

ZnStackListStandIn::~ZnStackListStandIn() { ZnMemoryDeleteArray(m_stacks); }

bool ZnStackListStandIn::Add(ZnStackStandIn* stack) {
  if (m_count == m_capacity) {
    size_t capacity = m_capacity;
    void* block = m_stacks;
    if (!ZnMemoryResizeArray(capacity + 8, sizeof(ZnStackStandIn*), &block, &capacity)) return false;
    m_stacks = static_cast<ZnStackStandIn**>(block);
    m_capacity = static_cast<uint32_t>(capacity);
  }
  m_stacks[m_count++] = stack;
  return true;
}

void ZnStackListStandIn::CloseAll() {
  while (m_count > 0) {
    ZnStackStandIn* stack = m_stacks[--m_count];
    stack->closes += 1;
  }
}

void ZnStackListStandIn::ProcessDeletions() {
  while (m_count > 0) {
    ZnStackStandIn* stack = m_stacks[0];
    std::memmove(m_stacks, m_stacks + 1, (m_count - 1) * sizeof(ZnStackStandIn*));
    m_count -= 1;
    if (stack->deletable) stack->deleted = true;
  }
}

int32_t ZnObjectSendMessageStandIn(ZnObject* object, ZnNameRef message, ZnStringRef parameter) {
  if (Znlockmessages) return 10;
  if (g_message_count < kMessageLogSize) {
    ZnSentMessageStandIn& entry = g_messages[g_message_count++];
    entry.target = object;
    CopyText(ZnNameGetString(message), entry.message, sizeof entry.message);
    CopyText(parameter, entry.parameter, sizeof entry.parameter);
  }
  return 1;
}

uint32_t ZnSentMessagesStandInCount() { return g_message_count; }

const ZnSentMessageStandIn& ZnSentMessageStandInAt(uint32_t index) { return g_messages[index]; }

void ZnSentMessagesStandInClear() { g_message_count = 0; }

void ZnDeletionPoolsInitializeStandIn() { g_pool_drains = 0; }

void ZnDeletionPoolDrainStandIn() { g_pool_drains += 1; }

void ZnDeletionPoolsDrainAllStandIn() { g_pool_drains += 1; }

uint32_t ZnDeletionPoolDrainsStandIn() { return g_pool_drains; }
