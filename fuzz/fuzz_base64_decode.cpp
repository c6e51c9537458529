// Base64 decoding: the input bytes are taken as native characters. Checks
// that decoding never fails, that the result is no longer than the text
// allows, that encoding the result and decoding that gives it back, and
// that the input bytes themselves survive encoding and decoding.
#include <cstdint>
#include <vector>

#include "foundation/data.h"
#include "foundation/filter.h"
#include "foundation/string.h"
#include "fuzz_support.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size > kMaximumInput) return 0;
  const auto count = static_cast<uint32_t>(size);
  ZnStringRef text;
  FuzzCheck(ZnStringCreateWithNativeChars(reinterpret_cast<const char*>(data), count, &text),
            "ZnStringCreateWithNativeChars");

  ZnDataRef decoded;
  FuzzCheck(ZnBase64Decode(text, &decoded), "decoding never fails");
  FuzzCheck(ZnDataGetLength(decoded) <= uint64_t{count} / 4 * 3 + 2, "four characters give at most three bytes");

  ZnStringRef encoded;
  FuzzCheck(ZnBase64Encode(decoded, &encoded), "ZnBase64Encode");
  ZnDataRef redecoded;
  FuzzCheck(ZnBase64Decode(encoded, &redecoded), "decoding encoded text");
  FuzzCheck(ZnDataIsEqualTo(decoded, redecoded), "encoding and decoding loses nothing");

  ZnDataRef raw;
  FuzzCheck(ZnDataCreateWithBytes(data, count, &raw), "ZnDataCreateWithBytes");
  ZnStringRef raw_encoded;
  FuzzCheck(ZnBase64Encode(raw, &raw_encoded), "ZnBase64Encode of the input");
  ZnDataRef raw_back;
  FuzzCheck(ZnBase64Decode(raw_encoded, &raw_back), "decoding the encoded input");
  FuzzCheck(ZnDataIsEqualTo(raw, raw_back), "the input bytes survive a round trip");

  ZnValueRelease(raw_back);
  ZnValueRelease(raw_encoded);
  ZnValueRelease(raw);
  ZnValueRelease(redecoded);
  ZnValueRelease(encoded);
  ZnValueRelease(decoded);
  ZnValueRelease(text);
  return 0;
}
