// The plain in-memory description of a HyperCard stack as read from its
// file: what building the engine's stack from it needs, with every text
// already converted to the native character set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A button or field of a card or background.
struct ZnHCPart {
  uint16_t id = 0;
  uint8_t type = 0;  // 1 button, 2 field
  uint16_t flags = 0;
  int32_t x = 0, y = 0, width = 0, height = 0;
  uint8_t style = 0;
  uint16_t title_width = 0;
  uint16_t icon_id = 0;
  uint8_t alignment = 0;  // 0 left, 1 centre, 255 right
  uint16_t text_font = 0;
  uint16_t text_size = 0;
  uint16_t text_style = 0;
  uint16_t line_height = 0;
  std::string name;
  std::string script;
};

// One run of a version-2 contents record: its style from this text offset on.
struct ZnHCStyleRun {
  uint16_t offset = 0;
  uint16_t style = 0;
};

// The text of one part on one card (card 0: the background's own).
struct ZnHCContents {
  uint32_t card_id = 0;
  bool card_part = false;  // a part of the card itself, not of its background
  uint16_t part_id = 0;
  std::string text;
  std::vector<ZnHCStyleRun> runs;
};

// A CARD or BKGD record.
struct ZnHCCardRecord {
  uint32_t id = 0;
  uint32_t bitmap_id = 0;
  uint32_t background_id = 0;  // cards only
  uint8_t flags = 0;           // 0x40 cantDelete, 0x20 picture hidden, 0x08 dontSearch
  std::vector<ZnHCPart> parts;
  std::vector<ZnHCContents> contents;
  std::string name;
  std::string script;
};

// A 1-bit picture: rows of row_bytes bytes, the top bit leftmost, 1 black.
struct ZnHCBits {
  int32_t width = 0;
  int32_t height = 0;
  uint32_t row_bytes = 0;
  std::vector<uint8_t> bits;
};

struct ZnHCRect {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
};

// A BMAP record: the mask and the image with their rectangles.
struct ZnHCBitmapRecord {
  uint32_t id = 0;
  ZnHCRect mask_rect;
  ZnHCRect image_rect;
  bool has_mask = false;
  bool has_image = false;
  ZnHCBits mask;
  ZnHCBits image;
};

struct ZnHCIconResource {
  uint16_t id = 0;
  std::string name;
  int32_t x = 0, y = 0;
  std::vector<uint8_t> bits;  // 32 rows of 4 bytes
};

struct ZnHCCursorResource {
  uint16_t id = 0;
  std::string name;
  int32_t x = 0, y = 0;
  std::vector<uint8_t> bits;  // 16 rows of 2 bytes
  std::vector<uint8_t> mask;
  uint16_t hot_spot[2] = {0, 0};
};

struct ZnHCSoundResource {
  uint16_t id = 0;
  std::string name;
  uint32_t rate = 0;
  std::vector<int8_t> samples;
};

struct ZnHCFontEntry {
  uint16_t id = 0;
  std::string name;
};

struct ZnHCStyleEntry {
  uint16_t number = 0;
  uint16_t font_id = 0;
  uint16_t text_style = 0;  // converted
  uint16_t text_size = 0;
};

struct ZnHCCardOrderEntry {
  uint32_t card_id = 0;
  bool marked = false;
};

struct ZnHCStack {
  std::string name;  // the path, or the Mac file name of a MacBinary or BinHex file
  uint8_t version = 1;
  uint16_t card_width = 512;
  uint16_t card_height = 342;
  std::string script;
  std::vector<ZnHCFontEntry> fonts;
  std::vector<ZnHCStyleEntry> styles;
  uint16_t page_entry_size = 0;
  bool has_list = false;
  std::vector<std::vector<uint8_t>> pages;
  std::vector<ZnHCCardOrderEntry> card_order;  // empty: no card order
  std::vector<ZnHCCardRecord> backgrounds;
  std::vector<ZnHCCardRecord> cards;
  std::vector<ZnHCBitmapRecord> bitmaps;
  std::vector<ZnHCIconResource> icons;
  std::vector<ZnHCCursorResource> cursors;
  std::vector<ZnHCSoundResource> sounds;
  uint32_t highest_id = 0;
};
