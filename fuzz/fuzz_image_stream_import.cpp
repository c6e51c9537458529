// Importing a picture from a stream, with or without a mask. The first byte
// says whether a mask follows: bit 0 set, the next two bytes (little-endian)
// give its length, checked against the bytes that remain, and the mask's
// bytes follow; the rest is the picture. A success answers exactly one of
// a record (the stream's remaining bytes, kept as they were) and a bitmap
// (within the size limits); a failure answers neither and the empty name.
#include <cstring>

#include "fuzz_image_support.h"
#include "images/stream_import.h"

namespace {

// Whether the picture that the loader of the format would decode stays
// under the fuzzer's pixel cap (pictures kept compressed are never decoded
// here). The format is the sniffed one, or netpbm for a mask, which is
// always read as netpbm.
bool SmallEnough(const uint8_t* data, size_t size, bool mask) {
  ZnSystemFileHandle* stream = nullptr;
  if (!ZnSHandleCreateForData(data, uint32_t(size), &stream)) return false;
  uint32_t format = kZnImageFormatNetPBM, compression = 0;
  bool small = mask || ZnImageLoaderSniff(stream, &format);
  if (small && !ZnImageCompressionForFormat(format, &compression)) {
    ZnImageLoader* loader = nullptr;
    uint32_t width = 0, height = 0;
    if (ZnImageLoaderCreate(stream, format, &loader) && loader->GetGeometry(&width, &height))
      small = uint64_t{width} * height <= kFuzzImagePixelCap;
    delete loader;
  }
  ZnSHandleClose(stream);
  FuzzDropPendingError();
  return small;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartImages();
  if (size < 1 || size > (1u << 22)) return 0;
  size_t at = 1;
  const uint8_t* mask = nullptr;
  size_t mask_size = 0;
  if ((data[0] & 1) != 0) {
    if (size - at < 2) return 0;
    mask_size = size_t(data[at]) | size_t(data[at + 1]) << 8;
    at += 2;
    if (mask_size > size - at) return 0;
    mask = data + at;
    at += mask_size;
  }
  const uint8_t* picture = data + at;
  const size_t picture_size = size - at;
  if (!SmallEnough(picture, picture_size, false) || (mask != nullptr && !SmallEnough(mask, mask_size, true))) return 0;

  ZnSystemFileHandle* stream = nullptr;
  ZnSystemFileHandle* mask_stream = nullptr;
  if (!ZnSHandleCreateForData(picture, uint32_t(picture_size), &stream)) return 0;
  if (mask != nullptr && !ZnSHandleCreateForData(mask, uint32_t(mask_size), &mask_stream)) {
    ZnSHandleClose(stream);
    return 0;
  }
  int32_t hot_x = 0, hot_y = 0;
  ZnStringRef name = nullptr;
  ZnImageCompressed* record = nullptr;
  ZnImageBitmap* bitmap = nullptr;
  const bool imported = ZnImageImportFromStream(stream, mask_stream, &hot_x, &hot_y, &name, &record, &bitmap);
  FuzzCheck(name != nullptr, "a name is always answered");
  if (imported) {
    FuzzCheck((record == nullptr) != (bitmap == nullptr), "a record or a bitmap");
    if (record != nullptr) {
      FuzzCheck(ZnSHandleIsAtEnd(stream), "the record took the rest of the stream");
      FuzzCheck(record->data_size <= picture_size, "the record is no longer than the picture");
      const uint8_t* tail = picture + (picture_size - record->data_size);
      FuzzCheck(record->data_size == 0 || std::memcmp(record->data, tail, record->data_size) == 0,
                "the record keeps the bytes as they were");
    } else {
      FuzzCheck(ZnImageSizeIsWithinLimits(bitmap->width, bitmap->height), "the bitmap keeps to the limits");
      uint32_t sum = 0;
      for (uint32_t y = 0; y < bitmap->height; ++y) {
        for (uint32_t x = 0; x < bitmap->width; ++x) sum += ZnImageBitmapRow(bitmap, y)[x];
      }
      (void)sum;
    }
  } else {
    FuzzCheck(record == nullptr && bitmap == nullptr, "a failure answers no picture");
    FuzzCheck(ZnStringGetLength(name) == 0, "a failure answers the empty name");
  }
  ZnValueRelease(name);
  ZnImageCompressedFree(record);
  ZnImageBitmapDestroy(bitmap);
  ZnSHandleClose(stream);
  ZnSHandleClose(mask_stream);
  FuzzDropPendingError();
  return 0;
}
