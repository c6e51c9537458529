// The reader of a stack's record in stack files: a stack with its children
// (cards through their class) and its substacks. The first input byte picks
// a file version; the rest starts with the tag byte of the stack. The reader
// must stay inside the data, allocate no more than the data can justify and
// leave no error pending; what it reads it must write again, and what it
// writes it must read back.
#include <cstdint>

#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "objects/byte_layer.h"
#include "objects/io_handle_standin.h"
#include "objects/object_streams.h"
#include "objects/objects_startup.h"
#include "objects/stack.h"
#include "objects/stack_file.h"

// The sanitizers' allocation hook, when the build has one.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*)) __attribute__((weak));

namespace {

constexpr size_t kMaximumInput = 1 << 16;
const uint32_t kVersions[] = {1000, 2200, 2400, 2700, 5500, 7000, 8000, 8100};

size_t g_largest_allocation = 0;

void NoteAllocation(const volatile void*, size_t size) {
  if (size > g_largest_allocation) g_largest_allocation = size;
}
void NoteFree(const volatile void*) {}

// A stack read from the handle: its tag, its record and its substacks.
ZnStack* ReadStack(ZnIOHandle* handle, uint32_t version) {
  auto* stack = new ZnStack;
  uint8_t tag = 0;
  int32_t status = ZnIOReadUInt8(&tag, handle);
  if (status == kZnIOStatusOk) status = stack->LoadFromTag(handle, version, tag);
  if (status == kZnIOStatusOk) status = stack->LoadSubstacks(handle, version);
  if (status == kZnIOStatusOk) return stack;
  delete stack;
  return nullptr;
}

// The stack written at the version, and the end byte that closes a file.
bool WriteStack(ZnStack* stack, uint32_t version, void** r_bytes, uint32_t* r_length) {
  ZnIOHandle* out = nullptr;
  FuzzCheck(ZnSHandleCreateForMemory(&out), "a memory handle");
  Znsaveoffset = {0, 0};
  bool written = stack->Save(out, false, false, version) == kZnIOStatusOk &&
                 ZnIOWriteUInt8(kZnStackFileTagEnd, out) == kZnIOStatusOk;
  FuzzCheck(ZnSHandleTakeBufferAndClose(out, r_bytes, r_length) == kZnIOStatusOk, "the bytes written");
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  static const bool started = (ZnObjectsInitialize(), true);
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                             __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree) != 0;
  (void)started;
  if (size < 2 || size > kMaximumInput) return 0;
  const uint32_t version = kVersions[data[0] % (sizeof(kVersions) / sizeof(kVersions[0]))];
  const auto count = static_cast<uint32_t>(size - 1);
  ZnIOHandle* handle = nullptr;
  FuzzCheck(ZnSHandleCreateForData(data + 1, count, &handle), "a read handle");
  g_largest_allocation = 0;
  ZnStack* stack = ReadStack(handle, version);
  FuzzCheck(ZnSHandleTell(handle) <= count, "the reader stays inside the data");
  // Blocks in proportion to the input (text widened to UTF-16, the tables
  // of keys and fonts read, the children's lists): never a length the data
  // only claims.
  if (hooked) {
    FuzzCheck(g_largest_allocation <= kZnObjectStreamBufferSize + 16 * size_t{count} + 65536,
              "allocations stay in proportion to the data");
  }
  ZnSHandleClose(handle);
  FuzzCheckNoPendingError("a read leaves nothing pending");

  // Files before 2400 are read but never written: saves start at 2400.
  // What is read is written, what is written is read back, and from then on
  // the writing stays the same. (The first writing may differ from the
  // second: the form of nested arrays writes an empty array as an empty
  // text. And the arrays of custom properties may come back in another
  // order, so writings are compared by their length.)
  if (stack != nullptr && version >= kZnStackFileVersionLeast) {
    ZnStack* current = stack;
    stack = nullptr;
    uint32_t lengths[2] = {0, 0};
    for (uint32_t generation = 0; generation < 3; ++generation) {
      void* bytes = nullptr;
      uint32_t length = 0;
      FuzzCheck(WriteStack(current, version, &bytes, &length), "a stack read can be written");
      if (generation > 0) lengths[generation - 1] = length;
      ZnIOHandle* reread = nullptr;
      FuzzCheck(ZnSHandleCreateForData(bytes, length, &reread), "a read handle");
      ZnStack* again = ReadStack(reread, version);
      FuzzCheck(again != nullptr && ZnStackFileReadEnd(reread) == kZnIOStatusOk, "a stack written can be read");
      ZnSHandleClose(reread);
      ZnMemoryDeallocate(bytes);
      delete current;
      current = again;
    }
    FuzzCheck(lengths[0] == lengths[1], "a stack comes back the same");
    delete current;
  }
  delete stack;
  FuzzCheckNoPendingError("a write leaves nothing pending");
  return 0;
}
