// The screen lock and the deferred update: changes to the display only mark
// areas dirty and ask for a redraw; the main loop's deferred work repaints
// the stacks' windows in one pass, which the lock ("lock screen") holds
// back. The lock count is Znlockscreen.
//
// The request rule: the deferred update is asked for (Zndeferredwork's
// stack-update bit) only while the count is 0 and a redraw is pending.
#pragma once

#include <cstdint>

// A redraw was asked for and has not been done.
extern bool Znredrawpending;

bool ZnScreenIsLocked();
void ZnScreenGetLockCount(uint16_t* r_count);
// Stores a count (restoring a saved one); at 0 the request rule applies.
void ZnScreenSetLockCount(uint16_t count);
// Adds one, wrapping at 65535 to 0, which then counts as a full unlock.
bool ZnScreenLock();
// Takes one off (a count of 0 stays 0); at 0 the request rule applies.
void ZnScreenUnlock();
void ZnScreenResetLock();
// As ZnScreenUnlock; the visual effects that an unlock plays come with the
// effects library.
void ZnScreenUnlockWithEffect();
// A redraw is pending; asked for when the screen is not locked.
bool ZnScreenRequestRedraw();
// The request rule itself.
void ZnScreenApplyRequestRule();
