// The wildcard matcher of the filter command, differentially: the input's
// first byte chooses the comparison option and where the text ends; the
// rest is a native text and a native pattern. The native matcher must give
// the answer that the foundation's matcher gives for the same two as UTF-16
// strings, and a line of the text must match as a range of the whole.
#include <cstdint>
#include <string>

#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "script/filter_matchers.h"

namespace {

constexpr size_t kMaximumInput = 1 << 10;

ZnStringRef MakeNative(const std::string& text) {
  ZnStringRef string = nullptr;
  FuzzCheck(ZnStringCreateWithNativeChars(text.data(), static_cast<uint32_t>(text.size()), &string),
            "the native string is made");
  return string;
}

ZnStringRef Widened(ZnStringRef native) {
  ZnStringRef wide = nullptr;
  FuzzCheck(ZnStringUnicodeCopy(native, &wide), "the UTF-16 copy is made");
  return wide;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size < 1 || size > kMaximumInput) return 0;
  const uint32_t option = data[0] & 3;
  const size_t split = size > 1 ? 1 + (data[0] >> 2) % size : 1;
  std::string text(reinterpret_cast<const char*>(data) + 1, reinterpret_cast<const char*>(data) + split);
  std::string pattern(reinterpret_cast<const char*>(data) + split, reinterpret_cast<const char*>(data) + size);

  const bool case_sensitive = option == kZnStringOptionExact || option == kZnStringOptionNormalized;
  const bool native = ZnWildcardMatchNative(text.data(), static_cast<uint32_t>(text.size()), pattern.data(),
                                            static_cast<uint32_t>(pattern.size()), case_sensitive);

  ZnStringRef native_text = MakeNative(text);
  ZnStringRef native_pattern = MakeNative(pattern);
  ZnStringRef wide_text = Widened(native_text);
  ZnStringRef wide_pattern = Widened(native_pattern);
  const bool foundation =
      ZnStringWildcardMatch(wide_text, 0, ZnStringGetLength(wide_text), wide_pattern, option);
  FuzzCheck(native == foundation, "the native matcher answers as the foundation's does");

  // The matcher of the filter command over the text with a line around it.
  std::string framed = "x\n" + text + "\ny";
  ZnStringRef framed_text = MakeNative(framed);
  ZnWildcardMatcher matcher(native_pattern, framed_text, nullptr, option);
  FuzzCheck(matcher.Compile(), "a wildcard pattern always compiles");
  FuzzCheck(matcher.MatchText(2, static_cast<uint32_t>(text.size())) == native,
            "a range of a text matches as the text alone");
  FuzzCheckNoPendingError("matching leaves nothing pending");

  ZnValueRelease(framed_text);
  ZnValueRelease(wide_pattern);
  ZnValueRelease(wide_text);
  ZnValueRelease(native_pattern);
  ZnValueRelease(native_text);
  return 0;
}
