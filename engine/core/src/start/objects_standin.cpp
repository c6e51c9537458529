// Waits for stacks, cards, groups and stack files, the selection list and the undo list.
#include "objects_standin.h"

#include <cstring>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"

namespace {

constexpr uint32_t kMessageLogSize = 64;
ZnSentMessageStandIn g_messages[kMessageLogSize];
uint32_t g_message_count = 0;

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

ZnStackListStandIn::~ZnStackListStandIn() { ZnMemoryDeleteArray(stacks_); }

bool ZnStackListStandIn::Add(ZnStackStandIn* stack) {
  if (count_ == capacity_) {
    size_t capacity = capacity_;
    void* block = stacks_;
    if (!ZnMemoryResizeArray(capacity + 8, sizeof(ZnStackStandIn*), &block, &capacity)) return false;
    stacks_ = static_cast<ZnStackStandIn**>(block);
    capacity_ = static_cast<uint32_t>(capacity);
  }
  stacks_[count_++] = stack;
  return true;
}

void ZnStackListStandIn::CloseAll() {
  while (count_ > 0) {
    ZnStackStandIn* stack = stacks_[--count_];
    stack->closes += 1;
  }
}

void ZnStackListStandIn::ProcessDeletions() {
  while (count_ > 0) {
    ZnStackStandIn* stack = stacks_[0];
    std::memmove(stacks_, stacks_ + 1, (count_ - 1) * sizeof(ZnStackStandIn*));
    count_ -= 1;
    if (stack->deletable) stack->deleted = true;
  }
}

namespace {

int32_t Record(ZnObjectBase* object, ZnNameRef message, ZnValueRef parameter) {
  if (Znlockmessages) return 10;
  if (g_message_count < kMessageLogSize) {
    ZnSentMessageStandIn& entry = g_messages[g_message_count++];
    entry.target = object;
    CopyText(ZnNameGetString(message), entry.message, sizeof entry.message);
    bool text = parameter != nullptr && ZnValueGetTypeCode(parameter) == kZnValueTypeCodeString;
    CopyText(text ? static_cast<ZnStringRef>(parameter) : nullptr, entry.parameter, sizeof entry.parameter);
  }
  return 1;
}

}  // namespace

int32_t ZnStackStandIn::SendMessage(ZnNameRef name) { return Record(this, name, nullptr); }

int32_t ZnStackStandIn::SendMessageWithValue(ZnNameRef name, ZnValueRef value) { return Record(this, name, value); }

uint32_t ZnSentMessagesStandInCount() { return g_message_count; }

const ZnSentMessageStandIn& ZnSentMessageStandInAt(uint32_t index) { return g_messages[index]; }

void ZnSentMessagesStandInClear() { g_message_count = 0; }
