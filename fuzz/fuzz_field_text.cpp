// The readers of field text in stack files: the logical font table, then
// the records of one field's card texts (tag 11 with its paragraph and run
// records, or a legacy string) and of a styled-text object (tag 25). The
// first input byte picks a file version; the rest is the records. What is
// read keeps the invariants of paragraphs, the readers stay inside the data
// and leave no error pending, and what they read is written and read back
// to the same bytes.
#include <cstdint>

#include "engine/stream_handle.h"
#include "foundation/foundation.h"
#include "fuzz_text_support.h"
#include "objects/byte_layer.h"
#include "objects/field.h"
#include "objects/logical_font_table.h"
#include "objects/objects_startup.h"
#include "objects/per_card_data.h"
#include "objects/stack_file.h"
#include "objects/styled_text.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;
const uint32_t kVersions[] = {1300, 2000, 2400, 5000, 5500, 6000, 7000, 8100};
constexpr uint8_t kTagPerCard = 11;

// The records read from the handle into the field's list and the styled
// text; false when a read fails.
bool ReadRecords(ZnIOHandle* handle, uint32_t version, ZnField* field, ZnPerCardData*& list, ZnStyledText& styled) {
  for (;;) {
    uint8_t tag = 0;
    if (ZnIOReadUInt8(&tag, handle) != kZnIOStatusOk) return true;
    if (tag == kTagPerCard) {
      auto* record = new ZnPerCardData;
      if (record->Load(handle, field, field, version) != kZnIOStatusOk) {
        delete record;
        return false;
      }
      record->AppendTo(list);
    } else if (tag == kZnStackFileTagStyledText) {
      return styled.Load(handle, version) == kZnIOStatusOk;
    } else {
      return true;
    }
  }
}

void CheckRecords(ZnPerCardData* list, ZnStyledText& styled) {
  ZnPerCardData* record = list;
  if (record != nullptr) {
    do {
      FuzzCheckRing(record->GetParagraphs());
      record = record->NextRecord();
    } while (record != list);
  }
  FuzzCheckRing(styled.GetParagraphs());
}

// The font table, every record and the styled text, as a save writes them.
bool WriteRecords(ZnPerCardData* list, ZnStyledText& styled, ZnField* field, uint32_t version, void** r_bytes,
                  uint32_t* r_length) {
  ZnIOHandle* out = nullptr;
  FuzzCheck(ZnSHandleCreateForMemory(&out), "a memory handle");
  bool written = ZnLogicalFontTableSave(out, version) == kZnIOStatusOk;
  ZnPerCardData* record = list;
  if (record != nullptr) {
    do {
      written = written && record->Save(out, kTagPerCard, 0, field, version) == kZnIOStatusOk;
      record = record->NextRecord();
    } while (record != list);
  }
  written = written && styled.Save(out, false, false, version) == kZnIOStatusOk;
  // A byte of another object ends the styled text's paragraphs, as in a file.
  written = written && ZnIOWriteUInt8(kZnStackFileTagEnd, out) == kZnIOStatusOk;
  FuzzCheck(ZnSHandleTakeBufferAndClose(out, r_bytes, r_length) == kZnIOStatusOk, "the bytes written");
  return written;
}

// The table the writers look their keys up in, built from what was read.
class TableVisitor {
 public:
  static void Build(ZnPerCardData* list, ZnStyledText& styled, ZnField* field) {
    ZnLogicalFontTableClear();
    ZnFontAttrs defaults = ZnLogicalFontDefaultsOf(field);
    auto add = [&](ZnParagraph* ring) {
      ZnParagraph* paragraph = ring;
      if (paragraph == nullptr) return;
      do {
        ZnBlock* block = paragraph->GetBlocks();
        if (block != nullptr) {
          do {
            const ZnLogicalFontKey key = ZnLogicalFontKeyOfBlock(block, defaults);
            ZnLogicalFontTableLookup(key.name, key.style, key.size, key.unicode, true);
            block = block->NextBlock();
          } while (block != paragraph->GetBlocks());
        }
        paragraph = paragraph->NextParagraph();
      } while (paragraph != ring);
    };
    ZnPerCardData* record = list;
    if (record != nullptr) {
      do {
        add(record->GetParagraphs());
        record = record->NextRecord();
      } while (record != list);
    }
    add(styled.GetParagraphs());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  static const bool started = (ZnObjectsInitialize(), true);
  (void)started;
  if (size < 2 || size > kMaximumInput) return 0;
  const uint32_t version = kVersions[data[0] % (sizeof(kVersions) / sizeof(kVersions[0]))];
  const auto count = static_cast<uint32_t>(size - 1);
  ZnIOHandle* handle = nullptr;
  FuzzCheck(ZnSHandleCreateForData(data + 1, count, &handle), "a read handle");
  ZnField field;
  ZnPerCardData* list = nullptr;
  ZnStyledText styled;
  bool read = ZnLogicalFontTableLoad(handle, version) == kZnIOStatusOk;
  read = read && ReadRecords(handle, version, &field, list, styled);
  FuzzCheck(ZnSHandleTell(handle) <= count, "the readers stay inside the data");
  ZnSHandleClose(handle);
  FuzzDropPendingError();
  CheckRecords(list, styled);
  FuzzCheckNoPendingError("a read leaves nothing pending");

  if (read && version >= kZnStackFileVersionLeast) {
    // Written, read back, written again: the same bytes.
    TableVisitor::Build(list, styled, &field);
    void* first = nullptr;
    uint32_t first_length = 0;
    const bool written = WriteRecords(list, styled, &field, version, &first, &first_length);
    if (written) {
      ZnIOHandle* reread = nullptr;
      FuzzCheck(ZnSHandleCreateForData(first, first_length, &reread), "a read handle");
      ZnPerCardData* again = nullptr;
      ZnStyledText styled_again;
      FuzzCheck(ZnLogicalFontTableLoad(reread, version) == kZnIOStatusOk &&
                    ReadRecords(reread, version, &field, again, styled_again),
                "what is written is read");
      ZnSHandleClose(reread);
      CheckRecords(again, styled_again);
      TableVisitor::Build(again, styled_again, &field);
      void* second = nullptr;
      uint32_t second_length = 0;
      FuzzCheck(WriteRecords(again, styled_again, &field, version, &second, &second_length), "it is written again");
      FuzzCheck(second_length == first_length && ZnMemoryCompare(first, second, first_length) == 0,
                "what is read back is written the same");
      ZnMemoryDeallocate(second);
      ZnPerCardDataDeleteRing(again);
    } else {
      FuzzDropPendingError();
    }
    ZnMemoryDeallocate(first);
  }
  ZnPerCardDataDeleteRing(list);
  ZnLogicalFontTableClear();
  FuzzCheckNoPendingError("a write leaves nothing pending");
  return 0;
}
