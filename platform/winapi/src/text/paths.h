// The path a device context records between BeginPath and EndPath: the
// outlines of the glyphs drawn meanwhile, in logical coordinates.
#pragma once

#include <vector>

#include "text/fonts.h"

struct ZnTextPath {
  std::vector<POINT> points;
  std::vector<BYTE> types;
  // Open between BeginPath and EndPath; readable after EndPath.
  bool open = true;
};

// Adds the outline of the glyph loaded in the font's slot (unhinted, at the
// font's em) with its origin at (x, y) in logical coordinates.
void ZnTextPathAddOutline(ZnTextPath* path, FT_Outline* outline, double x, double y);
