// The software compositor: keeps every tile that is not of one colour as a
// plain block of premultiplied pixels and blends the display list straight
// into the locked pixels of the window's surface, each layer through the
// blit kernel of its ink at its opacity.
#pragma once

#include "compositor/tile_cache.h"

// Fills the table (entries 1 and 5-12; flush, begin and end frame and the
// snapshot entries stay empty); false, the table left empty, when its state
// cannot be allocated.
bool ZnTileCacheInstallSoftwareCompositor(ZnTileCacheRef cache, ZnTileCacheCompositor* r_table);
