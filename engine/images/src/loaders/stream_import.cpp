// Importing a picture from a stream: the compressed formats kept as their
// bytes, the others decoded, a netpbm picture's mask applied.
#include "images/stream_import.h"

#include <cstring>

#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "images/loader.h"
#include "images/netpbm.h"

namespace {

// The largest block a stream of unknown size is read by.
constexpr uint32_t kReadBlock = 64 * 1024;

// Reads a stream that does not know its size block by block.
bool ReadUnsized(ZnSystemFileHandle* stream, uint8_t** r_data, uint32_t* r_length) {
  uint8_t* data = nullptr;
  uint64_t length = 0;
  uint64_t capacity = 0;
  for (;;) {
    if (length == capacity) {
      const uint64_t grown = capacity == 0 ? kReadBlock : capacity * 2;
      const uint64_t limit = UINT32_MAX;
      if (capacity == limit) break;
      const uint64_t next = grown > limit ? limit : grown;
      void* block = nullptr;
      if (!ZnMemoryReallocate(data, size_t(next), &block)) {
        ZnMemoryDeallocate(data);
        return false;
      }
      data = static_cast<uint8_t*>(block);
      capacity = next;
    }
    const uint64_t room = capacity - length;
    uint32_t count = 0;
    const uint32_t wanted = uint32_t(room < kReadBlock ? room : kReadBlock);
    const int32_t status = ZnSHandleRead(data + length, wanted, stream, &count);
    if (status == kZnSHandleStatusError || count > wanted) {
      ZnMemoryDeallocate(data);
      return false;
    }
    length += count;
    // A read that brings nothing ends the data as the end would (a stream
    // of callbacks may answer so), rather than asking for ever.
    if (status == kZnSHandleStatusEnd || count == 0) {
      if (length == 0) {
        ZnMemoryDeallocate(data);
        data = nullptr;
      }
      *r_data = data;
      *r_length = uint32_t(length);
      return true;
    }
  }
  // More than a 32-bit length can count.
  ZnMemoryDeallocate(data);
  return false;
}

// The empty name, retained.
ZnStringRef EmptyName() { return static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString)); }

// A compressed-image record of the stream's remaining bytes. A picture is
// measured first: the probe reads from the current position, so it must
// run before the bytes are taken, and it leaves a PICT's file header
// behind.
bool ImportCompressed(ZnSystemFileHandle* stream, uint32_t format, uint32_t compression,
                      ZnImageCompressed** r_record) {
  uint32_t width = 0, height = 0;
  if (format == kZnImageFormatPicture && !ZnImageLoaderIsMetafile(stream, &width, &height)) return false;
  uint8_t* data = nullptr;
  uint32_t length = 0;
  if (!ZnSHandleReadRemaining(stream, &data, &length)) return false;
  ZnImageCompressed* record = nullptr;
  if (!ZnImageCompressedCreate(compression, &record)) {
    ZnMemoryDeallocate(data);
    return false;
  }
  record->data = data;
  record->data_size = length;
  record->width = width;
  record->height = height;
  *r_record = record;
  return true;
}

// The first frame of a decoded picture, with its mask when one is given to
// a netpbm picture.
bool ImportDecoded(ZnSystemFileHandle* stream, ZnSystemFileHandle* mask_stream, uint32_t format, int32_t* r_hot_x,
                   int32_t* r_hot_y, ZnStringRef* r_name, ZnImageBitmap** r_bitmap) {
  ZnImageLoader* loader = nullptr;
  if (!ZnImageLoaderCreate(stream, format, &loader)) return false;
  int32_t hot_x = 0, hot_y = 0;
  ZnStringRef name = nullptr;
  ZnImageFrame* frames = nullptr;
  uint32_t count = 0;
  bool imported = loader->GetHotSpot(&hot_x, &hot_y) && loader->GetName(&name) &&
                  loader->TakeFrames(&frames, &count) && count > 0 && frames[0].bitmap != nullptr;
  if (imported && mask_stream != nullptr && loader->GetFormatId() == kZnImageFormatNetPBM) {
    ZnImageBitmap* mask = nullptr;
    imported = ZnNetPBMReadBitmap(mask_stream, &mask) && ZnImageBitmapApplyMask(frames[0].bitmap, mask);
    ZnImageBitmapDestroy(mask);
  }
  if (imported) {
    *r_hot_x = hot_x;
    *r_hot_y = hot_y;
    *r_name = name;
    *r_bitmap = frames[0].bitmap;
    frames[0].bitmap = nullptr;
  } else {
    ZnValueRelease(name);
  }
  ZnImageBitmapArrayFree(frames, count);
  delete loader;
  return imported;
}

}  // namespace

bool ZnImageCompressionForFormat(uint32_t format, uint32_t* r_compression) {
  switch (format) {
    case kZnImageFormatGIF: *r_compression = kZnImageCompressionGIF; return true;
    case kZnImageFormatPNG: *r_compression = kZnImageCompressionPNG; return true;
    case kZnImageFormatJPEG: *r_compression = kZnImageCompressionJPEG; return true;
    case kZnImageFormatPicture: *r_compression = kZnImageCompressionPICT; return true;
    default: return false;
  }
}

bool ZnSHandleReadRemaining(ZnSystemFileHandle* stream, uint8_t** r_data, uint32_t* r_length) {
  if (stream == nullptr) return false;
  const int64_t size = ZnSHandleGetFileSize(stream);
  const int64_t position = ZnSHandleTell(stream);
  if (size < 0 || position < 0) return ReadUnsized(stream, r_data, r_length);
  const uint64_t remaining = size > position ? uint64_t(size - position) : 0;
  if (remaining > UINT32_MAX) return false;
  if (remaining == 0) {
    *r_data = nullptr;
    *r_length = 0;
    return true;
  }
  void* data = nullptr;
  if (!ZnMemoryAllocate(size_t(remaining), &data)) return false;
  if (ZnSHandleReadExactly(data, uint32_t(remaining), stream) != kZnSHandleStatusOk) {
    ZnMemoryDeallocate(data);
    return false;
  }
  *r_data = static_cast<uint8_t*>(data);
  *r_length = uint32_t(remaining);
  return true;
}

bool ZnImageLoadFramesFromStream(ZnSystemFileHandle* stream, ZnImageFrame** r_frames, uint32_t* r_count) {
  ZnImageLoader* loader = nullptr;
  if (!ZnImageLoaderCreateForStream(stream, &loader)) return false;
  const bool loaded = loader->TakeFrames(r_frames, r_count);
  delete loader;
  return loaded;
}

bool ZnImageLoadFramesFromData(const void* data, uint32_t length, ZnImageFrame** r_frames, uint32_t* r_count) {
  ZnSystemFileHandle* stream = nullptr;
  if (!ZnSHandleCreateForData(data, length, &stream)) return false;
  const bool loaded = ZnImageLoadFramesFromStream(stream, r_frames, r_count);
  ZnSHandleClose(stream);
  return loaded;
}

bool ZnImageBitmapApplyMask(ZnImageBitmap* bitmap, const ZnImageBitmap* mask) {
  if (bitmap == nullptr || mask == nullptr || bitmap->width != mask->width || bitmap->height != mask->height)
    return false;
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    uint32_t* row = ZnImageBitmapRow(bitmap, y);
    const uint32_t* mask_row = ZnImageBitmapRow(mask, y);
    for (uint32_t x = 0; x < bitmap->width; ++x) {
      if (mask_row[x] == 0xFFFFFFFFu) row[x] &= 0x00FFFFFFu;
    }
  }
  ZnImageBitmapCheckTransparency(bitmap);
  return true;
}

bool ZnImageImportFromStream(ZnSystemFileHandle* stream, ZnSystemFileHandle* mask_stream, int32_t* r_hot_x,
                             int32_t* r_hot_y, ZnStringRef* r_name, ZnImageCompressed** r_record,
                             ZnImageBitmap** r_bitmap) {
  *r_name = EmptyName();
  *r_record = nullptr;
  *r_bitmap = nullptr;
  uint32_t format = kZnImageFormatUnknown;
  if (stream == nullptr || !ZnImageLoaderSniff(stream, &format)) return false;
  uint32_t compression = 0;
  if (ZnImageCompressionForFormat(format, &compression)) return ImportCompressed(stream, format, compression, r_record);
  ZnStringRef name = nullptr;
  if (!ImportDecoded(stream, mask_stream, format, r_hot_x, r_hot_y, &name, r_bitmap)) return false;
  ZnValueRelease(*r_name);
  *r_name = name;
  return true;
}
