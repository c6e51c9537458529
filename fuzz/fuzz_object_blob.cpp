// The reader of object blobs (the clipboard's objects): blocks of records
// at versions 2700 to 8100, each checked against the bytes that remain. It
// leaves no error pending, and what it reads it writes again as a blob that
// reads back to as many objects.
#include <cstdint>
#include <vector>

#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "objects/object.h"
#include "objects/object_blobs.h"
#include "objects/objects_startup.h"
#include "objects/stack.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  static const bool started = (ZnObjectsInitialize(), true);
  (void)started;
  if (size > kMaximumInput) return 0;
  // The objects are read for a stack of their own, whose current card
  // takes the per-card data.
  auto* target = new ZnStack;
  std::vector<ZnObject*> objects = ZnObjectsFromData(data, static_cast<uint32_t>(size), target);
  FuzzCheckNoPendingError("a read leaves nothing pending");
  if (!objects.empty()) {
    ZnObjectsWriter writer(false);
    for (ZnObject* object : objects) writer.Write(object, 0);
    ZnDataRef blob = nullptr;
    if (!writer.HasFailed() && writer.TakeData(&blob)) {
      std::vector<ZnObject*> again =
          ZnObjectsFromData(ZnDataGetBytePtr(blob), ZnDataGetLength(blob), target);
      FuzzCheck(again.size() == objects.size(), "a blob written reads back to as many objects");
      for (ZnObject* object : again) ZnObjectsDeleteUnpasted(object);
      ZnValueRelease(blob);
    }
  }
  for (ZnObject* object : objects) ZnObjectsDeleteUnpasted(object);
  delete target;
  FuzzCheckNoPendingError("a write leaves nothing pending");
  return 0;
}
