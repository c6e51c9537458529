// Paragraph attributes: the optional record of a paragraph's own settings
// (alignment, list formatting, indents, spacing, tab stops and their
// alignments, background and border, grid lines, wrapping, padding,
// visibility, metadata), its presence bits, its value form for the text
// export and import framework, and its stack-file form.
#pragma once

#include <cstdint>

#include "engine/stream_handle.h"
#include "foundation/api.h"

// Presence bits of the flag word (bits 0-19).
enum : uint32_t {
  kZnParagraphAttrTextAlign = 0x00001,
  kZnParagraphAttrListStyle = 0x00002,
  kZnParagraphAttrFirstIndent = 0x00004,
  kZnParagraphAttrLeftIndent = 0x00008,
  kZnParagraphAttrRightIndent = 0x00010,
  kZnParagraphAttrSpaceAbove = 0x00020,
  kZnParagraphAttrSpaceBelow = 0x00040,
  kZnParagraphAttrTabStops = 0x00080,
  kZnParagraphAttrBackgroundColor = 0x00100,
  kZnParagraphAttrBorderWidth = 0x00200,
  kZnParagraphAttrListIndent = 0x00400,
  kZnParagraphAttrHGrid = 0x00800,
  kZnParagraphAttrVGrid = 0x01000,
  kZnParagraphAttrBorderColor = 0x02000,
  kZnParagraphAttrDontWrap = 0x04000,
  kZnParagraphAttrPadding = 0x08000,
  kZnParagraphAttrHidden = 0x10000,
  kZnParagraphAttrMetadata = 0x20000,
  kZnParagraphAttrListIndex = 0x40000,
  kZnParagraphAttrTabAlignments = 0x80000,
  kZnParagraphAttrPresenceMask = 0xFFFFF,
};

// The switches byte.
enum : uint8_t {
  kZnParagraphSwitchVGrid = 0x01,
  kZnParagraphSwitchHGrid = 0x02,
  kZnParagraphSwitchDontWrap = 0x04,
  kZnParagraphSwitchHidden = 0x08,
};

// Text align, list style and tab alignment codes.
enum : uint32_t {
  kZnTextAlignLeft = 0,
  kZnTextAlignCenter = 1,
  kZnTextAlignRight = 2,
  kZnTextAlignJustify = 3,
  kZnListStyleNone = 0,
  kZnListStyleDisc = 1,
  kZnListStyleCircle = 2,
  kZnListStyleSquare = 3,
  kZnListStyleDecimal = 4,
  kZnListStyleLowerLatin = 5,
  kZnListStyleUpperLatin = 6,
  kZnListStyleLowerRoman = 7,
  kZnListStyleUpperRoman = 8,
  kZnListStyleSkip = 9,
};

struct ZnParagraphAttrs {
  // Presence bits 0-19; bits 20-21 text align; 22-25 list style; 26-29 the
  // list depth minus 1.
  uint32_t flags;
  uint8_t switches;
  uint8_t border_width;
  uint8_t padding;
  // The first indent or (with the list indent bit) the list indent.
  int16_t indent;
  int16_t left_indent;
  int16_t right_indent;
  int16_t space_above;
  int16_t space_below;
  uint16_t tab_stop_count;
  uint16_t* tab_stops;
  uint16_t list_index;
  // 0xAARRGGBB with alpha 0xFF.
  uint32_t background_color;
  uint32_t border_color;
  ZnStringRef metadata;
  uint16_t tab_alignment_count;
  int32_t* tab_alignments;

  uint32_t GetTextAlign() const { return (flags >> 20) & 0x3; }
  void SetTextAlign(uint32_t align) { flags = (flags & ~(0x3u << 20)) | ((align & 0x3) << 20); }
  uint32_t GetListStyle() const { return (flags >> 22) & 0xF; }
  void SetListStyle(uint32_t style) { flags = (flags & ~(0xFu << 22)) | ((style & 0xF) << 22); }
  // The stored depth (depth - 1).
  uint32_t GetListDepth() const { return (flags >> 26) & 0xF; }
  void SetListDepth(uint32_t stored) { flags = (flags & ~(0xFu << 26)) | ((stored & 0xF) << 26); }

  // The exact byte count of the record after its compact length, for the
  // version.
  uint32_t SaveSize(uint32_t version) const;
  int32_t Save(ZnIOHandle* handle, uint32_t version) const;
};

// A new zeroed record (null when memory runs out); a copy with its own
// arrays and its own reference to the metadata; and freeing one.
ZnParagraphAttrs* ZnParagraphAttrsCreate();
ZnParagraphAttrs* ZnParagraphAttrsCopy(const ZnParagraphAttrs& source);
void ZnParagraphAttrsDelete(ZnParagraphAttrs* attrs);
// Reads a record: its compact length, the fields its presence bits name,
// the later fields only while the record's length leaves room, then the
// stream is placed at the record's end. A failure leaves what was read in
// *r_attrs (a record is made first).
int32_t ZnParagraphAttrsLoad(ZnIOHandle* handle, uint32_t version, ZnParagraphAttrs** r_attrs);

// The value form exchanged with the export and import framework.
struct ZnTextParagraphAttrs {
  // A: 0x01 text align, 0x02 list style and depth, 0x04 first indent, 0x08
  // left indent, 0x10 right indent, 0x20 space above, 0x40 space below, 0x80
  // tab stops. B: 0x01 background colour, 0x02 border width, 0x04 list
  // indent, 0x08 hGrid, 0x10 vGrid, 0x20 border colour, 0x40 dontWrap, 0x80
  // padding. C: 0x01 metadata, 0x02 list index.
  uint8_t present_a;
  uint8_t present_b;
  uint8_t present_c;
  // Bits 0-1 text align, 2-5 list style, 6-9 the list depth minus 1.
  uint32_t style;
  uint8_t switches;
  uint8_t border_width;
  uint8_t padding;
  uint16_t list_indent;
  int16_t first_indent;
  int16_t left_indent;
  int16_t right_indent;
  int16_t space_above;
  int16_t space_below;
  uint16_t tab_stop_count;
  // Not owned.
  const uint16_t* tab_stops;
  uint32_t background_color;
  uint32_t border_color;
  // Not owned.
  ZnStringRef metadata;
  uint16_t list_index;
};

// The record's list indent from a number read from outside. The slot is
// signed 16 bits and goes out as its magnitude, so 32768 (the magnitude of
// -32768) must read back; numbers past either end are clamped.
uint16_t ZnTextParagraphListIndentOf(int64_t value);

// List labels: the bullet of styles 1-3 (U+2022, U+25E6, U+25AA; the byte
// 149 in native text) and the label text of a numbered style for a number
// ("%d." for 4, letters for 5 and 6, roman numerals capped at 4000 for 7
// and 8, each with a full stop; empty otherwise).
ZnChar ZnListBulletChar(uint32_t style);
bool ZnListLabelText(uint32_t style, uint32_t number, ZnStringRef* r_text);
