// The run-length decoders: the byte, word and row codes over the input with
// capacities from its first bytes, and a stored record whose fields, data,
// mask and planes are cut from the input.
#include <vector>

#include "fuzz_image_support.h"
#include "images/rle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartImages();
  if (size < 8 || size > (1u << 20)) return 0;
  const uint32_t width = data[0] | (data[1] & 0x03) << 8;
  const uint32_t height = data[2] | (data[3] & 0x03) << 8;
  const uint32_t colors = data[4];
  const bool masked = (data[5] & 1) != 0;
  const uint8_t* rest = data + 8;
  const uint32_t length = uint32_t(size - 8);

  // The codes alone, into buffers of the sizes asked for.
  const uint32_t capacity = width * 4 + 1;
  std::vector<uint8_t> bytes(capacity);
  std::vector<uint32_t> words(capacity);
  uint32_t count = 0;
  if (ZnRLEDecodeBytes(rest, length, bytes.data(), capacity, &count)) FuzzCheck(count <= capacity, "bytes fit");
  if (ZnRLEDecodeWords(rest, length, words.data(), capacity, &count)) FuzzCheck(count <= capacity, "words fit");
  ZnRLEDecodeRows(rest, length, width % 64 + 1, height % 64 + 1, bytes.data(), capacity);

  // A record: the rest divided among the data, the mask and the planes.
  ZnImageCompressed* record = nullptr;
  if (!ZnImageCompressedCreate(kZnImageCompressionRLE, &record)) return 0;
  record->width = width;
  record->height = height;
  record->color_count = colors;
  bool ok = true;
  if (colors > 0) {
    ok = ZnMemoryNewArray(colors, record->colors);
    for (uint32_t i = 0; ok && i < colors; ++i) record->colors[i] = {uint16_t(i * 257), 0, uint16_t(i)};
  }
  const uint32_t parts = 2 + (colors >= 1 && colors <= 8 ? colors : 0);
  const uint32_t share = length / parts;
  auto take = [&](uint32_t part, uint8_t** r_bytes, uint32_t* r_size) {
    void* block = nullptr;
    if (!ZnMemoryAllocateCopy(rest + size_t(part) * share, share, &block)) return false;
    *r_bytes = static_cast<uint8_t*>(block);
    *r_size = share;
    return true;
  };
  ok = ok && take(0, &record->data, &record->data_size);
  if (ok && masked) ok = take(1, &record->mask, &record->mask_size);
  if (ok && colors >= 1 && colors <= 8) {
    ok = ZnMemoryNewArray(colors, record->planes) && ZnMemoryNewArray(colors, record->plane_sizes);
    for (uint32_t i = 0; ok && i < colors; ++i) ok = take(2 + i, &record->planes[i], &record->plane_sizes[i]);
  }
  ZnImageBitmap* bitmap = nullptr;
  if (ok && ZnImageDecompressRLE(record, &bitmap)) {
    FuzzCheck(bitmap->width == width && bitmap->height == height, "the record's size");
    ZnImageBitmapDestroy(bitmap);
  }
  ZnImageCompressedFree(record);
  FuzzDropPendingError();
  return 0;
}
