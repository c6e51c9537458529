// The interface module's engine-wide properties of the window layer.
#include "runtime/interface_globals.h"

#include "engine/engine_globals.h"

void ZnInterfaceGetNavigationArrows(ZnExecContext&, bool* r_value) { *r_value = Znnavigationarrows; }

void ZnInterfaceSetNavigationArrows(ZnExecContext&, bool value) { Znnavigationarrows = value; }
