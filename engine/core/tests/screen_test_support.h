// What the screen tests share: the engine globals that the screen's timed
// work reads, back at their start-up values, and an empty call log.
#pragma once

#include "engine/engine_globals.h"
#include "doubles/screen_object_double.h"

inline void ResetScreenTestState() {
  ScreenObjectLogReset();
  Znidlerate = 200;
  Znsyncrate = 20;
  Znmovespeed = 200;
  Znlockmessages = false;
  Znquit = 0;
  Znwaitdepth = 0;
  Znsignalcounts[0] = Znsignalcounts[1] = 0;
  Zndeferredwork = 0;
}
