// A bitmap another program put on the clipboard (a DIB): the BMP file made
// of it points at its pixels inside the file.
#include <cstdint>

#include "engine/raw_clipboard.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size > (1u << 20)) return 0;
  ZnDataRef bmp = ZnClipboardDecodeDib(data, static_cast<uint32_t>(size));
  FuzzDropPendingError();
  if (bmp == nullptr) return 0;
  const uint8_t* bytes = ZnDataGetBytePtr(bmp);
  const uint32_t length = ZnDataGetLength(bmp);
  FuzzCheck(length == size + 14 && bytes[0] == 'B' && bytes[1] == 'M', "a file header comes first");
  const uint32_t pixels = bytes[10] | bytes[11] << 8 | bytes[12] << 16 | static_cast<uint32_t>(bytes[13]) << 24;
  FuzzCheck(pixels >= 14 && pixels <= length, "the pixels lie inside the file");
  ZnDataRef dib = ZnClipboardEncodeBmp(bytes, length);
  FuzzCheck(dib != nullptr && ZnDataGetLength(dib) == size, "the DIB comes back");
  ZnValueRelease(dib);
  ZnValueRelease(bmp);
  return 0;
}
