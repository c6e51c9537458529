// The interface module's engine-wide properties that the window layer
// reads: whether the arrow keys change cards (the screen lock is with the
// other locks).
#pragma once

#include "engine/exec_context.h"

void ZnInterfaceGetNavigationArrows(ZnExecContext& context, bool* r_value);
void ZnInterfaceSetNavigationArrows(ZnExecContext& context, bool value);
