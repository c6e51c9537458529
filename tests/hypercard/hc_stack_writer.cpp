/*
 * Turns a stack plan into the bytes of a data fork and a resource fork, and wraps finished forks
 * as MacBinary or BinHex. The data fork is a chain of blocks: Block opens one, its fields are
 * appended or patched at fixed offsets, and EndBlock fills in the size and adds it to the output.
 * Several of those offsets move with the plan's version. The resource fork is gathered in separate
 * buffers that are joined once their lengths are known. Both forks must exist before a wrapper is
 * called, since its header holds their sizes.
 */
#include "hc_stack_writer.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// A growing buffer that stores numbers high byte first, so U16(0x1234) adds 12 34. The U, Type,
// Text and Bytes calls append, while Put16 and Put32 overwrite bytes that already exist.
class Writer {
 public:
  std::vector<uint8_t> bytes;

  size_t size() const { return bytes.size(); }
  void U8(uint8_t v) { bytes.push_back(v); }
  void U16(uint16_t v) {
    U8(uint8_t(v >> 8));
    U8(uint8_t(v));
  }
  void U32(uint32_t v) {
    U16(uint16_t(v >> 16));
    U16(uint16_t(v));
  }
  // Always adds four bytes: a shorter type is filled with blanks, a longer one is cut.
  void Type(const std::string& type) {
    for (size_t i = 0; i < 4; ++i) U8(i < type.size() ? uint8_t(type[i]) : uint8_t(' '));
  }
  void Text(const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }
  void CString(const std::string& text) {
    Text(text);
    U8(0);
  }
  void Bytes(const std::vector<uint8_t>& data) { bytes.insert(bytes.end(), data.begin(), data.end()); }
  // The length counts from the start of the buffer, block header included. It only grows the
  // buffer, so content that is already longer stays whole.
  void PadTo(size_t length) {
    if (bytes.size() < length) bytes.resize(length, 0);
  }
  void PadEven() {
    if (bytes.size() % 2 != 0) U8(0);
  }
  // Does not grow the buffer: both bytes must be there already, which is why callers use PadTo
  // first.
  void Put16(size_t at, uint16_t v) {
    bytes[at] = uint8_t(v >> 8);
    bytes[at + 1] = uint8_t(v);
  }
  void Put32(size_t at, uint32_t v) {
    Put16(at, uint16_t(v >> 16));
    Put16(at + 2, uint16_t(v));
  }
};

// A block: size word, type, then the body laid out by the caller.
Writer Block(const std::string& type) {
  Writer block;
  // Holds the place of the size until EndBlock. Size and type take eight bytes, so the body starts
  // at offset 8.
  block.U32(0);
  block.Type(type);
  return block;
}

// The size includes the eight header bytes, so a block without a body has size 8. Padding must be
// done before this call to be counted.
void EndBlock(Writer& block, std::vector<uint8_t>& out) {
  block.Put32(0, uint32_t(block.size()));
  out.insert(out.end(), block.bytes.begin(), block.bytes.end());
}

// Writes 30 fixed bytes, then name and script. A part named OK without a script takes 30 + 3 + 1 +
// 1 = 35 bytes, padded to 36, and 36 is what its size word gets at the end.
void WritePart(Writer& w, const HcPartPlan& part) {
  size_t start = w.size();
  w.U16(0);
  w.U16(part.id);
  w.U8(part.type);
  // The flags are split around the rectangle: the high byte goes here, the low byte after the
  // right edge.
  w.U8(uint8_t(part.flags >> 8));
  w.U16(part.top);
  w.U16(part.left);
  w.U16(part.bottom);
  w.U16(part.right);
  w.U8(uint8_t(part.flags));
  w.U8(part.style);
  w.U16(part.title_width);
  w.U16(part.icon);
  w.U8(0);
  w.U8(part.alignment);
  w.U16(part.font);
  w.U16(part.size);
  w.U16(part.text_style);
  w.U16(part.line_height);
  w.CString(part.name);
  w.U8(0);  // the byte between the name and the script
  w.CString(part.script);
  w.PadEven();
  w.Put16(start, uint16_t(w.size() - start));
}

// Before version 2 an entry is just the part id and a zero-ended text, without length, styles or
// padding.
void WriteContents(Writer& w, const HcContentsPlan& contents, uint8_t version) {
  w.U16(uint16_t(contents.part_id));
  if (version < 2) {
    w.CString(contents.text);
    return;
  }
  size_t start = w.size();
  w.U16(0);
  if (contents.runs.empty()) {
    w.U8(0);
  } else {
    // The high bit tells a style table from the single zero byte of unstyled text. The rest is the
    // table's length with this word included: two runs give 2 + 8 = 10, written as 0x800A.
    w.U16(uint16_t(0x8000 | (2 + 4 * contents.runs.size())));
    for (const auto& run : contents.runs) {
      w.U16(run.first);
      w.U16(run.second);
    }
  }
  w.Text(contents.text);
  // Counts what follows the length word and is set before padding: unstyled Beep gives 1 + 4 = 5,
  // and the pad byte is left out.
  w.Put16(start, uint16_t(w.size() - start - 2));
  w.PadEven();
}

void WriteRecord(const std::string& type, const HcRecordPlan& record, uint8_t version, std::vector<uint8_t>& out) {
  bool card = type == "CARD";
  bool two = version >= 2;
  Writer w = Block(type);
  // The fixed header has to exist before the Put calls below. Cards need four bytes more than
  // backgrounds for the background id, and version 2 adds four more to either.
  w.PadTo(card ? (two ? 54 : 50) : (two ? 50 : 46));
  w.Put32(8, record.id);
  w.Put32(two ? 16 : 12, record.bitmap_id);
  w.bytes[two ? 20 : 18] = record.flags;
  if (card) w.Put32(two ? 36 : 32, record.background_id);
  w.Put16(card ? (two ? 40 : 36) : (two ? 36 : 32), uint16_t(record.parts.size()));
  w.Put16(card ? (two ? 48 : 44) : (two ? 44 : 40), uint16_t(record.contents.size()));
  for (const HcPartPlan& part : record.parts) WritePart(w, part);
  for (const HcContentsPlan& contents : record.contents) WriteContents(w, contents, version);
  w.CString(record.name);
  w.CString(record.script);
  // Shortens the record before EndBlock, so the size word agrees with what is left and the
  // following blocks are still found. At least the eight header bytes survive, however large the
  // cut.
  w.bytes.resize(w.size() - std::min<size_t>(record.cut, w.size() - 8));
  EndBlock(w, out);
}

void WriteBitmap(const HcBitmapPlan& bitmap, uint8_t version, std::vector<uint8_t>& out) {
  bool two = version >= 2;
  Writer w = Block("BMAP");
  w.PadTo(two ? 64 : 60);
  w.Put32(8, bitmap.id);
  for (int i = 0; i < 4; ++i) {
    w.Put16((two ? 32 : 28) + 2 * i, bitmap.mask_rect[i]);
    w.Put16((two ? 40 : 36) + 2 * i, bitmap.image_rect[i]);
  }
  // Only the mask's length is stored. The image follows the mask and runs to the end of the block.
  w.Put32(two ? 56 : 52, uint32_t(bitmap.mask.size()));
  w.Bytes(bitmap.mask);
  w.Bytes(bitmap.image);
  EndBlock(w, out);
}

// A 16-bit CRC with polynomial 0x1021 that starts at 0. Message bits enter at the low end, so two
// zero bytes must follow to push the last ones through: the single byte 01 gives 0x1021.
uint16_t BinHexCrc(const std::vector<uint8_t>& data, size_t from, size_t count) {
  uint32_t crc = 0;
  auto feed = [&crc](uint8_t byte) {
    for (int bit = 7; bit >= 0; --bit) {
      bool top = (crc & 0x8000) != 0;
      crc = ((crc << 1) | ((byte >> bit) & 1)) & 0xFFFF;
      if (top) crc ^= 0x1021;
    }
  };
  for (size_t i = 0; i < count; ++i) feed(data[from + i]);
  feed(0);
  feed(0);
  return uint16_t(crc);
}

}  // namespace

std::vector<uint8_t> HcWriteDataFork(const HcStackPlan& plan) {
  std::vector<uint8_t> out;
  Writer stak = Block("STAK");
  stak.PadTo(1536);
  stak.bytes[108] = plan.version;
  stak.Put16(440, plan.height);
  stak.Put16(442, plan.width);
  stak.CString(plan.script);
  // The script starts at 1536, so up to 511 bytes and their closing zero fit in here. Only a
  // longer script makes the block grow, and then the next line evens it out.
  stak.PadTo(2048);  // stacks are never shorter than the block that opens them
  stak.PadEven();
  EndBlock(stak, out);

  Writer stbl = Block("STBL");
  stbl.PadTo(26);
  stbl.Put16(18, uint16_t(plan.styles.size()));
  for (const HcStackPlan::Style& style : plan.styles) {
    size_t at = stbl.size();
    // Each style takes 24 bytes; the ones not set below stay zero.
    stbl.PadTo(at + 24);
    stbl.Put16(at, style.number);
    stbl.Put16(at + 10, style.font);
    stbl.Put16(at + 12, style.style);
    stbl.Put16(at + 14, style.size);
  }
  EndBlock(stbl, out);

  Writer ftbl = Block("FTBL");
  ftbl.PadTo(24);
  ftbl.Put16(18, uint16_t(plan.fonts.size()));
  for (const auto& font : plan.fonts) {
    ftbl.U16(font.first);
    ftbl.CString(font.second);
    ftbl.PadEven();
  }
  EndBlock(ftbl, out);

  if (plan.list) {
    Writer list = Block("LIST");
    list.PadTo(32);
    list.Put16(plan.version >= 2 ? 28 : 24, plan.page_entry_size);
    EndBlock(list, out);
  }

  std::vector<std::pair<uint32_t, bool>> order;
  // Without an explicit order the cards are listed as they stand in the plan. Otherwise each mark
  // is looked up by id, and an id without a card is listed unmarked.
  if (plan.order.empty()) {
    for (const HcRecordPlan& card : plan.cards) order.emplace_back(card.id, card.marked);
  } else {
    for (uint32_t id : plan.order) {
      bool marked = false;
      for (const HcRecordPlan& card : plan.cards)
        if (card.id == id) marked = card.marked;
      order.emplace_back(id, marked);
    }
  }
  Writer page = Block("PAGE");
  page.PadTo(24);
  // An entry needs at least five bytes, four for the id and one for the flag written at at + 4.
  size_t entry = plan.page_entry_size < 5 ? 5 : plan.page_entry_size;
  for (const auto& card : order) {
    size_t at = page.size();
    page.PadTo(at + entry);
    page.Put32(at, card.first);
    page.bytes[at + 4] = card.second ? 0x10 : 0;
  }
  // One more entry of zeros, whose id 0 ends the list.
  if (plan.page_zero_end) page.PadTo(page.size() + entry);
  EndBlock(page, out);

  for (const HcBitmapPlan& bitmap : plan.bitmaps) WriteBitmap(bitmap, plan.version, out);
  for (const HcRecordPlan& background : plan.backgrounds) WriteRecord("BKGD", background, plan.version, out);
  for (const HcRecordPlan& card : plan.cards) WriteRecord("CARD", card, plan.version, out);
  for (const auto& extra : plan.extra_blocks) {
    Writer block = Block(extra.first);
    block.Bytes(extra.second);
    EndBlock(block, out);
  }
  Writer free_block = Block("FREE");
  EndBlock(free_block, out);
  Writer tail = Block("TAIL");
  tail.Text("That's all folks...");
  tail.U8(0);
  tail.PadEven();
  EndBlock(tail, out);
  return out;
}

// The result is a header, the data from offset 256 and then the map, which holds the type list,
// the reference lists and the names. One pass fills data, names and references together, because
// every reference needs the current length of the other two.
std::vector<uint8_t> HcWriteResourceFork(const HcStackPlan& plan) {
  if (plan.resources.empty()) return {};
  // Types in order of first appearance, each with its resources.
  std::vector<std::string> types;
  for (const HcResourcePlan& r : plan.resources) {
    bool seen = false;
    for (const std::string& t : types) seen = seen || t == r.type;
    if (!seen) types.push_back(r.type);
  }
  constexpr uint32_t kDataOffset = 256;
  Writer data;
  Writer names;
  Writer references;
  std::vector<std::pair<uint16_t, uint16_t>> type_counts;  // count - 1, reference list offset
  // The reference lists start right behind the type list, and their offsets count from its
  // beginning. With two icons and one cursor the type list takes 2 + 16 = 18 bytes, so the
  // cursor's list is at 18 + 12 * 2 = 42.
  size_t type_list_length = 2 + 8 * types.size();
  size_t reference_count = 0;
  for (const std::string& type : types) {
    size_t first = reference_count;
    for (const HcResourcePlan& r : plan.resources) {
      if (r.type != type) continue;
      references.U16(r.id);
      if (r.name.empty()) {
        // Marks a resource without a name; otherwise this is an offset into the name list.
        references.U16(0xFFFF);
      } else {
        references.U16(uint16_t(names.size()));
        names.U8(uint8_t(r.name.size()));
        names.Text(r.name);
      }
      // Must come before the data is appended, as it is the offset of the resource's length word.
      // The top byte is kept free for the attributes, here zero.
      references.U32(uint32_t(data.size()) & 0xFFFFFF);
      references.U32(0);
      data.U32(uint32_t(r.data.size()));
      data.Bytes(r.data);
      ++reference_count;
    }
    type_counts.emplace_back(uint16_t(reference_count - first - 1), uint16_t(type_list_length + 12 * first));
  }
  Writer map;
  map.PadTo(24);
  // The type list begins at 28, after the 24 bytes above and the two offset words written here.
  map.U16(28);
  map.U16(uint16_t(28 + type_list_length + references.size()));
  // Stored as count minus one, like the counts of each type. The early return for an empty plan
  // keeps this from wrapping around.
  map.U16(uint16_t(types.size() - 1));
  for (size_t i = 0; i < types.size(); ++i) {
    map.Type(types[i]);
    map.U16(type_counts[i].first);
    map.U16(type_counts[i].second);
  }
  map.Bytes(references.bytes);
  map.Bytes(names.bytes);

  Writer fork;
  fork.U32(kDataOffset);
  fork.U32(uint32_t(kDataOffset + data.size()));
  fork.U32(uint32_t(data.size()));
  fork.U32(uint32_t(map.size()));
  fork.PadTo(kDataOffset);
  fork.Bytes(data.bytes);
  fork.Bytes(map.bytes);
  // The map repeats the fork's header at its start.
  for (size_t i = 0; i < 16; ++i) fork.bytes[kDataOffset + data.size() + i] = fork.bytes[i];
  return fork.bytes;
}

// Any format other than 1 gets the layout of format 2. The two differ only in what comes before
// the sound header, and thus in the offset the command carries.
std::vector<uint8_t> HcSoundResource(int format, uint16_t rate, uint8_t base_note, const std::vector<uint8_t>& samples) {
  Writer w;
  w.U16(uint16_t(format));
  if (format == 1) {
    w.U16(1);           // one data format
    w.U16(5);           // sampled sound
    w.U32(0x80);        // initialisation options
    w.U16(1);           // one command
    w.U16(0x8051);      // bufferCmd, data offset flag set
    w.U16(0);
    w.U32(20);          // the sound header follows at 20
  } else {
    w.U16(0);           // reference count
    w.U16(1);           // one command
    w.U16(0x8051);
    w.U16(0);
    w.U32(14);          // the sound header follows at 14
  }
  w.U32(0);             // samples follow the header
  w.U32(uint32_t(samples.size()));
  // The rate is 16.16 fixed point, so the whole number sits in the upper half: 22254 becomes
  // 0x56EE0000.
  w.U32(uint32_t(rate) << 16);
  w.U32(0);
  w.U32(0);
  w.U8(0);              // plain samples
  w.U8(base_note);
  w.Bytes(samples);
  return w.bytes;
}

// Shorter bits and masks are padded to 32 bytes each, which puts the hot spot at 64 and makes 68
// bytes in all. Longer ones are not cut and would shift it.
std::vector<uint8_t> HcCursorResource(const std::vector<uint8_t>& bits, const std::vector<uint8_t>& mask, uint16_t v,
                                      uint16_t h) {
  Writer w;
  w.Bytes(bits);
  w.PadTo(32);
  w.Bytes(mask);
  w.PadTo(64);
  w.U16(v);
  w.U16(h);
  return w.bytes;
}

std::vector<uint8_t> HcWrapMacBinary(const std::string& name, const std::string& type,
                                     const std::vector<uint8_t>& data, const std::vector<uint8_t>& resources) {
  Writer w;
  w.PadTo(128);
  w.bytes[1] = uint8_t(name.size() > 63 ? 63 : name.size());
  for (size_t i = 0; i < name.size() && i < 63; ++i) w.bytes[2 + i] = uint8_t(name[i]);
  for (size_t i = 0; i < 4; ++i) w.bytes[65 + i] = uint8_t(i < type.size() ? type[i] : ' ');
  for (size_t i = 0; i < 4; ++i) w.bytes[69 + i] = uint8_t("WILD"[i]);
  w.Put32(83, uint32_t(data.size()));
  w.Put32(87, uint32_t(resources.size()));
  w.Bytes(data);
  // Each fork is filled up to a multiple of 128, while the header keeps the true sizes. With 300
  // data bytes the file grows from 428 to 512 here.
  w.PadTo((w.size() + 127) & ~size_t(127));
  w.Bytes(resources);
  w.PadTo((w.size() + 127) & ~size_t(127));
  return w.bytes;
}

std::string HcBinHexText(const std::vector<uint8_t>& bytes) {
  // Runs of three or more become byte, 0x90, count; 0x90 itself is 0x90 0.
  std::vector<uint8_t> runs;
  for (size_t i = 0; i < bytes.size();) {
    // Length of the run that starts here, capped at 255 because the count is one byte: 300 equal
    // bytes become a run of 255 and one of 45.
    size_t n = 1;
    while (i + n < bytes.size() && bytes[i + n] == bytes[i] && n < 255) ++n;
    if (bytes[i] == 0x90) {
      runs.push_back(0x90);
      runs.push_back(0);
    } else {
      runs.push_back(bytes[i]);
    }
    // The count includes the byte already written, so five times 41 becomes 41 90 05, and three
    // times 90 becomes 90 00 90 03. A pair is written as two single bytes.
    if (n >= 3) {
      runs.push_back(0x90);
      runs.push_back(uint8_t(n));
      i += n;
    } else {
      ++i;
    }
  }
  static const char kAlphabet[] = "!\"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr";
  std::string text;
  size_t column = 1;  // the opening colon stands in the first column
  auto put = [&](int value) {
    text += kAlphabet[value & 63];
    // The column starts at 1, so the first line gets 63 characters here and later ones 64.
    if (++column == 64) {
      text += '\r';
      column = 0;
    }
  };
  for (size_t i = 0; i < runs.size(); i += 3) {
    uint32_t group = uint32_t(runs[i]) << 16;
    if (i + 1 < runs.size()) group |= uint32_t(runs[i + 1]) << 8;
    if (i + 2 < runs.size()) group |= runs[i + 2];
    // Three bytes make four characters; one byte left over makes two and two make three, with zero
    // bits filling the gap. A lone FF gives the values 63 and 48.
    size_t count = runs.size() - i >= 3 ? 4 : runs.size() - i + 1;
    for (size_t c = 0; c < count; ++c) put(int(group >> (18 - 6 * c)));
  }
  return text;
}

std::vector<uint8_t> HcWrapBinHex(const std::string& name, const std::string& type, const std::vector<uint8_t>& data,
                                  const std::vector<uint8_t>& resources) {
  Writer w;
  w.U8(uint8_t(name.size()));
  w.Text(name);
  w.U8(0);  // version
  w.Type(type);
  w.Type("WILD");
  w.U16(0);  // Finder flags
  w.U32(uint32_t(data.size()));
  w.U32(uint32_t(resources.size()));
  // The sum is worked out before U16 appends it, so it covers the header alone. Data and resources
  // each get their own below, from the start kept in at, and an empty fork has the sum 0.
  w.U16(BinHexCrc(w.bytes, 0, w.size()));
  size_t at = w.size();
  w.Bytes(data);
  w.U16(BinHexCrc(w.bytes, at, data.size()));
  at = w.size();
  w.Bytes(resources);
  w.U16(BinHexCrc(w.bytes, at, resources.size()));
  std::string text = "(This file must be converted with BinHex 4.0)\r\r:" + HcBinHexText(w.bytes) + ":\r";
  return std::vector<uint8_t>(text.begin(), text.end());
}
