// What the export and import commands share: the window id written as a
// script's text and the screen's snapshot through the object model.
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "foundation/api.h"
#include "script/image_transfer_interface.h"

// The text as a window id: a whole number from 0 up, nothing else.
bool ZnImageTransferWindowId(ZnStringRef text, uint32_t* r_id);
// The snapshot of the window (0 the screen), null without the object
// model or when the screen gives none.
ZnImageBitmap* ZnImageTransferScreenSnapshot(ZnImageTransfer* transfer, const ZnRectangle* rectangle, uint32_t window,
                                             ZnStringRef display, const ZnPoint* size);
