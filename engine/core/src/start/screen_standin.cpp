// Stand-in for the screen lock of the object model; see standins_screen.h.
#include "screen_standin.h"

#include "engine/engine_globals.h"

void ZnScreenResetLockStandIn() { Znlockscreen = 0; }

uint16_t ZnScreenGetLockCountStandIn() { return Znlockscreen; }

void ZnScreenSetLockCountStandIn(uint16_t count) { Znlockscreen = count; }
