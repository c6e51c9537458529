// The undo records of an edit drag: a move of the selection keeps the
// offset it applied, a resize the rectangle the control had before it.
// Undoing swaps the state with the record, so that undoing again redoes.
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "objects/undo_list.h"

struct ZnControlMoveRecord : ZnUndoRecord {
  int16_t dx = 0;
  int16_t dy = 0;
  ZnControlMoveRecord() { kind = kZnUndoMove; }
};

struct ZnControlRectRecord : ZnUndoRecord {
  ZnRectangle rect = {0, 0, 0, 0};
  ZnControlRectRecord() { kind = kZnUndoRect; }
};
