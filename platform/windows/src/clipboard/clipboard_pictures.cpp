// Pictures put on a clipboard as PNG, GIF or JPEG also go there as a
// version 5 device-independent bitmap: the first frame, 32 bits a pixel
// with straight alpha in the high byte, rows from the bottom up, in the
// system's default colour space.
#include "windows/desktop_clipboard.h"

#include <cstring>
#include <new>
#include <vector>

#include "engine/raw_clipboard.h"
#include "engine/stream_handle.h"
#include "foundation/foundation.h"
#include "images/loader.h"

namespace {

constexpr uint32_t kHeaderSize = 124;

void Put32(uint8_t* at, uint32_t value) {
  at[0] = uint8_t(value);
  at[1] = uint8_t(value >> 8);
  at[2] = uint8_t(value >> 16);
  at[3] = uint8_t(value >> 24);
}

// SIZE zero bytes; false when there is no memory for them (a large picture
// from another program must not end the engine).
bool AllocateZeroed(uint64_t size, std::vector<uint8_t>* r_bytes) {
  try {
    r_bytes->assign(static_cast<size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

bool ZnClipboardPictureToDib(ZnDataRef picture, ZnDataRef* r_dib) {
  *r_dib = nullptr;
  ZnSystemFileHandle* stream = nullptr;
  if (picture == nullptr ||
      !ZnSHandleCreateForData(ZnDataGetBytePtr(picture), ZnDataGetLength(picture), &stream))
    return false;
  ZnImageLoader* loader = nullptr;
  bool made = false;
  if (ZnImageLoaderCreateForStream(stream, &loader)) {
    const ZnImageFrame* frames = nullptr;
    uint32_t count = 0;
    if (loader->GetFrames(&frames, &count) && count > 0 && frames[0].bitmap != nullptr) {
      const ZnImageBitmap& bitmap = *frames[0].bitmap;
      const uint64_t row = uint64_t(bitmap.width) * 4;
      const uint64_t size = row * bitmap.height;
      std::vector<uint8_t> dib;
      if (bitmap.width > 0 && bitmap.height > 0 && size <= 0x7FFFFFFF - kHeaderSize &&
          AllocateZeroed(kHeaderSize + size, &dib)) {
        uint8_t* h = dib.data();
        Put32(h + 0, kHeaderSize);
        Put32(h + 4, bitmap.width);
        Put32(h + 8, bitmap.height);
        h[12] = 1;   // planes
        h[14] = 32;  // bits a pixel
        // Plain RGB words with their masks named, in the system's default
        // colour space ('Win '); sizes and resolutions left to the reader.
        Put32(h + 40, 0x00FF0000);
        Put32(h + 44, 0x0000FF00);
        Put32(h + 48, 0x000000FF);
        Put32(h + 52, 0xFF000000);
        Put32(h + 56, 0x57696e20);
        for (uint32_t y = 0; y < bitmap.height; ++y) {
          const auto* source = reinterpret_cast<const uint8_t*>(bitmap.pixels) + size_t(y) * bitmap.stride;
          uint8_t* target = dib.data() + kHeaderSize + size_t(bitmap.height - 1 - y) * row;
          for (uint32_t x = 0; x < bitmap.width; ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, source + size_t(x) * 4, 4);
            if (!bitmap.has_alpha) pixel |= 0xFF000000;
            Put32(target + size_t(x) * 4, pixel);
          }
        }
        made = ZnDataCreateWithBytes(dib.data(), uint32_t(dib.size()), r_dib);
      }
    }
    delete loader;
  }
  ZnSHandleClose(stream);
  return made;
}
