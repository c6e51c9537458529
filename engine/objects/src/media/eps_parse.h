// Reading an Encapsulated PostScript document: the PostScript section of a
// DOS EPS binary file, the preview comments taken out, the bounding box
// (with "(atend)") and the offsets of the "%%Page:" comments.
#pragma once

#include <cstdint>
#include <vector>

struct ZnEpsDocument {
  // The PostScript text without its preview (no terminating zero).
  std::vector<char> text;
  int16_t box_x = 0;
  int16_t box_y = 0;
  uint16_t box_width = 612;
  uint16_t box_height = 792;
  std::vector<uint32_t> page_offsets;
};

// False when a DOS header names a section outside the file.
bool ZnEpsParse(const uint8_t* bytes, uint32_t size, ZnEpsDocument* r_document);
