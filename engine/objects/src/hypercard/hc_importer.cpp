/*
 * Parses a stack file into a ZnHCStack: opens the container, walks the data fork block by block,
 * reads the resource fork, then collects the cards in page order. Blocks are parsed in file order
 * into the one shared stack_, and the version from the STAK block decides how LIST, card,
 * background and bitmap blocks are read, so it has to come ahead of them. A failed parse gives 2,
 * and ZnHCReadStackFile then leaves the caller's stack untouched.
 */
#include "hypercard/hc_importer.h"

#include <utility>

#include "hypercard/hc_records.h"
#include "hypercard/hc_resources.h"
#include "hypercard/hc_status.h"
#include "hypercard/hc_text.h"

namespace {

constexpr size_t kBlockHeader = 8;
constexpr uint32_t kShortBlockType = 0xFFFF5354;  // a block 512 bytes long, whatever its size word says
constexpr size_t kShortBlockSize = 512;

uint32_t TypeWord(const char* type) {
  return uint32_t(uint8_t(type[0])) << 24 | uint32_t(uint8_t(type[1])) << 16 | uint32_t(uint8_t(type[2])) << 8 |
         uint8_t(type[3]);
}

void RaiseHighestId(ZnHCStack& stack, uint32_t id) {
  if (id > stack.highest_id) stack.highest_id = id;
}

// A table cut short keeps the entries read before the cut and does not fail the import. Entries
// are 24 bytes apart from 26 on, so the third starts at 74.
void ParseStyleTable(ZnHCBytes block, ZnHCStack& stack) {
  uint16_t count;
  if (!block.U16(18, count)) return;
  for (size_t i = 0; i < count; ++i) {
    size_t at = 26 + i * 24;
    ZnHCStyleEntry entry;
    uint16_t style;
    if (!block.U16(at, entry.number) || !block.U16(at + 10, entry.font_id) || !block.U16(at + 12, style) ||
        !block.U16(at + 14, entry.text_size))
      return;
    entry.text_style = ZnHCConvertTextStyle(style);
    stack.styles.push_back(entry);
  }
}

void ParseFontTable(ZnHCBytes block, ZnHCStack& stack) {
  uint16_t count;
  if (!block.U16(18, count)) return;
  size_t at = 24;
  for (size_t i = 0; i < count; ++i) {
    ZnHCFontEntry entry;
    std::string name;
    size_t end;
    if (!block.U16(at, entry.id) || !block.CString(at + 2, name, &end)) return;
    entry.name = ZnHCConvertText(name);
    stack.fonts.push_back(std::move(entry));
    // end is just past the name's zero. An entry at 24 with a six letter name has its zero at 32
    // and end at 33; its 9 bytes round up to 10, so the next entry starts at 34.
    at = (end - at + 1) / 2 * 2 + at;  // each entry padded to an even length
  }
}

bool ParseStackBlock(ZnHCBytes block, ZnHCStack& stack) {
  uint8_t version;
  uint16_t height, width;
  if (!block.U8(108, version) || !block.U16(440, height) || !block.U16(442, width)) return false;
  if (version > 2) return false;
  stack.version = version == 0 ? 1 : version;
  // Version 1 stacks are 512 by 342 whatever the size words say, and so is a version 2 stack with
  // either word zero.
  if (stack.version == 1 || height == 0 || width == 0) {
    stack.card_width = 512;
    stack.card_height = 342;
  } else {
    stack.card_width = width;
    stack.card_height = height;
  }
  std::string script;
  if (block.size > 1536) {
    // A script that runs to the end of the block ends there.
    if (!block.CString(1536, script))
      script.assign(reinterpret_cast<const char*>(block.data + 1536), block.size - 1536);
  }
  stack.script = ZnHCConvertScript(script);
  return true;
}

}  // namespace

ZnHCImporter::ZnHCImporter(std::string name) { stack_.name = std::move(name); }

uint32_t ZnHCImporter::Parse(const uint8_t* bytes, size_t length) {
  ZnHCContainer container;
  if (bytes == nullptr || !ZnHCOpenContainer(bytes, length, container)) return 2;
  // A name stored in the container wins over the one given to the constructor.
  if (container.has_name) stack_.name = container.name;
  if (!ParseBlocks(container.data_fork, container.form)) return 2;
  if (container.resource_fork.size != 0 && !ZnHCParseResourceFork(container.resource_fork, stack_)) return 2;
  // Runs after the blocks are parsed, since reading a page needs the entry size from LIST, which
  // may come later in the file than the page.
  CollectCardOrder();
  return 0;
}

bool ZnHCImporter::ParseBlocks(ZnHCBytes fork, ZnHCContainerForm form) {
  size_t at = 0;
  while (at < fork.size) {
    uint32_t size, type;
    if (!fork.U32(at, size) || !fork.U32(at + 4, type)) return false;
    if (form != ZnHCContainerForm::kBinHex && type == kShortBlockType) size = kShortBlockSize;
    // A size under 8 would not cover the block's own header, and a size of 0 would keep the loop
    // at the same place for good.
    if (size < kBlockHeader || !fork.Has(at, size)) return false;
    if (!ParseBlock(fork.Slice(at, size), form)) return false;
    at += size;
    // A MacBinary data fork view runs to the end of the file, so without this stop the padding and
    // resource fork would be read as blocks.
    if (type == TypeWord("TAIL")) break;
  }
  return true;
}

bool ZnHCImporter::ParseBlock(ZnHCBytes block, ZnHCContainerForm form) {
  uint32_t type = 0;
  block.U32(4, type);
  if (type == TypeWord("STAK")) return ParseStackBlock(block, stack_);
  if (type == TypeWord("STBL")) {
    ParseStyleTable(block, stack_);
  } else if (type == TypeWord("FTBL")) {
    ParseFontTable(block, stack_);
  } else if (type == TypeWord("LIST")) {
    stack_.has_list = true;
    block.U16(stack_.version >= 2 ? 28 : 24, stack_.page_entry_size);
  } else if (type == TypeWord("PAGE")) {
    // Copied because the block is a view into bytes that stack_ does not own.
    stack_.pages.emplace_back(block.data, block.data + block.size);
  } else if (type == TypeWord("CARD") || type == TypeWord("BKGD")) {
    bool is_card = type == TypeWord("CARD");
    ZnHCCardRecord record;
    if (!ZnHCParseCardRecord(block, stack_.version, is_card, record)) return false;
    RaiseHighestId(stack_, record.id);
    (is_card ? stack_.cards : stack_.backgrounds).push_back(std::move(record));
  } else if (type == TypeWord("BMAP")) {
    // A bitmap that is skipped still holds on to its id.
    uint32_t id = 0;
    if (block.U32(8, id)) RaiseHighestId(stack_, id);
    ZnHCBitmapRecord bitmap;
    if (ZnHCParseBitmap(block, stack_.version, patterns_, bitmap_bytes_left_, bitmap))
      stack_.bitmaps.push_back(std::move(bitmap));
  } else if (type == TypeWord("MAST") || type == TypeWord("FREE") || type == TypeWord("PRNT") ||
             type == TypeWord("PRST") || type == TypeWord("PRFT") || type == TypeWord("TAIL")) {
    // Nothing in these is imported.
  } else {
    ZnHCImportReport("Error: unknown section type -> %x", type);
    // The other two forms step over an unknown block by its size; in BinHex it fails the import.
    if (form == ZnHCContainerForm::kBinHex) return false;
  }
  return true;
}

void ZnHCImporter::CollectCardOrder() {
  // Without a page entry size the pages cannot be read: no card order.
  if (!stack_.has_list || stack_.page_entry_size == 0) return;
  size_t step = stack_.page_entry_size;
  for (const std::vector<uint8_t>& page : stack_.pages) {
    ZnHCBytes bytes{page.data(), page.size()};
    for (size_t at = 24; bytes.Has(at, 5); at += step) {
      ZnHCCardOrderEntry entry;
      uint8_t flags = 0;
      bytes.U32(at, entry.card_id);
      bytes.U8(at + 4, flags);
      // A card id of 0 ends this page only; the next page is still read from its own offset 24.
      if (entry.card_id == 0) break;
      entry.marked = (flags & 0x10) != 0;
      stack_.card_order.push_back(entry);
    }
  }
}

uint32_t ZnHCReadStackFile(const std::string& name, const uint8_t* bytes, size_t length, ZnHCStack& r_stack) {
  ZnHCImportStatusReset();
  ZnHCImportReport("Loading stack %s...", name.c_str());
  ZnHCImporter importer(name);
  uint32_t result = importer.Parse(bytes, length);
  if (result == 0) r_stack = std::move(importer.stack());
  return result;
}
