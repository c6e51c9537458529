// The drag and drop of the moment, as scripts see it ("dragaction",
// "acceptdrop", "allowabledragactions", "dragimage", "dragimageoffset")
// and as the dispatcher and the screen answer it: the action in force (0
// none, 1 move, 2 copy, 4 link) and the actions a drag of the engine's own
// offers (bit 0 move, bit 1 copy, bit 2 link; copy at start and after each
// mouse down outside a drag).
#pragma once

#include <cstdint>

#include "engine/geometry.h"

enum : uint32_t {
  kZnDragActionNone = 0,
  kZnDragActionMove = 1,
  kZnDragActionCopy = 2,
  kZnDragActionLink = 4,
};

extern uint32_t Zndragaction;
extern uint32_t Znallowabledragactions;
// The id of the image that a drag of the engine's own shows (0 for none),
// and where the pointer holds it, from the image's top left.
extern uint32_t Zndragimage;
extern ZnPoint Zndragimageoffset;
