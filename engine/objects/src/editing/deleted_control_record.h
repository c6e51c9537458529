// The undo record of a control deleted from the selection: the card it was
// on and the layer it had there; the record owns the deleted control, and
// the copy that an undo put back is followed through a weak reference.
#pragma once

#include <cstdint>

#include "engine/object_handle.h"
#include "objects/undo_list.h"

struct ZnDeletedControlRecord : ZnUndoRecord {
  uint16_t layer = 0;
  ZnObjectRef card;
  ZnObjectRef restored;
  ZnDeletedControlRecord() { kind = kZnUndoDeletedControl; }
};
