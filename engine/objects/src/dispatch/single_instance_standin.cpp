// Waits for the desktop layer.
#include "dispatch/single_instance_standin.h"

bool ZnSingleInstanceHandOverStandIn(ZnStringRef) { return false; }
