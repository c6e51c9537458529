// What the XDND drop targets and drag source share: the protocol version
// they speak, the pointer's buttons and modifiers as drag key-state bits,
// and the clock of their waits.
#pragma once

#include <X11/Xlib.h>
#include <time.h>

#include <cstdint>

#include "winapi/drag_drop.h"

constexpr long kZnXdndVersion = 5;

// The drag key-state bits of an X pointer mask.
inline uint32_t ZnXdndKeyState(unsigned int mask) {
  uint32_t state = 0;
  if ((mask & Button1Mask) != 0) state |= MK_LBUTTON_STATE;
  if ((mask & ShiftMask) != 0) state |= MK_SHIFT_STATE;
  if ((mask & ControlMask) != 0) state |= MK_CONTROL_STATE;
  if ((mask & Mod1Mask) != 0) state |= MK_ALT_STATE;
  return state;
}

// Milliseconds of the monotonic clock (never the desktop's fake clock: the
// waits are for another program).
inline int64_t ZnXdndNowMilliseconds() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}
