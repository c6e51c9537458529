// Memory blocks for every value type. A request for zero bytes gets a small
// usable block so that callers never see a null block on success.
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

#include "foundation/error.h"
#include "foundation/value.h"

namespace {

// Wraps the C allocator for the value types: functions report success as a bool and hand the block
// back through an out parameter, which is written only on success. Array requests first pass an
// overflow check and then use the zeroing or reallocating functions. Every block comes from the
// malloc family, so the various release functions all come down to free.
constexpr size_t kZnEmptyBlockSize = 4;

size_t ZnBlockSize(size_t size) { return size == 0 ? kZnEmptyBlockSize : size; }

// count × size, or false when the product does not fit.
bool ZnArrayByteSize(size_t count, size_t element_size, size_t* r_size) {
  // Dividing instead of multiplying keeps the test itself from overflowing; the zero check guards
  // that division.
  if (element_size != 0 && count > SIZE_MAX / element_size) return false;
  *r_size = ZnBlockSize(count * element_size);
  return true;
}

}  // namespace

// The contents are uninitialised; ZnMemoryNew is the zeroed counterpart.
bool ZnMemoryAllocate(size_t size, void** r_block) {
  void* block = std::malloc(ZnBlockSize(size));
  if (block == nullptr) return ZnErrorThrowOutOfMemory();
  *r_block = block;
  return true;
}

bool ZnMemoryAllocateCopy(const void* source, size_t size, void** r_block) {
  void* block;
  if (!ZnMemoryAllocate(size, &block)) return false;
  // With size 0 the source may be null, and memcpy must not be given a null pointer even for no
  // bytes.
  if (size != 0) std::memcpy(block, source, size);
  *r_block = block;
  return true;
}

// On failure the old block is untouched and still belongs to the caller. Size 0 is raised to the
// small block size first, because realloc with zero may free the block and return null.
bool ZnMemoryReallocate(void* block, size_t size, void** r_block) {
  void* moved = std::realloc(block, ZnBlockSize(size));
  if (moved == nullptr) return ZnErrorThrowOutOfMemory();
  *r_block = moved;
  return true;
}

void ZnMemoryDeallocate(void* block) { std::free(block); }

bool ZnMemoryNew(size_t size, void** r_block) {
  void* block = std::calloc(1, ZnBlockSize(size));
  if (block == nullptr) return ZnErrorThrowOutOfMemory();
  *r_block = block;
  return true;
}

void ZnMemoryDelete(void* block) { std::free(block); }

// Blocks of 2 MiB and more are aligned to that size so that huge pages can back them; smaller ones
// take the ordinary zeroed path.
bool ZnMemoryNewTable(size_t size, void** r_block) {
  constexpr size_t kHugePage = size_t{1} << 21;
  if (size < kHugePage) return ZnMemoryNew(size, r_block);
  void* block = nullptr;
  // posix_memalign reports failure by its return value, and its memory is not cleared.
  if (posix_memalign(&block, kHugePage, size) != 0) return ZnErrorThrowOutOfMemory();
  // Only advice: where huge pages are not to be had the block still works.
  madvise(block, size, MADV_HUGEPAGE);
  // Clearing touches the pages, so it has to follow the advice for them to be faulted in as huge
  // pages.
  std::memset(block, 0, size);
  *r_block = block;
  return true;
}

bool ZnMemoryNewArray(size_t count, size_t element_size, void** r_block) {
  size_t size;
  if (!ZnArrayByteSize(count, element_size, &size)) return ZnErrorThrowOutOfMemory();
  return ZnMemoryNew(size, r_block);
}

bool ZnMemoryNewArrayWithCount(size_t count, size_t element_size, void** r_block, size_t* r_count) {
  if (!ZnMemoryNewArray(count, element_size, r_block)) return false;
  *r_count = count;
  return true;
}

// Growing clears just the added tail: from 4 to 10 elements of 8 bytes, 48 bytes from offset 32
// are zeroed. Block and count are stored last, so after a failure they still describe the old
// array. *x_count must be the true old count, or live elements are cleared or new ones left
// uninitialised.
bool ZnMemoryResizeArray(size_t new_count, size_t element_size, void** x_block, size_t* x_count) {
  size_t size;
  if (!ZnArrayByteSize(new_count, element_size, &size)) return ZnErrorThrowOutOfMemory();
  void* block;
  if (!ZnMemoryReallocate(*x_block, size, &block)) return false;
  if (new_count > *x_count)
    std::memset(static_cast<char*>(block) + *x_count * element_size, 0, (new_count - *x_count) * element_size);
  *x_block = block;
  *x_count = new_count;
  return true;
}

void ZnMemoryDeleteArray(void* block) { std::free(block); }

bool ZnMemoryNewArrayOfPointers(size_t count, void*** r_block) {
  void* block;
  if (!ZnMemoryNewArray(count, sizeof(void*), &block)) return false;
  *r_block = static_cast<void**>(block);
  return true;
}

bool ZnMemoryAllocateBlock(size_t size, void** r_block) { return ZnMemoryAllocate(size, r_block); }

bool ZnMemoryReallocateInto(void* block, size_t size, void** r_block) {
  return ZnMemoryReallocate(block, size, r_block);
}

void ZnMemoryDeallocateThunk(void* block) { ZnMemoryDeallocate(block); }

// memcmp promises only the sign of its result, so it is reduced to -1, 0 or 1. With length 0
// neither pointer is read.
int ZnMemoryCompare(const void* left, const void* right, size_t length) {
  int result = length == 0 ? 0 : std::memcmp(left, right, length);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool ZnMemoryIsEqual(const void* left, const void* right, size_t length) {
  return length == 0 || std::memcmp(left, right, length) == 0;
}
