// The character style that imports gather for a run before it goes into a
// paragraph: every attribute with its own presence flag and owned text.
#pragma once

#include <cstdint>
#include <string>

class ZnParagraph;

struct ZnRunStyle {
  bool has_style = false;
  uint16_t style = 0;
  bool has_size = false;
  uint16_t size = 0;
  bool has_font = false;
  std::u16string font_name;
  bool has_text_color = false;
  uint32_t text_color = 0;
  bool has_back_color = false;
  uint32_t back_color = 0;
  bool has_shift = false;
  int16_t shift = 0;
  bool has_link = false;
  std::u16string link_text;
  bool has_metadata = false;
  std::u16string metadata;
  std::u16string image_source;

  bool operator==(const ZnRunStyle& other) const = default;
};

// Appends the units as a new run of the paragraph (native text when every
// unit has a native form) and gives the run the style; false when memory
// runs out. Empty units append nothing.
bool ZnFieldAppendStyledRun(ZnParagraph* paragraph, const ZnRunStyle& style, const std::u16string& units);
