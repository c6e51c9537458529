// The user that `run-handler --offscreen --input FILE` plays on the
// offscreen desktop: the file's lines, one action each, acted out whenever
// the engine waits with nothing to take (in its main loop or in a wait of
// a running handler), so that scripts hear the input a person would give.
//
// Lines (blank lines and those starting with "#" are skipped):
//   move X Y          the mouse goes to the screen point X, Y
//   press B           mouse button B (1 left, 2 middle, 3 right) goes down
//   release B         and up again
//   click B           press and release
//   key [MOD+]NAME    a key is pressed and released, with the modifiers
//                     (shift, control, alt) held around it; NAME is a
//                     letter or digit, or tab, return, enter (the keypad's),
//                     escape, space, backspace, delete, left, right, up, down
//   wheel DELTA       the wheel turns by DELTA (120 a notch)
//   drag L,T,R,B      the default stack's window frame is dragged to the
//                     rectangle (held within the window's size limits)
//   scroll N          the default stack's vertical scroll becomes N (what a
//                     menu bar above the card would need; nothing else here
//                     sets it)
//   window            writes "window L,T,R,B" (the default stack's window on
//                     the desktop), then "shown" or "hidden" and "close" or
//                     "no close", to standard output
//   wait MS           the lines after it wait until MS milliseconds passed
// An action that gives input ends the turn: the lines after it wait for the
// engine to be idle again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class OffscreenUser {
 public:
  // Reads the lines of the file; false with the reason (naming the line)
  // when it cannot be read or a line is not an action.
  bool Load(const char* path, std::string* r_problem);
  // Plays the lines on the offscreen desktop from now on.
  void Start();
  void Stop();
  bool Done() const { return next_ >= actions_.size(); }

 private:
  struct Action {
    std::string verb;
    std::vector<int32_t> numbers;
    // For "key": the virtual key, whether it is an extended key, the text
    // it types and the modifier keys held around it.
    int virtual_key = 0;
    bool extended = false;
    std::u16string text;
    std::vector<int> modifiers;
  };
  static uint32_t Act(void* context);
  uint32_t ActDue();
  // Performs the action; whether it gave input.
  bool Perform(const Action& action);

  std::vector<Action> actions_;
  size_t next_ = 0;
  // The tick count from which the next action may run.
  uint32_t due_ = 0;
};
