// The reader of a button's record in stack files: the common record with
// its extension block (the hover icon and the icon gravity), the button's
// fields and its hilite records. The first input byte picks a file version;
// the rest is the record after its tag byte. The reader stays inside the
// data and leaves no error pending; what it reads it writes again, and what
// it writes it reads back to the same bytes.
#include <cstdint>
#include <cstring>

#include "engine/stream_handle.h"
#include "foundation/foundation.h"
#include "fuzz_record_support.h"
#include "fuzz_support.h"
#include "objects/button.h"
#include "objects/byte_layer.h"
#include "objects/objects_startup.h"
#include "objects/stack_file.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;
const uint32_t kVersions[] = {2000, 2300, 2400, 2700, 5500, 7000, 8000, 8100};

ZnButton* Read(const void* bytes, uint32_t length, uint32_t version, bool with_tag) {
  return FuzzReadRecord(new ZnButton, kZnStackFileTagButton, bytes, length, version, with_tag);
}

bool Write(ZnButton* button, uint32_t version, void** r_bytes, uint32_t* r_length) {
  return FuzzWriteRecord(button, version, true, r_bytes, r_length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  static const bool started = (ZnObjectsInitialize(), true);
  (void)started;
  if (size < 2 || size > kMaximumInput) return 0;
  const uint32_t version = kVersions[data[0] % (sizeof kVersions / sizeof kVersions[0])];
  ZnButton* button = Read(data + 1, static_cast<uint32_t>(size - 1), version, false);
  FuzzCheckNoPendingError("a read leaves nothing pending");
  if (button != nullptr && version >= kZnStackFileVersionLeast) {
    FuzzKeepInkOfVersion(button, version);
    FuzzKeepEmptyArraysOfVersion(button, version);
    void* first = nullptr;
    uint32_t first_length = 0;
    FuzzCheck(Write(button, version, &first, &first_length), "a button read can be written");
    ZnButton* again = Read(first, first_length, version, true);
    FuzzCheck(again != nullptr, "a button written can be read");
    void* second = nullptr;
    uint32_t second_length = 0;
    FuzzCheck(Write(again, version, &second, &second_length), "a button read again can be written");
    FuzzCheck(FuzzSameRecords(button, first, first_length, again, second, second_length, version),
              "a button comes back the same");
    ZnMemoryDeallocate(first);
    ZnMemoryDeallocate(second);
    delete again;
  }
  delete button;
  FuzzCheckNoPendingError("a write leaves nothing pending");
  return 0;
}
