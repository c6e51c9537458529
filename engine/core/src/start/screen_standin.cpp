// Waits for the desktop layer's screen to become the program's screen.
#include "screen_standin.h"

#include "engine/engine_globals.h"

void ZnScreenResetLockStandIn() { Znlockscreen = 0; }

uint16_t ZnScreenGetLockCountStandIn() { return Znlockscreen; }

void ZnScreenSetLockCountStandIn(uint16_t count) { Znlockscreen = count; }
