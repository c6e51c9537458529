/*
 * Turns the bytes of a card or background block into a ZnHCCardRecord. ZnHCParseCardRecord picks
 * field offsets by version and kind of block, then moves one position through the parts, the
 * contents records and the closing name and script. Parts advance it by their own size word and
 * contents records by the length ZnHCParseContents returns, so a wrong length would shift
 * everything behind it. When a read fails the functions return false, and the output may already
 * be partly filled.
 */
#include "hypercard/hc_records.h"

#include "hypercard/hc_status.h"
#include "hypercard/hc_text.h"

namespace {

constexpr size_t kPartNameOffset = 30;

}  // namespace

bool ZnHCParsePart(ZnHCBytes part, ZnHCPart& r_part) {
  uint8_t flags_high, flags_low;
  uint16_t top, left, bottom, right;
  if (!part.U16(2, r_part.id) || !part.U8(4, r_part.type) || !part.U8(5, flags_high) || !part.U16(6, top) ||
      !part.U16(8, left) || !part.U16(10, bottom) || !part.U16(12, right) || !part.U8(14, flags_low) ||
      !part.U8(15, r_part.style) || !part.U16(16, r_part.title_width) || !part.U16(18, r_part.icon_id) ||
      !part.U8(21, r_part.alignment) || !part.U16(22, r_part.text_font) || !part.U16(24, r_part.text_size) ||
      !part.U16(26, r_part.text_style) || !part.U16(28, r_part.line_height))
    return false;
  // The 16 flag bits are stored apart: byte 5 is the high half and byte 14 the low half, so 0x80
  // and 0x01 give 0x8001.
  r_part.flags = uint16_t(flags_high << 8 | flags_low);
  r_part.x = int16_t(left);
  r_part.y = int16_t(top);
  // The edges are signed and both count as inside, hence the 1: left 10 and right 109 give a width
  // of 100.
  r_part.width = int32_t(int16_t(right)) - int16_t(left) + 1;
  r_part.height = int32_t(int16_t(bottom)) - int16_t(top) + 1;
  size_t name_end;
  if (!part.CString(kPartNameOffset, r_part.name, &name_end)) return false;
  // The script starts one byte after the name's terminating zero.
  std::string script;
  if (name_end + 1 < part.size && !part.CString(name_end + 1, script)) return false;
  r_part.script = ZnHCConvertScript(script);
  return true;
}

bool ZnHCParseContents(ZnHCBytes record, size_t offset, uint8_t version, uint32_t card_id, ZnHCContents& r_contents,
                       size_t& r_length) {
  uint16_t raw_id;
  if (!record.U16(offset, raw_id)) return false;
  int16_t id = int16_t(raw_id);
  r_contents.card_id = card_id;
  r_contents.card_part = id < 0;
  // A negative id marks a part of the card itself: 0xFFFB reads as -5 and becomes part 5 with
  // card_part set.
  r_contents.part_id = uint16_t(id < 0 ? -int32_t(id) : id);
  if (version < 2) {
    std::string text;
    size_t end;
    if (!record.CString(offset + 2, text, &end)) return false;
    r_contents.text = ZnHCConvertText(text);
    // The id word, the text and its zero: a text of five characters puts the next record 8 bytes
    // on.
    r_length = text.size() + 3;
    return true;
  }
  uint16_t length;
  uint8_t lead;
  if (!record.U16(offset + 2, length) || !record.Has(offset + 4, length)) return false;
  ZnHCBytes body = record.Slice(offset + 4, length);  // n bytes from offset 4 of the record
  size_t text_start = 1, text_length = length == 0 ? 0 : length - 1u;
  // A set top bit means that style runs precede the text; otherwise one byte is skipped and the
  // text begins at 1.
  if (length != 0 && body.U8(0, lead) && (lead & 0x80) != 0) {
    uint16_t area;
    if (!body.U16(0, area)) return false;
    area &= 0x7FFF;
    if (area < 2 || area > length) return false;
    // The area includes its own leading word: 10 bytes hold 4 values, read as two runs of offset
    // and style.
    size_t values = area / 2 - 1;
    for (size_t i = 0; i + 1 < values; i += 2) {
      ZnHCStyleRun run;
      if (!body.U16(2 + i * 2, run.offset) || !body.U16(4 + i * 2, run.style)) return false;
      r_contents.runs.push_back(run);
    }
    text_start = area;
    text_length = length - area;
  }
  ZnHCBytes text = body.Slice(text_start, text_length);
  if (text.size != text_length) return false;
  r_contents.text = ZnHCConvertText(std::string(reinterpret_cast<const char*>(text.data), text.size));
  // Id, length word and body, rounded up to an even size: a body of 5 bytes gives 10, as does one
  // of 6.
  r_length = (4 + size_t(length) + 1) & ~size_t(1);
  return true;
}

bool ZnHCParseCardRecord(ZnHCBytes block, uint8_t version, bool is_card, ZnHCCardRecord& r_record) {
  // From version 2 on the offsets below are four higher, except that the flags byte moves by two.
  // A background has no background id, so its counts and lists sit four bytes lower than a card's.
  bool two = version >= 2;
  uint16_t part_count, contents_count;
  if (!block.U32(8, r_record.id) || !block.U32(two ? 16 : 12, r_record.bitmap_id)) return false;
  if (is_card && !block.U32(two ? 36 : 32, r_record.background_id)) return false;
  size_t parts_at = is_card ? (two ? 40 : 36) : (two ? 36 : 32);
  size_t contents_at = is_card ? (two ? 48 : 44) : (two ? 44 : 40);
  if (!block.U16(parts_at, part_count) || !block.U16(contents_at, contents_count) ||
      !block.U8(two ? 20 : 18, r_record.flags))
    return false;
  size_t position = is_card ? (two ? 54 : 50) : (two ? 50 : 46);
  for (uint16_t i = 0; i < part_count; ++i) {
    uint16_t size;
    uint8_t type;
    // A size of at least 5 covers the type byte and keeps the position moving forward.
    if (!block.U16(position, size) || size < 5 || !block.Has(position, size) || !block.U8(position + 4, type))
      return false;
    if (type == 1 || type == 2) {
      ZnHCPart part;
      if (!ZnHCParsePart(block.Slice(position, size), part)) return false;
      r_record.parts.push_back(std::move(part));
    } else if (is_card) {
      ZnHCImportReport("Error: Unknown object type %x", type);
    } else {
      ZnHCImportReport("Error: bad object type %x", type);
    }
    position += size;
  }
  uint32_t card_id = is_card ? r_record.id : 0;
  for (uint16_t i = 0; i < contents_count; ++i) {
    ZnHCContents contents;
    size_t length;
    if (!ZnHCParseContents(block, position, version, card_id, contents, length)) return false;
    r_record.contents.push_back(std::move(contents));
    position += length;
  }
  // The record's name and script close it; a record that ends before them has neither.
  if (position >= block.size) return true;
  std::string script;
  size_t name_end;
  if (!block.CString(position, r_record.name, &name_end)) return false;
  // The script is read from name_end itself, whereas ZnHCParsePart skips one more byte.
  if (name_end < block.size && !block.CString(name_end, script)) return false;
  r_record.script = ZnHCConvertScript(script);
  return true;
}
