// The screen lock and the request for the deferred update.
#include "engine/screen_lock.h"

#include "engine/engine_globals.h"

// Holds a redraw request while the lock count is above zero and sets the deferred stack-update bit
// once both conditions are met, whether the request or the last unlock comes second.
bool Znredrawpending = false;

void ZnScreenApplyRequestRule() {
  if (Znlockscreen == 0 && Znredrawpending) Zndeferredwork |= kZnDeferredStackUpdates;
}

bool ZnScreenIsLocked() { return Znlockscreen != 0; }

void ZnScreenGetLockCount(uint16_t* r_count) { *r_count = Znlockscreen; }

void ZnScreenSetLockCount(uint16_t count) {
  Znlockscreen = count;
  if (count == 0) ZnScreenApplyRequestRule();
}

bool ZnScreenLock() {
  Znlockscreen = static_cast<uint16_t>(Znlockscreen + 1);
  // The sum is zero only when 65535 wraps, and the screen then counts as unlocked.
  if (Znlockscreen == 0) ZnScreenApplyRequestRule();
  return true;
}

void ZnScreenUnlock() {
  // A surplus unlock is ignored, since subtracting from zero would wrap the count to 65535.
  if (Znlockscreen == 0) return;
  Znlockscreen -= 1;
  if (Znlockscreen == 0) ZnScreenApplyRequestRule();
}

void ZnScreenResetLock() {
  Znlockscreen = 0;
  ZnScreenApplyRequestRule();
}

void ZnScreenUnlockWithEffect() { ZnScreenUnlock(); }

bool ZnScreenRequestRedraw() {
  Znredrawpending = true;
  ZnScreenApplyRequestRule();
  return true;
}
