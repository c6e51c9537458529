// The widget control's record reader: the common control record, the kind
// (a compact length and UTF-8 bytes) and the saved state (a tagged value),
// then the property sets. The first input byte picks a file version; the
// rest is the record after its tag byte. No widget module is loaded, so the
// control keeps the kind and the state as it read them: what it reads it
// writes again, and that reads back to the same bytes.
#include <cstdint>
#include <cstring>

#include "extension/widget_control.h"
#include "foundation/foundation.h"
#include "fuzz_record_support.h"
#include "fuzz_support.h"
#include "objects/objects_startup.h"
#include "objects/stack_file.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;
const uint32_t kVersions[] = {8000, 8100};

ZnWidget* Read(const void* bytes, uint32_t length, uint32_t version, bool with_tag) {
  return FuzzReadRecord(new ZnWidget, kZnStackFileTagWidget, bytes, length, version, with_tag);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  static const bool started = (ZnObjectsInitialize(), true);
  (void)started;
  if (size < 2 || size > kMaximumInput) return 0;
  const uint32_t version = kVersions[data[0] & 1];
  ZnWidget* widget = Read(data + 1, static_cast<uint32_t>(size - 1), version, false);
  FuzzCheckNoPendingError("a read leaves nothing pending");
  if (widget != nullptr) {
    FuzzCheck(widget->GetWidget() == nullptr, "no module makes a widget");
    void* first = nullptr;
    uint32_t first_length = 0;
    FuzzCheck(FuzzWriteRecord(widget, version, true, &first, &first_length), "a record read can be written");
    ZnWidget* again = Read(first, first_length, version, true);
    FuzzCheck(again != nullptr, "a record written can be read");
    void* second = nullptr;
    uint32_t second_length = 0;
    FuzzCheck(FuzzWriteRecord(again, version, true, &second, &second_length), "a record read again can be written");
    // The rep is written in the order of its arrays' tables, which need
    // not be the order it was read in.
    FuzzCheck(first_length == second_length, "a record comes back as long");
    FuzzCheck(std::memcmp(first, second, first_length) == 0 ||
                  (FuzzValueText(widget->GetStoredRep()) == FuzzValueText(again->GetStoredRep()) &&
                   FuzzPropertySetsText(widget) == FuzzPropertySetsText(again)),
              "a record comes back the same");
    ZnMemoryDeallocate(first);
    ZnMemoryDeallocate(second);
    delete again;
  }
  delete widget;
  FuzzCheckNoPendingError("a write leaves nothing pending");
  return 0;
}
