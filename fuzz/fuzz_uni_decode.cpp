// The uniDecode and uniEncode functions: the input is taken as UTF-16 data
// in host order, without a language and with the languages UTF8 and ANSI,
// and, for uniEncode with UTF8, as UTF-8 bytes. Checks that nothing fails,
// that a decoded text encodes back to the data without an odd last byte,
// and that the UTF-8 conversions agree with each other.
#include <cstdint>
#include <cstring>

#include "engine/constant_names.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "runtime/filters_codecs.h"

namespace {

constexpr size_t kMaximumInput = 1 << 14;

ZnNameRef Language(const char* name) {
  ZnNameRef language = nullptr;
  FuzzCheck(ZnNameCreateWithNativeChars(name, static_cast<uint32_t>(std::strlen(name)), &language),
            "the language name is made");
  return language;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    FuzzStartFoundation();
    return ZnEngineInitializeConstantNames();
  }();
  FuzzCheck(started, "the constant names start");
  if (size > kMaximumInput) return 0;

  ZnDataRef input = nullptr;
  FuzzCheck(ZnDataCreateWithBytes(data, static_cast<uint32_t>(size), &input), "the data is made");
  ZnExecContext context;

  // Without a language: whole units only.
  ZnStringRef text = nullptr;
  ZnFiltersEvalUniDecode(context, input, &text);
  FuzzCheck(!context.IsFailedStatus() && ZnStringGetLength(text) == size / 2, "one character per whole unit");
  ZnDataRef units = nullptr;
  ZnFiltersEvalUniEncode(context, text, &units);
  FuzzCheck(!context.IsFailedStatus() && ZnDataGetLength(units) == (size & ~size_t{1}) &&
                (size < 2 || std::memcmp(ZnDataGetBytePtr(units), data, size & ~size_t{1}) == 0),
            "the units encode back to the data");

  // With UTF8: the units as UTF-8, which read back as the same units when
  // they hold no unpaired surrogate.
  ZnNameRef utf8 = Language("UTF8");
  ZnDataRef utf8_bytes = nullptr;
  ZnFiltersEvalUniDecodeFromEncoding(context, input, utf8, &utf8_bytes);
  FuzzCheck(!context.IsFailedStatus(), "UTF-16 always converts to UTF-8");
  ZnDataRef wide = nullptr;
  ZnFiltersEvalUniEncodeFromEncoding(context, utf8_bytes, utf8, &wide);
  FuzzCheck(!context.IsFailedStatus(), "UTF-8 always converts to UTF-16");
  bool paired = true;
  for (uint32_t i = 0; i < ZnStringGetLength(text); ++i) {
    ZnChar unit = ZnStringGetCharAtIndex(text, i);
    if (unit >= 0xD800 && unit <= 0xDBFF && ZnStringIsValidSurrogatePair(text, i)) {
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      paired = false;
    }
  }
  if (paired) FuzzCheck(ZnDataIsEqualTo(wide, units), "UTF-8 reads back as the same units");

  // Any bytes as UTF-8 (bytes that form no sequence are skipped) and in
  // the native set.
  ZnDataRef lenient = nullptr;
  ZnFiltersEvalUniEncodeFromEncoding(context, input, utf8, &lenient);
  FuzzCheck(!context.IsFailedStatus() && ZnDataGetLength(lenient) <= 2 * size, "any bytes convert from UTF-8");
  ZnNameRef ansi = Language("ANSI");
  ZnDataRef native = nullptr;
  ZnFiltersEvalUniDecodeFromEncoding(context, input, ansi, &native);
  FuzzCheck(!context.IsFailedStatus() && ZnDataGetLength(native) <= size / 2, "UTF-16 converts to ANSI");
  FuzzCheckNoPendingError("nothing stays pending");

  ZnValueRelease(native);
  ZnValueRelease(ansi);
  ZnValueRelease(lenient);
  ZnValueRelease(wide);
  ZnValueRelease(utf8_bytes);
  ZnValueRelease(utf8);
  ZnValueRelease(units);
  ZnValueRelease(text);
  ZnValueRelease(input);
  return 0;
}
