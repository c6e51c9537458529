// The states that send a call of an object's own handler the long way: the
// message watcher, the dynamic path and its card, and a traced stack. Each
// keeps a bit in one word, set and cleared by the code that changes the
// state, so that the call asks that word once instead of each state in
// turn. A bit may stay set after its state went by itself (a traced stack
// or dynamic card deleted): the long way asks the state again.
#pragma once

#include <cstdint>

#include "engine/engine_globals.h"
#include "engine/object_handle.h"

enum : uint8_t {
  kZnCallExtraMessageWatcher = 1u << 0,
  kZnCallExtraDynamicPath = 1u << 1,
  kZnCallExtraDynamicCard = 1u << 2,
  kZnCallExtraTraceStack = 1u << 3,
};

// The bits of the states that are on (0: a call runs plainly).
extern uint8_t Zncallextras;

inline void ZnCallExtrasMark(uint8_t bit, bool on) {
  Zncallextras = static_cast<uint8_t>(on ? (Zncallextras | bit) : (Zncallextras & ~bit));
}
// None of the states is on.
inline bool ZnCallRunsPlain() { return Zncallextras == 0; }

// The setters of the states, each with its bit.
inline void ZnSetMessageMessages(bool on) {
  Znmessagemessages = on;
  ZnCallExtrasMark(kZnCallExtraMessageWatcher, on);
}
inline void ZnSetDynamicPath(bool on) {
  Zndynamicpath = on;
  ZnCallExtrasMark(kZnCallExtraDynamicPath, on);
}
// A reference to the dynamic card or the traced stack, with its bit.
inline void ZnCallExtrasSetObject(ZnObjectRef& reference, ZnObjectBase* object, uint8_t bit) {
  reference.Set(object);
  ZnCallExtrasMark(bit, object != nullptr);
}
inline void ZnSetDynamicCard(ZnObjectBase* card) { ZnCallExtrasSetObject(Zndynamiccard, card, kZnCallExtraDynamicCard); }
