// The URL decoding of the urlDecode function: the input bytes are taken as
// native characters and decoded as native bytes. Checks that decoding never
// fails and never lengthens the text, that a "%" without two characters
// after it stays as it stands, and that encoding the decoded text and
// decoding that gives it back without its carriage returns (an encoded
// carriage return is dropped).
#include <cstdint>
#include <string>

#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "runtime/filters_codecs.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size > kMaximumInput) return 0;
  ZnStringRef text = nullptr;
  FuzzCheck(ZnStringCreateWithNativeChars(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), &text),
            "the text is made");

  ZnStringRef decoded = nullptr;
  FuzzCheck(ZnUrlDecode(text, false, &decoded), "decoding never fails");
  FuzzCheck(ZnStringIsNative(decoded) && ZnStringGetLength(decoded) <= size, "decoding never lengthens the text");
  const size_t last_percent = std::string(reinterpret_cast<const char*>(data), size).rfind('%');
  if (last_percent != std::string::npos && size - last_percent < 3) {
    // The escape cut short ends the text as it stands, unless the "%" was
    // itself the second digit of an escape before it.
    bool digit_of_escape = last_percent >= 1 && data[last_percent - 1] == '%';
    bool second_digit = last_percent >= 2 && data[last_percent - 2] == '%';
    if (!digit_of_escape && !second_digit) {
      uint32_t length = ZnStringGetLength(decoded);
      uint32_t tail = static_cast<uint32_t>(size - last_percent);
      FuzzCheck(length >= tail && ZnStringGetNativeCharAtIndex(decoded, length - tail) == '%',
                "a short escape stays as it stands");
    }
  }

  ZnStringRef encoded = nullptr;
  FuzzCheck(ZnUrlEncode(decoded, false, &encoded), "encoding never fails");
  ZnStringRef again = nullptr;
  FuzzCheck(ZnUrlDecode(encoded, false, &again), "decoding the encoded text");
  FuzzCheck(FuzzUnitsWithoutReturns(again) == FuzzUnitsWithoutReturns(decoded) &&
                FuzzUnitsWithoutReturns(again).size() == ZnStringGetLength(again),
            "encoding and decoding loses only carriage returns");

  ZnValueRelease(again);
  ZnValueRelease(encoded);
  ZnValueRelease(decoded);
  ZnValueRelease(text);
  return 0;
}
