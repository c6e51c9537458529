// Stored-picture records: made zeroed, copied deep, freed whole.
#include "images/compressed.h"

#include "foundation/value.h"

// Manages records that own an encoded picture: a data block, an optional mask, and optional colour
// and plane tables. Creation sets just the compression, and the caller fills in the rest. A copy
// shares no block with its source, and one that fails midway is handed to the ordinary free
// function. The plane and colour tables are both sized by color_count, so that field has to agree
// with them before a record is copied or freed.
bool ZnImageCompressedCreate(uint32_t compression, ZnImageCompressed** r_record) {
  void* record = nullptr;
  if (!ZnMemoryNew(sizeof(ZnImageCompressed), &record)) return false;
  auto* compressed = static_cast<ZnImageCompressed*>(record);
  compressed->compression = compression;
  *r_record = compressed;
  return true;
}

void ZnImageCompressedFree(ZnImageCompressed* record) {
  if (record == nullptr) return;
  ZnMemoryDeallocate(record->data);
  if (record->planes != nullptr) {
    for (uint32_t i = 0; i < record->color_count; ++i) ZnMemoryDeallocate(record->planes[i]);
  }
  ZnMemoryDeleteArray(record->planes);
  ZnMemoryDeleteArray(record->plane_sizes);
  ZnMemoryDeleteArray(record->colors);
  ZnMemoryDeallocate(record->mask);
  ZnMemoryDelete(record);
}

namespace {

// A null source is a success with a null copy, so absent blocks stay absent and false means only a
// failed allocation.
template <typename T>
bool CopyBlock(const T* source, size_t size, T** r_copy) {
  if (source == nullptr) {
    *r_copy = nullptr;
    return true;
  }
  void* block = nullptr;
  if (!ZnMemoryAllocateCopy(source, size, &block)) return false;
  *r_copy = static_cast<T*>(block);
  return true;
}

}  // namespace

bool ZnImageCompressedCopy(const ZnImageCompressed* record, ZnImageCompressed** r_copy) {
  ZnImageCompressed* copy = nullptr;
  if (!ZnImageCompressedCreate(record->compression, &copy)) return false;
  copy->width = record->width;
  copy->height = record->height;
  copy->depth = record->depth;
  copy->data_size = record->data_size;
  copy->mask_size = record->mask_size;
  // Set before any plane is copied, since ZnImageCompressedFree uses it to walk the planes of an
  // unfinished copy.
  copy->color_count = record->color_count;
  bool ok = CopyBlock(record->data, record->data_size, &copy->data) &&
            CopyBlock(record->mask, record->mask_size, &copy->mask);
  if (ok && record->colors != nullptr) {
    void* colors = nullptr;
    ok = ZnMemoryNewArray(record->color_count, sizeof(ZnImageIndexedColor), &colors);
    if (ok) {
      copy->colors = static_cast<ZnImageIndexedColor*>(colors);
      for (uint32_t i = 0; i < record->color_count; ++i) copy->colors[i] = record->colors[i];
    }
  }
  if (ok && record->planes != nullptr) {
    void* planes = nullptr;
    void* sizes = nullptr;
    ok = ZnMemoryNewArray(record->color_count, sizeof(uint8_t*), &planes) &&
         ZnMemoryNewArray(record->color_count, sizeof(uint32_t), &sizes);
    // The plane table is not yet attached to the copy, so the cleanup below would miss it when
    // only the size table fails.
    if (!ok) ZnMemoryDeleteArray(planes);
    if (ok) {
      copy->planes = static_cast<uint8_t**>(planes);
      copy->plane_sizes = static_cast<uint32_t*>(sizes);
      for (uint32_t i = 0; ok && i < record->color_count; ++i) {
        // A record may have planes without a size table; each size is then taken as 0.
        uint32_t size = record->plane_sizes != nullptr ? record->plane_sizes[i] : 0;
        copy->plane_sizes[i] = size;
        ok = CopyBlock(record->planes[i], size, &copy->planes[i]);
      }
    }
  }
  if (!ok) {
    ZnImageCompressedFree(copy);
    return false;
  }
  *r_copy = copy;
  return true;
}
