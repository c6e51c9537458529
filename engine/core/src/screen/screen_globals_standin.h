// Waits for the engine's global state.
// The globals that the screen reads and writes.
#pragma once

#include <cstdint>

#include "engine/screen.h"

// Stands in for the engine globals that the screen reads and writes, until
// the engine's global state exists: the paint and selection colours that the
// constructor resets, and the two menu-bar handles with the refresh of one
// menu bar that UpdateMenuBar uses.
struct ZnScreenBaseGlobalsStandIn {
  ZnColor pen_color = {0, 0, 0, 0};
  ZnColor brush_color = {0, 0, 0, 0};
  ZnColor hilite_color = {0, 0, 0, 0};
  ZnColor accent_color = {0, 0, 0, 0};
  ZnColor selection_color = {0, 0, 0, 0};
  // The current and the default menu bar (each holding one count, or null).
  ZnObjectHandle* menubar = nullptr;
  ZnObjectHandle* default_menubar = nullptr;
  // Resolves the menus of every pulldown button of the live menu bar; null
  // until the object model provides it.
  void (*refresh_menubar)(ZnObjectBase* menubar) = nullptr;
  // The engine modifier state (bit 1: control) that QueryPixelColor reads.
  uint16_t modifier_state = 0;
  // Reading the only pixel of a one-pixel snapshot (0xAARRGGBB) and freeing
  // the snapshot; null until the image library provides them.
  uint32_t (*read_snapshot_pixel)(ZnImageBitmap* snapshot) = nullptr;
  void (*free_snapshot)(ZnImageBitmap* snapshot) = nullptr;
};

extern ZnScreenBaseGlobalsStandIn ZnEngineGlobalsForScreenBase;
