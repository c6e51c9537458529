// Signature tests of encoded picture data.
#include "images/image_data.h"

#include <cstring>

#include "foundation/data.h"

namespace {

// Recognises encoded pictures by their first bytes alone, checking the length before reading any,
// so data that is too short answers false; the rest of the picture is not validated.
bool BeginsWith(ZnDataRef data, const void* prefix, uint32_t length) {
  return ZnDataGetLength(data) >= length && std::memcmp(ZnDataGetBytePtr(data), prefix, length) == 0;
}

}  // namespace

bool ZnImageDataIsJPEG(ZnDataRef data) {
  if (ZnDataGetLength(data) <= 8) return false;
  const uint8_t* bytes = ZnDataGetBytePtr(data);
  // Only these two values are accepted in the fourth byte: data starting FF D8 FF E1 answers
  // false.
  return bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF && (bytes[3] == 0xDB || bytes[3] == 0xE0);
}

bool ZnImageDataIsPNG(ZnDataRef data) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return BeginsWith(data, kSignature, 8);
}

bool ZnImageDataIsGIF(ZnDataRef data) {
  return ZnDataGetLength(data) > 5 && (BeginsWith(data, "GIF87a", 6) || BeginsWith(data, "GIF89a", 6));
}

bool ZnImageDataIsBMP(ZnDataRef data) { return BeginsWith(data, "BM", 2); }
