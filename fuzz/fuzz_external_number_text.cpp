// The text-to-number conversions that plug-ins reach when they fetch a
// value as an integer, a cardinal or a real. The first byte chooses
// whether leading zeros are octal (bit 0); the rest is the text, NUL
// characters included. Checks that whatever reads as an integer reads as
// the same real, that an integer's decimal text reads back as itself, that
// a cardinal is never negative text (minus zero included), and that
// fetching through a variable gives what the parsers give.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/exec_context.h"
#include "externals/external_variable.h"
#include "externals/value_conversion.h"
#include "foundation/string.h"
#include "fuzz_support.h"

namespace {

constexpr size_t kMaximumInput = 1 << 12;

void CheckFetch(ZnExternalVariable* variable, uint32_t options, int32_t expected_error, const void* expected,
                size_t size) {
  ZnExecContext context;
  unsigned char output[8] = {};
  const int32_t error = ZnExternalFetchValue(context, variable, options, output);
  FuzzCheck(error == expected_error, "a fetch gives the parser's error");
  if (error == kZnExternalErrorNone)
    FuzzCheck(__builtin_memcmp(output, expected, size) == 0, "a fetch gives the parser's value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size == 0 || size > kMaximumInput) return 0;
  const bool octals = (data[0] & 1) != 0;
  const char* text = reinterpret_cast<const char*>(data + 1);
  const auto length = static_cast<uint32_t>(size - 1);

  uint32_t integer = 0;
  uint32_t cardinal = 0;
  double real = 0;
  const int32_t integer_error = ZnExternalParseInteger(text, length, octals, true, &integer);
  const int32_t cardinal_error = ZnExternalParseInteger(text, length, octals, false, &cardinal);
  const int32_t real_error = ZnExternalParseReal(text, length, octals, &real);
  for (int32_t error : {integer_error, cardinal_error, real_error})
    FuzzCheck(error == 0 || error == kZnExternalErrorNotANumber || error == kZnExternalErrorNotAnInteger ||
                  error == kZnExternalErrorNumberOutOfRange,
              "parsing gives 0, 10, 11 or 16");

  if (integer_error == kZnExternalErrorNone) {
    const auto signed_value = static_cast<int32_t>(integer);
    FuzzCheck(real_error == kZnExternalErrorNone && real == static_cast<double>(signed_value),
              "an integer reads as the same real");
    char decimal[16];
    const int count = std::snprintf(decimal, sizeof decimal, "%d", signed_value);
    uint32_t again = 0;
    FuzzCheck(ZnExternalParseInteger(decimal, static_cast<uint32_t>(count), octals, true, &again) == 0 &&
                  again == integer,
              "an integer's text reads back");
    // Zero may carry a minus sign, which a cardinal refuses.
    if (signed_value > 0) FuzzCheck(cardinal_error == 0 && cardinal == integer, "a positive integer is a cardinal");
    if (signed_value == 0)
      FuzzCheck(cardinal_error == kZnExternalErrorNumberOutOfRange || (cardinal_error == 0 && cardinal == 0),
                "zero is a cardinal unless it has a minus sign");
  }
  if (cardinal_error == kZnExternalErrorNone)
    FuzzCheck(real_error == kZnExternalErrorNone && real == static_cast<double>(cardinal),
              "a cardinal reads as the same real");
  if (real_error == kZnExternalErrorNone) {
    uint32_t whole = 0;
    const int32_t error = ZnExternalRealToInteger(real, true, &whole);
    FuzzCheck(error == 0 || error == kZnExternalErrorNotAnInteger || error == kZnExternalErrorNumberOutOfRange,
              "a real to an integer gives 0, 11 or 16");
    if (error == 0) FuzzCheck(std::fabs(real - static_cast<int32_t>(whole)) < 1e-9, "the integer is the real's");
  }

  // The same text held by a variable, fetched as the plug-in would.
  ZnStringRef string;
  FuzzCheck(ZnStringCreateWithNativeChars(text, length, &string), "ZnStringCreateWithNativeChars");
  auto* variable = new ZnExternalValueHolder;
  variable->SetValue(string);
  ZnValueRelease(string);
  const uint32_t octal_option = octals ? kZnExternalOctalOn : 0x20000000;
  CheckFetch(variable, kZnExternalValueTypeInteger | octal_option, integer_error, &integer, sizeof integer);
  CheckFetch(variable, kZnExternalValueTypeCardinal | octal_option, cardinal_error, &cardinal, sizeof cardinal);
  CheckFetch(variable, kZnExternalValueTypeReal | octal_option, real_error, &real, sizeof real);
  variable->Release();
  return 0;
}
