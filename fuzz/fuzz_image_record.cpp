// The image record reader (tag 14): the first input byte picks a file
// version, the rest is the record after its tag byte. The reader stays
// inside the data, checks every size against the bytes left before it
// allocates, leaves no error pending, and what it reads it writes again in
// a form that reads back; from 2400 on that form reads back to the same
// bytes (the common object record of 1400 files keeps fewer of the
// object's fields, so there only the reading back is checked).
#include <cstdint>
#include <cstring>

#include "engine/stream_handle.h"
#include "foundation/foundation.h"
#include "fuzz_record_support.h"
#include "fuzz_support.h"
#include "images/image_rep.h"
#include "images/images_startup.h"
#include "objects/byte_layer.h"
#include "objects/image.h"
#include "objects/objects_startup.h"
#include "objects/stack_file.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;
const uint32_t kVersions[] = {1400, 2400, 5500, 7000, 8100, 2700, 6000, 9000};

ZnImage* Read(const void* bytes, uint32_t length, uint32_t version, bool with_tag) {
  return FuzzReadRecord(new ZnImage, kZnStackFileTagImage, bytes, length, version, with_tag);
}

bool Write(ZnImage* image, uint32_t version, void** r_bytes, uint32_t* r_length) {
  return FuzzWriteRecord(image, version, true, r_bytes, r_length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  static const bool started = (ZnObjectsInitialize(), ZnImagesInitialize(), true);
  (void)started;
  if (size < 2 || size > kMaximumInput) return 0;
  const uint32_t version = kVersions[data[0] & 7];
  ZnImage* image = Read(data + 1, static_cast<uint32_t>(size - 1), version, false);
  FuzzCheckNoPendingError("a read leaves nothing pending");
  if (image != nullptr) {
    FuzzKeepInkOfVersion(image, version);
    FuzzKeepEmptyArraysOfVersion(image, version);
    void* first = nullptr;
    uint32_t first_length = 0;
    FuzzCheck(Write(image, version, &first, &first_length), "a record read can be written");
    ZnImage* again = Read(first, first_length, version, true);
    FuzzCheck(again != nullptr, "a record written can be read");
    void* second = nullptr;
    uint32_t second_length = 0;
    FuzzCheck(Write(again, version, &second, &second_length), "a record read again can be written");
    if (version >= 2400) {
      FuzzCheck(first_length == second_length, "a record comes back as long");
      FuzzCheck(FuzzSameRecords(image, first, first_length, again, second, second_length, version),
                "a record comes back the same");
    }
    ZnMemoryDeallocate(first);
    ZnMemoryDeallocate(second);
    delete again;
  }
  delete image;
  ZnImageRepCacheFlushAll();
  FuzzCheckNoPendingError("a write leaves nothing pending");
  return 0;
}
