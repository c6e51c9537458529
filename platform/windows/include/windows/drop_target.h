// The drop target of the engine's stack windows: what another program
// drags over one lands in the drag board as outside contents (read when
// scripts ask), and the dispatcher hears the drag's entry, moves, leaving
// and drop. The engine's drag action becomes the effect the source sees.
#pragma once

#include <cstdint>

#include "winapi/drag_drop.h"

// The engine's drag actions: none 0, move 1, copy 2, link 4.
// The effect reported while dragging over: move falls back to copy when
// the source allows no move, link to copy when it allows no link; any other
// action leaves the allowed effects as the source passed them.
uint32_t ZnWin32DragOverEffect(uint32_t action, uint32_t allowed);
// The effect of a drop: each action as its own effect, with no fallback.
uint32_t ZnWin32DropEffect(uint32_t action, uint32_t allowed);
// The engine's modifier word of a drag's key state (shift 1, control 2,
// alt 4).
uint16_t ZnWin32ModifiersOfKeyState(uint32_t key_state);

// The one target every stack window is registered with.
ZnDesktopDropTarget* ZnWin32StackDropTarget();

// A drag of the engine's own: the effects of the allowed actions (move to
// move, copy to copy, link to link), and the action of the drag's end
// (move, else copy, else link of the effect taken; none unless dropped).
uint32_t ZnWin32DropEffectsOfActions(uint32_t actions);
uint32_t ZnWin32ActionOfDrop(HRESULT result, uint32_t effect);
