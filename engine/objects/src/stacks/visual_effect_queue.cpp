// The queue of visual effects waiting for the next card change.
#include "stacks/visual_effect_queue.h"

#include <string>
#include <utility>

#include "foundation/foundation.h"
#include "engine/exec_context.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"

namespace {

// One queued effect: its references are released when it leaves.
struct Record {
  ZnStringRef name = nullptr;
  ZnStringRef sound = nullptr;
  std::vector<ZnVisualEffectArgument> arguments;
  uint32_t kind = 0;
  uint32_t direction = 0;
  uint32_t speed = 0;
  uint32_t image = 0;

  Record() = default;
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  // Starts from the empty defaults, so the swap leaves the source with null references and no
  // arguments, and its destructor has nothing to release.
  Record(Record&& other) noexcept { *this = std::move(other); }
  // Swapping passes this record's old references to the source, whose destructor releases them, so
  // each reference keeps exactly one owner.
  Record& operator=(Record&& other) noexcept {
    std::swap(name, other.name);
    std::swap(sound, other.sound);
    std::swap(arguments, other.arguments);
    kind = other.kind;
    direction = other.direction;
    speed = other.speed;
    image = other.image;
    return *this;
  }
  ~Record() {
    ZnValueRelease(name);
    ZnValueRelease(sound);
    for (ZnVisualEffectArgument& argument : arguments) {
      ZnValueRelease(argument.name);
      ZnValueRelease(argument.value);
    }
  }
};

struct Queue {
  std::vector<Record> pending;
  ZnStringRef last_played = nullptr;
  ~Queue() { ZnValueRelease(last_played); }
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

std::string Native(ZnStringRef text) {
  if (text == nullptr) return std::string();
  std::string native(ZnStringGetLength(text), '\0');
  ZnStringGetNativeChars(text, 0, ZnStringGetLength(text), native.data());
  return native;
}

}  // namespace

bool ZnVisualEffectQueueAdd(const ZnVisualEffectRequest& request) {
  Record record;
  record.name = static_cast<ZnStringRef>(ZnValueRetain(request.name));
  if (request.sound != nullptr && ZnStringGetLength(request.sound) != 0)
    record.sound = static_cast<ZnStringRef>(ZnValueRetain(request.sound));
  record.kind = request.kind;
  record.direction = request.direction;
  record.speed = request.speed;
  record.image = request.image;
  try {
    // Room for all pairs is made first, so push_back below cannot allocate and throw while a
    // freshly retained pair has no owner yet.
    record.arguments.reserve(request.count);
    // Counts from count down to 1 because an unsigned index can never fall below zero; three pairs
    // are read at 2, 1 and 0.
    for (uint32_t i = request.count; i > 0; --i) {
      const ZnVisualEffectArgument& given = request.arguments[i - 1];
      ZnVisualEffectArgument kept = {static_cast<ZnStringRef>(ZnValueRetain(given.name)),
                                     ZnValueRetain(given.value), given.id};
      record.arguments.push_back(kept);
    }
    // If the append throws, the local record still owns its references and releases them on the
    // way out.
    TheQueue().pending.push_back(std::move(record));
  } catch (...) {
    return ZnErrorThrowOutOfMemory();
  }
  return true;
}

uint32_t ZnVisualEffectQueueCount() { return static_cast<uint32_t>(TheQueue().pending.size()); }

std::vector<ZnVisualEffect> ZnVisualEffectQueueTake() {
  Queue& queue = TheQueue();
  std::vector<Record> taken;
  // The swap empties the queue before anything can fail, so a failed take drops its effects
  // instead of leaving them for the next change. The references are released when these records go
  // out of scope.
  taken.swap(queue.pending);
  std::vector<ZnVisualEffect> effects;
  // An empty take leaves the last-played list as it was.
  if (taken.empty()) return effects;
  std::string names;
  try {
    for (const Record& record : taken) {
      ZnVisualEffect effect;
      effect.kind = record.kind;
      effect.direction = record.direction;
      effect.speed = record.speed;
      effect.image = record.image;
      effect.sound = Native(record.sound);
      effects.push_back(std::move(effect));
      if (!names.empty()) names += '\n';
      names += Native(record.name);
    }
  } catch (...) {
    effects.clear();
    return effects;
  }
  // Effects "a" and "b" are recorded as "a\nb". When the string cannot be created, null replaces
  // the old list, but the effects are still returned.
  ZnStringRef lines = nullptr;
  if (!ZnStringCreateWithNativeChars(names.data(), static_cast<uint32_t>(names.size()), &lines)) {
    ZnExecDropPendingError();
    lines = nullptr;
  }
  ZnValueRelease(queue.last_played);
  queue.last_played = lines;
  return effects;
}

std::vector<std::string> ZnVisualEffectQueueArguments(uint32_t index) {
  std::vector<std::string> pairs;
  const Queue& queue = TheQueue();
  if (index >= queue.pending.size()) return pairs;
  // Pairs come out in stored order, so a request with a, b lists b, a. A value that cannot be
  // converted leaves its text ending at the equals sign.
  for (const ZnVisualEffectArgument& argument : queue.pending[index].arguments) {
    ZnStringRef value = nullptr;
    ZnExecContext context;
    std::string text = Native(argument.name) + (argument.id ? " id=" : "=");
    if (ZnExecConvertToString(context, argument.value, &value)) {
      text += Native(value);
      ZnValueRelease(value);
    } else {
      ZnExecDropPendingError();
    }
    pairs.push_back(std::move(text));
  }
  return pairs;
}

// Destroying the records releases their references; the last-played list is untouched.
void ZnVisualEffectQueueDiscard() { TheQueue().pending.clear(); }

bool ZnVisualEffectQueueLastPlayed(ZnStringRef* r_text) {
  Queue& queue = TheQueue();
  // Null means that no take has recorded names yet or that the last recording failed; the caller
  // gets an empty string then.
  if (queue.last_played == nullptr) return ZnStringCopy(ZnSTR(""), r_text);
  *r_text = static_cast<ZnStringRef>(ZnValueRetain(queue.last_played));
  return true;
}
