// Global memory blocks, registered clipboard formats and storage media.
#include "winapi/data_transfer.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

// Provides heap-backed global memory handles, a process-wide table of clipboard format names, and
// the release of storage media that may hold such a handle. A handle points to a small record with
// the requested size and a separate allocation that never moves, so locking just returns its
// address and unlocking has nothing to undo. ReleaseStgMedium frees memory through GlobalFree when
// the medium names no other owner.
struct ZnGlobalBlock {
  size_t size;
  void* bytes;
};

// Interface identifiers of our own: nothing outside the process names them.
const IID IID_IUnknown = {0x4B530000, 0x0001, 0x0000, {0x4B, 0x45, 0x53, 0x54, 0x52, 0x4F, 0x56, 0x41}};
const IID IID_IDataObject = {0x4B530000, 0x0002, 0x0000, {0x4B, 0x45, 0x53, 0x54, 0x52, 0x4F, 0x56, 0x41}};
const IID IID_IEnumFORMATETC = {0x4B530000, 0x0003, 0x0000, {0x4B, 0x45, 0x53, 0x54, 0x52, 0x4F, 0x56, 0x41}};
const IID IID_IStream = {0x4B530000, 0x0004, 0x0000, {0x4B, 0x45, 0x53, 0x54, 0x52, 0x4F, 0x56, 0x41}};

HGLOBAL GlobalAlloc(uint32_t flags, size_t size) {
  auto* block = new (std::nothrow) ZnGlobalBlock{size, nullptr};
  if (block == nullptr) return nullptr;
  // A block of no bytes still has an address to lock.
  block->bytes =
      (flags & GMEM_ZEROINIT) != 0 ? std::calloc(size != 0 ? size : 1, 1) : std::malloc(size != 0 ? size : 1);
  if (block->bytes == nullptr) {
    delete block;
    return nullptr;
  }
  return block;
}

void* GlobalLock(HGLOBAL block) { return block != nullptr ? block->bytes : nullptr; }
bool GlobalUnlock(HGLOBAL block) { return block != nullptr; }
// The size asked for: a block of 0 bytes reports 0 although one byte was allocated.
size_t GlobalSize(HGLOBAL block) { return block != nullptr ? block->size : 0; }

HGLOBAL GlobalFree(HGLOBAL block) {
  if (block != nullptr) {
    std::free(block->bytes);
    delete block;
  }
  return nullptr;
}

namespace {

constexpr uint32_t kFirstRegisteredFormat = 0xC000;
constexpr uint32_t kLastRegisteredFormat = 0xFFFF;

std::mutex g_formats_lock;
// Guarded by g_formats_lock. A name's index gives its format number, so entries must not be
// removed or reordered.
std::vector<std::u16string>* g_formats = nullptr;

// Folds ASCII letters only; accented letters that differ in case remain different names.
char16_t Folded(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool CaselessEqual(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Folded(a[i]) != Folded(b[i])) return false;
  return true;
}

}  // namespace

// A name already known, in any ASCII case, gets its old number: if "PNG" came first as 0xC000,
// "png" is 0xC000 too and the next new name is 0xC001. Zero means failure.
uint32_t RegisterClipboardFormatW(const char16_t* name) {
  if (name == nullptr || name[0] == 0) return 0;
  const std::u16string wanted(name);
  std::lock_guard<std::mutex> hold(g_formats_lock);
  try {
    if (g_formats == nullptr) g_formats = new std::vector<std::u16string>();
    for (size_t i = 0; i < g_formats->size(); ++i)
      if (CaselessEqual((*g_formats)[i], wanted)) return kFirstRegisteredFormat + static_cast<uint32_t>(i);
    // The range holds 0x4000 names; the last one gets 0xFFFF.
    if (g_formats->size() > kLastRegisteredFormat - kFirstRegisteredFormat) return 0;
    g_formats->push_back(wanted);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return kFirstRegisteredFormat + static_cast<uint32_t>(g_formats->size() - 1);
}

int32_t GetClipboardFormatNameW(uint32_t format, char16_t* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return 0;
  std::lock_guard<std::mutex> hold(g_formats_lock);
  // The lower bound is tested first because the unsigned subtraction would wrap below it.
  if (g_formats == nullptr || format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= g_formats->size())
    return 0;
  const std::u16string& name = (*g_formats)[format - kFirstRegisteredFormat];
  // One place is kept for the terminator: "Bitmap" into a buffer of 4 gives "Bit" and returns 3.
  const size_t count = name.size() < static_cast<size_t>(size - 1) ? name.size() : static_cast<size_t>(size - 1);
  std::memcpy(buffer, name.data(), count * sizeof(char16_t));
  buffer[count] = 0;
  return static_cast<int32_t>(count);
}

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (medium == nullptr) return;
  // When pUnkForRelease is set it owns the content, so only that object is released and the handle
  // or stream is not freed here.
  if (medium->pUnkForRelease == nullptr) {
    if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal != nullptr) GlobalFree(medium->hGlobal);
    if (medium->tymed == TYMED_ISTREAM && medium->pstm != nullptr) medium->pstm->Release();
  } else {
    medium->pUnkForRelease->Release();
  }
  // The pointers are cleared so that a second call finds nothing to release.
  medium->hGlobal = nullptr;
  medium->pstm = nullptr;
  medium->pUnkForRelease = nullptr;
}
