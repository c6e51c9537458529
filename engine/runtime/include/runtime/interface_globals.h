// The interface module's engine-wide properties that the window layer
// reads: whether the arrow keys change cards, and the screen lock.
#pragma once

#include "engine/exec_context.h"

void ZnInterfaceGetNavigationArrows(ZnExecContext& context, bool* r_value);
void ZnInterfaceSetNavigationArrows(ZnExecContext& context, bool value);
// Whether the screen is locked; true locks it once more, false unlocks it
// once.
void ZnInterfaceGetLockScreen(ZnExecContext& context, bool* r_value);
void ZnInterfaceSetLockScreen(ZnExecContext& context, bool value);
