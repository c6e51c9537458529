// The cursors that CreateIconIndirect makes; the system cursors are their
// ids, as handles below 0x10000.
#pragma once

#include <cstdint>
#include <vector>

#include "winapi/user.h"

struct ZnCursorHandle {
  int width = 0;
  int height = 0;
  DWORD hot_x = 0;
  DWORD hot_y = 0;
  bool icon = false;
  // Packed pixels, rows top to bottom, alpha kept.
  std::vector<uint32_t> pixels;
};

// The system cursor id of a handle, 0 for one that CreateIconIndirect made.
uintptr_t ZnCursorSystemId(HCURSOR cursor);
