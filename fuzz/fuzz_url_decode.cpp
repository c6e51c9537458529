// URL decoding: the input bytes are taken as native characters. Checks that
// decoding never fails and never lengthens the text, and that encoding the
// decoded text and decoding that gives it back without its carriage returns
// (an encoded carriage return is dropped; the UTF-8 decoder accepts
// overlong forms, so a decoded text can still hold one).
#include <cstdint>

#include "foundation/filter.h"
#include "foundation/string.h"
#include "fuzz_support.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size > kMaximumInput) return 0;
  ZnStringRef text;
  FuzzCheck(ZnStringCreateWithNativeChars(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), &text),
            "ZnStringCreateWithNativeChars");

  ZnStringRef decoded;
  FuzzCheck(ZnUrlDecode(text, &decoded), "decoding never fails");
  FuzzCheck(ZnStringGetLength(decoded) <= size, "decoding never lengthens the text");

  ZnStringRef encoded;
  FuzzCheck(ZnUrlEncode(decoded, &encoded), "ZnUrlEncode");
  FuzzCheck(ZnStringIsNative(encoded), "encoded text is native");
  ZnStringRef redecoded;
  FuzzCheck(ZnUrlDecode(encoded, &redecoded), "decoding encoded text");
  FuzzCheck(FuzzUnitsWithoutReturns(redecoded) == FuzzUnitsWithoutReturns(decoded) &&
                FuzzUnitsWithoutReturns(redecoded).size() == ZnStringGetLength(redecoded),
            "encoding and decoding loses only carriage returns");

  ZnValueRelease(redecoded);
  ZnValueRelease(encoded);
  ZnValueRelease(decoded);
  ZnValueRelease(text);
  return 0;
}
