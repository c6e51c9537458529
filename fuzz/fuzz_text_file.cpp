// The text-file reader behind "file:" urls: a byte-order mark chooses the
// encoding and every line ending becomes a line feed. Any bytes decode to
// text without a return in it, and the same bytes decode the same way.
#include <cstdint>

#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size > (1 << 16)) return 0;
  ZnStringRef text = nullptr;
  if (!ZnSTextDecodeFileBytes(data, static_cast<uint32_t>(size), &text)) {
    ZnErrorRef error = nullptr;
    FuzzCheck(ZnErrorCatch(&error), "a failure leaves its error");
    ZnValueRelease(error);
    return 0;
  }
  uint32_t length = ZnStringGetLength(text);
  for (uint32_t i = 0; i < length; ++i) FuzzCheck(ZnStringGetCharAtIndex(text, i) != '\r', "no return is left");
  uint32_t header = 0;
  uint32_t encoding = ZnSTextDetectBOM(data, static_cast<uint32_t>(size), &header);
  FuzzCheck(header <= size && (header == 0) == (encoding == kZnFileEncodingNative), "the mark fits the data");
  ZnStringRef again = nullptr;
  FuzzCheck(ZnSTextDecodeFileBytes(data, static_cast<uint32_t>(size), &again), "a second decode");
  FuzzCheck(ZnStringIsEqualTo(text, again, kZnStringOptionExact), "the same bytes give the same text");
  ZnValueRelease(again);
  ZnValueRelease(text);
  return 0;
}
