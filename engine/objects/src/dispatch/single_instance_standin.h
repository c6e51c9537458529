// Waits for the desktop layer.
// Stands in for handing this engine's command line to another running
// instance of it (the single-instance hand-over of the desktop layer) until
// that exists: no other instance is ever reached, so none takes it.
#pragma once

#include "foundation/api.h"

// True when another running instance took the command line for the stack
// of that name.
bool ZnSingleInstanceHandOverStandIn(ZnStringRef stack_name);
