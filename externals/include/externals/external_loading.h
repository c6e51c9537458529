// Loading plug-in libraries, and the externals as the engine reaches them.
#pragma once

#include "foundation/api.h"

class ZnExternal;

// Loads the library at the path (a relative path that holds "/" is looked
// for in `folder` first, when given, then from the current folder; a name
// without "/" goes to the engine's library loader) and gives its external
// with one more reference, initialised at its first: null when the library
// does not load, exports neither interface, or failed to prepare or
// initialise.
ZnExternal* ZnExternalLoad(ZnStringRef path, ZnStringRef folder);

// Installs the engine's hooks for the stacks' handler lists and shutdown.
void ZnExternalsInstall();
void ZnExternalsRemove();
