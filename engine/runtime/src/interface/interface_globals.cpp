// The interface module's engine-wide properties of the window layer.
#include "runtime/interface_globals.h"

#include "engine/engine_globals.h"
#include "engine/screen_lock.h"

void ZnInterfaceGetNavigationArrows(ZnExecContext&, bool* r_value) { *r_value = Znnavigationarrows; }

void ZnInterfaceSetNavigationArrows(ZnExecContext&, bool value) { Znnavigationarrows = value; }

void ZnInterfaceGetLockScreen(ZnExecContext&, bool* r_value) { *r_value = ZnScreenIsLocked(); }

void ZnInterfaceSetLockScreen(ZnExecContext&, bool value) {
  if (value) {
    ZnScreenLock();
  } else {
    ZnScreenUnlockWithEffect();
  }
}
