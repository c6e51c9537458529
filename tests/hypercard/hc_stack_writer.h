// Writes HyperCard stack files for tests: the data fork's blocks, a
// resource fork with icons, cursors and sounds, and the three containers
// (the bare data fork, MacBinary and BinHex 4.0), from a description given
// in code or as text (see ParseHcStackDescription).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct HcPartPlan {
  uint16_t id = 0;
  uint8_t type = 1;  // 1 button, 2 field, anything else an unknown part
  uint16_t flags = 0;
  uint16_t top = 0, left = 0, bottom = 0, right = 0;
  uint8_t style = 0;
  uint16_t title_width = 0;
  uint16_t icon = 0;
  uint8_t alignment = 0;
  uint16_t font = 0, size = 12, text_style = 0, line_height = 16;
  std::string name;    // Mac OS Roman bytes
  std::string script;  // Mac OS Roman bytes, CR line ends
};

struct HcContentsPlan {
  int16_t part_id = 0;  // negative: a part of the card
  std::string text;
  std::vector<std::pair<uint16_t, uint16_t>> runs;  // {text offset, style number}, version 2 only
};

struct HcRecordPlan {
  uint32_t id = 0;
  uint32_t bitmap_id = 0;
  uint32_t background_id = 0;  // cards
  uint8_t flags = 0;
  bool marked = false;  // cards: the page flag 0x10
  std::vector<HcPartPlan> parts;
  std::vector<HcContentsPlan> contents;
  std::string name;
  std::string script;
  uint32_t cut = 0;  // bytes cut off the end of the record, for damaged files
};

struct HcBitmapPlan {
  uint32_t id = 0;
  uint16_t mask_rect[4] = {0, 0, 0, 0};  // top, left, bottom, right
  uint16_t image_rect[4] = {0, 0, 0, 0};
  std::vector<uint8_t> mask;   // compressed opcode streams, written as given
  std::vector<uint8_t> image;
};

struct HcResourcePlan {
  std::string type;  // "ICON", "CURS", "snd " or any other
  uint16_t id = 0;
  std::string name;
  std::vector<uint8_t> data;
};

struct HcStackPlan {
  uint8_t version = 2;
  uint16_t width = 512, height = 342;
  std::string script;
  std::vector<std::pair<uint16_t, std::string>> fonts;
  struct Style {
    uint16_t number, font, style, size;
  };
  std::vector<Style> styles;
  bool list = true;
  uint16_t page_entry_size = 8;
  bool page_zero_end = true;        // a zero id ends the page
  std::vector<uint32_t> order;      // the card order; empty: the cards as given
  std::vector<HcRecordPlan> backgrounds;
  std::vector<HcRecordPlan> cards;
  std::vector<HcBitmapPlan> bitmaps;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> extra_blocks;  // written before TAIL
  std::vector<HcResourcePlan> resources;
};

std::vector<uint8_t> HcWriteDataFork(const HcStackPlan& plan);
// The resource fork; empty when there are no resources.
std::vector<uint8_t> HcWriteResourceFork(const HcStackPlan& plan);

// The data of a "snd " resource of format 1 or 2 with 8-bit unsigned samples.
std::vector<uint8_t> HcSoundResource(int format, uint16_t rate, uint8_t base_note, const std::vector<uint8_t>& samples);
// A "CURS" resource: bits, mask, hot spot.
std::vector<uint8_t> HcCursorResource(const std::vector<uint8_t>& bits, const std::vector<uint8_t>& mask, uint16_t v,
                                      uint16_t h);

std::vector<uint8_t> HcWrapMacBinary(const std::string& name, const std::string& type,
                                     const std::vector<uint8_t>& data, const std::vector<uint8_t>& resources);
std::vector<uint8_t> HcWrapBinHex(const std::string& name, const std::string& type, const std::vector<uint8_t>& data,
                                  const std::vector<uint8_t>& resources);
// The 6-bit text of bytes (after run-length encoding), without the colons.
std::string HcBinHexText(const std::vector<uint8_t>& bytes);

// Reads a text description; false with r_error on a bad line.
bool ParseHcStackDescription(const std::string& text, HcStackPlan& r_plan, std::string& r_error);
