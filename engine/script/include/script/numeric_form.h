// Functions that only compute with numbers, run in a form of their own. A
// function qualifies when its body holds only "if" (its condition a
// comparison) and "return", and its expressions only its parameters,
// literal numbers, the five arithmetic operators and calls of functions of
// its own script that qualify too. Given plain numbers, such a function can
// do nothing but give its answer: it reads and changes no variable, sends
// no message and shows nothing. Its form runs it with the numbers alone, on
// a native call per script call, without contexts, frames or the message
// layers. Wherever its run could turn out otherwise than the handler's own
// (a value that is no plain number, an operation that fails or gives no
// finite number, the end reached without a return, work that waits, a
// debugger, an interrupt, a recursion deeper than the form goes), the form
// gives up having changed nothing, and the handler runs as it always does
// (an interrupt is then met at the handler's first call).
#pragma once

#include <cstdint>

class ZnCallArguments;
class ZnHandler;
class ZnNumericForm;

// What a handler keeps of its form: made at the first call after the
// handler lists change (the calls it makes are found in its list), and
// given up after too many runs that gave up.
struct ZnNumericFormSlot {
  enum State : uint8_t { kUnasked, kMaking, kMade, kNone };

  ZnNumericFormSlot() = default;
  ZnNumericFormSlot(const ZnNumericFormSlot&) = delete;
  ZnNumericFormSlot& operator=(const ZnNumericFormSlot&) = delete;
  ~ZnNumericFormSlot();

  // Whether a call may try the form: not when the handler has none at
  // the handler lists' generation (inline: every direct function call asks).
  bool MayRun(uint64_t current_generation) const { return state != kNone || generation != current_generation; }

  ZnNumericForm* form = nullptr;
  // The handler lists' generation that the state holds for.
  uint64_t generation = 0;
  State state = kUnasked;
  uint8_t give_ups = 0;
};

// A function call that goes straight to `handler` with `arguments`, where
// the message layers found that nothing else would see it: true when the
// handler's form gave the answer, the result set as the handler's return
// sets it; false, with nothing changed, when the handler must run.
bool ZnNumericFormRunCall(ZnHandler& handler, const ZnCallArguments& arguments);
