// The queue of visual effects waiting for the next card change.
#include "stacks/visual_effect_queue.h"

#include <vector>

#include "script/exec_context_ops.h"
#include "foundation/foundation.h"

namespace {

// Held references, released when they leave.
struct Queue {
  std::vector<ZnStringRef> pending;
  ZnStringRef last_played = nullptr;
  ~Queue() {
    for (ZnStringRef text : pending) ZnValueRelease(text);
    ZnValueRelease(last_played);
  }
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

}  // namespace

bool ZnVisualEffectQueueAdd(ZnStringRef description) {
  try {
    TheQueue().pending.push_back(static_cast<ZnStringRef>(ZnValueRetain(description)));
  } catch (...) {
    ZnValueRelease(description);
    return ZnErrorThrowOutOfMemory();
  }
  return true;
}

uint32_t ZnVisualEffectQueueCount() { return static_cast<uint32_t>(TheQueue().pending.size()); }

std::vector<std::string> ZnVisualEffectQueueDescriptions() {
  std::vector<std::string> descriptions;
  for (ZnStringRef text : TheQueue().pending) {
    std::string native(ZnStringGetLength(text), '\0');
    ZnStringGetNativeChars(text, 0, ZnStringGetLength(text), native.data());
    descriptions.push_back(std::move(native));
  }
  return descriptions;
}

void ZnVisualEffectQueuePlay() {
  Queue& queue = TheQueue();
  if (queue.pending.empty()) return;
  ZnStringRef lines = nullptr;
  ZnListRef list = nullptr;
  if (ZnListCreateMutable('\n', &list)) {
    for (ZnStringRef text : queue.pending) ZnListAppend(list, text);
    if (!ZnListCopyAsString(list, &lines)) lines = nullptr;
    ZnValueRelease(list);
  }
  if (lines == nullptr) ZnExecDropPendingError();
  ZnValueRelease(queue.last_played);
  queue.last_played = lines;
  ZnVisualEffectQueueDiscard();
}

void ZnVisualEffectQueueDiscard() {
  Queue& queue = TheQueue();
  for (ZnStringRef text : queue.pending) ZnValueRelease(text);
  queue.pending.clear();
}

bool ZnVisualEffectQueueLastPlayed(ZnStringRef* r_text) {
  Queue& queue = TheQueue();
  if (queue.last_played == nullptr) return ZnStringCopy(ZnSTR(""), r_text);
  *r_text = static_cast<ZnStringRef>(ZnValueRetain(queue.last_played));
  return true;
}
