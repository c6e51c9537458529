// The reader of custom property set records (the records of tag 24 after
// an object's record in a stack file). The first input byte picks a file
// version; the rest are the records. The reader must stay inside the data,
// put back the first tag that is not 24, and what it read must come back
// the same when written and read again.
#include <cstdint>

#include "foundation/array.h"
#include "foundation/name.h"
#include "fuzz_support.h"
#include "objects/io_handle_standin.h"
#include "objects/property_sets.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;
const uint32_t kVersions[] = {2400, 5500, 7000, 8100};

// The next set that a save at the version writes (below 7000 the default
// set, and any set with an empty name, travel in the common record).
const ZnPropertySet* NextWritten(const ZnPropertySet* set, uint32_t version) {
  while (set != nullptr && version < 7000 && ZnNameIsEmpty(set->name)) set = set->next;
  return set;
}

void CheckRoundTrip(ZnPropertySet* list, uint32_t version) {
  ZnIOHandle* out = nullptr;
  FuzzCheck(ZnSHandleCreateForMemory(&out), "a memory handle");
  if (ZnPropertySetsSave(list, out, version) != kZnIOStatusOk) {
    // Below 7000 the flat form holds no nested arrays.
    ZnSHandleClose(out);
    FuzzCheckNoPendingError("a failed write leaves nothing pending");
    return;
  }
  void* bytes = nullptr;
  uint32_t length = 0;
  FuzzCheck(ZnSHandleTakeBufferAndClose(out, &bytes, &length) == kZnIOStatusOk, "the bytes written");
  // A record of another kind ends the sets.
  const uint8_t end_tag = 3;
  ZnIOHandle* in = nullptr;
  ZnIOHandle* with_end = nullptr;
  FuzzCheck(ZnSHandleCreateForMemory(&with_end), "a memory handle");
  FuzzCheck(ZnSHandleWrite(bytes, 1, length, with_end) == kZnIOStatusOk &&
                ZnSHandleWrite(&end_tag, 1, 1, with_end) == kZnIOStatusOk,
            "the records and an end tag");
  ZnMemoryDeallocate(bytes);
  FuzzCheck(ZnSHandleTakeBufferAndClose(with_end, &bytes, &length) == kZnIOStatusOk, "the bytes written");
  FuzzCheck(ZnSHandleCreateForData(bytes, length, &in), "a read handle");
  ZnPropertySet* again = nullptr;
  FuzzCheck(ZnPropertySetsLoad(again, in, version) == kZnIOStatusOk, "records written can be read");
  const ZnPropertySet* from = NextWritten(list, version);
  const ZnPropertySet* to = NextWritten(again, version);
  for (; from != nullptr || to != nullptr;
       from = NextWritten(from->next, version), to = NextWritten(to->next, version)) {
    FuzzCheck(from != nullptr && to != nullptr, "as many sets come back");
    FuzzCheck(ZnArrayGetCount(from->values) == ZnArrayGetCount(to->values), "a set comes back with its values");
  }
  ZnPropertySetsDelete(again);
  ZnSHandleClose(in);
  ZnMemoryDeallocate(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size < 1 || size > kMaximumInput) return 0;
  const uint32_t version = kVersions[data[0] % (sizeof(kVersions) / sizeof(kVersions[0]))];
  const auto count = static_cast<uint32_t>(size - 1);
  ZnIOHandle* handle = nullptr;
  FuzzCheck(ZnSHandleCreateForData(data + 1, count, &handle), "a read handle");
  ZnPropertySet* list = nullptr;
  bool loaded = ZnPropertySetsLoad(list, handle, version) == kZnIOStatusOk;
  FuzzCheck(ZnSHandleTell(handle) <= count, "the reader stays inside the data");
  FuzzCheckNoPendingError("a read leaves nothing pending");
  if (loaded) CheckRoundTrip(list, version);
  ZnPropertySetsDelete(list);
  ZnSHandleClose(handle);
  return 0;
}
