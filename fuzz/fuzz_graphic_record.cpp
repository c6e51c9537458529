// The reader of the graphic record (tag 18): the first input byte picks a
// file version, the rest is the record after its tag byte, points, markers,
// dashes, label and the extension block with its gradients included. The
// reader stays inside the data, leaves no error pending and allocates
// nothing the data cannot hold; what it reads it writes again, and that
// reads back to the same bytes.
#include <cstdint>
#include <cstring>

#include "engine/stream_handle.h"
#include "foundation/foundation.h"
#include "fuzz_record_support.h"
#include "fuzz_support.h"
#include "objects/byte_layer.h"
#include "objects/graphic.h"
#include "objects/objects_startup.h"
#include "objects/stack_file.h"

namespace {

constexpr size_t kMaximumInput = 1 << 18;
const uint32_t kVersions[] = {2400, 2700, 7000, 8100};

ZnGraphic* Read(const void* bytes, uint32_t length, uint32_t version, bool with_tag) {
  return FuzzReadRecord(new ZnGraphic, kZnStackFileTagGraphic, bytes, length, version, with_tag);
}

bool Write(ZnGraphic* graphic, uint32_t version, void** r_bytes, uint32_t* r_length) {
  return FuzzWriteRecord(graphic, version, true, r_bytes, r_length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  static const bool started = (ZnObjectsInitialize(), true);
  (void)started;
  if (size < 2 || size > kMaximumInput) return 0;
  const uint32_t version = kVersions[data[0] & 3];
  ZnGraphic* graphic = Read(data + 1, static_cast<uint32_t>(size - 1), version, false);
  FuzzCheckNoPendingError("a read leaves nothing pending");
  if (graphic != nullptr) {
    FuzzKeepInkOfVersion(graphic, version);
    FuzzKeepEmptyArraysOfVersion(graphic, version);
    void* first = nullptr;
    uint32_t first_length = 0;
    FuzzCheck(Write(graphic, version, &first, &first_length), "a record read can be written");
    ZnGraphic* again = Read(first, first_length, version, true);
    FuzzCheck(again != nullptr, "a record written can be read");
    void* second = nullptr;
    uint32_t second_length = 0;
    FuzzCheck(Write(again, version, &second, &second_length), "a record read again can be written");
    FuzzCheck(first_length == second_length, "a record comes back as long");
    FuzzCheck(FuzzSameRecords(graphic, first, first_length, again, second, second_length, version),
              "a record comes back the same");
    ZnMemoryDeallocate(first);
    ZnMemoryDeallocate(second);
    delete again;
  }
  delete graphic;
  FuzzCheckNoPendingError("a write leaves nothing pending");
  return 0;
}
