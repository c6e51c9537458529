// Number parsing from text: the input bytes, taken as native characters, go
// through every parse and conversion entry, and the entries that parse the
// same characters must agree with each other.
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/native_charset.h"
#include "foundation/number.h"
#include "foundation/string.h"
#include "fuzz_support.h"

namespace {

// Long inputs only slow the run down: strtol and strtod are linear.
constexpr size_t kMaximumInput = 4096;

struct Parsed {
  bool ok = false;
  bool integer = false;
  double value = 0;
};

// Takes the number (when there is one) apart and releases it. The number is
// passed by address: it is read only after the parse call has run.
Parsed Take(bool ok, ZnNumberRef* r_number, const char* what) {
  Parsed parsed;
  parsed.ok = ok;
  if (!ok) {
    FuzzCheckNoPendingError(what);
    return parsed;
  }
  ZnNumberRef number = *r_number;
  FuzzCheck(number != nullptr && ZnValueGetTypeCode(number) == kZnValueTypeCodeNumber, what);
  parsed.integer = ZnNumberIsInteger(number);
  parsed.value = ZnNumberFetchAsReal(number);
  ZnValueRelease(number);
  return parsed;
}

bool SameResult(const Parsed& left, const Parsed& right) {
  if (left.ok != right.ok) return false;
  if (!left.ok) return true;
  return left.integer == right.integer && std::memcmp(&left.value, &right.value, sizeof left.value) == 0;
}

Parsed ParseNative(const ZnNativeChar* chars, uint32_t count, const char* what) {
  ZnStringRef string;
  FuzzCheck(ZnStringCreateWithNativeChars(chars, count, &string), "string creation");
  ZnNumberRef number = nullptr;
  const Parsed parsed = Take(ZnNumberParse(string, &number), &number, what);
  ZnValueRelease(string);
  return parsed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size > kMaximumInput) return 0;
  const auto* chars = reinterpret_cast<const ZnNativeChar*>(data);
  const auto count = static_cast<uint32_t>(size);

  ZnStringRef string;
  FuzzCheck(ZnStringCreateWithNativeChars(chars, count, &string), "string creation");
  FuzzCheck(ZnStringGetLength(string) == count, "string length");

  ZnNumberRef number = nullptr;
  const Parsed whole = Take(ZnNumberParse(string, &number), &number, "ZnNumberParse");
  const Parsed range = Take(ZnNumberParseOffset(string, 0, count, &number), &number, "ZnNumberParseOffset");
  FuzzCheck(SameResult(whole, range), "ZnNumberParseOffset over the whole string agrees with ZnNumberParse");

  // The same characters as UTF-16 units: every unit maps back to its byte.
  std::vector<ZnChar> units(size == 0 ? 1 : size);
  FuzzCheck(ZnUnicodeNativeToUnits(chars, count, units.data()) == count, "ZnUnicodeNativeToUnits count");
  const Parsed wide =
      Take(ZnNumberParseUnicodeChars(units.data(), count, &number), &number, "ZnNumberParseUnicodeChars");
  FuzzCheck(SameResult(whole, wide), "ZnNumberParseUnicodeChars agrees with ZnNumberParse");

  // A range in the middle parses as the string of just those characters.
  const uint32_t offset = count / 3;
  const uint32_t length = count / 3;
  const Parsed middle =
      Take(ZnNumberParseOffset(string, offset, length, &number), &number, "ZnNumberParseOffset (range)");
  FuzzCheck(SameResult(middle, ParseNative(chars + offset, length, "ZnNumberParse (range copy)")),
            "ZnNumberParseOffset over a range agrees with ZnNumberParse of its copy");

  // Offsets past the end are clamped.
  const Parsed beyond =
      Take(ZnNumberParseOffset(string, count + 7, 3, &number), &number, "ZnNumberParseOffset (past the end)");
  FuzzCheck(SameResult(beyond, ParseNative(chars, 0, "ZnNumberParse (empty)")),
            "ZnNumberParseOffset past the end parses the empty range");

  // A number found at an offset covers characters that parse to it alone.
  for (const uint32_t start : {0u, offset, count}) {
    uint32_t consumed = 0;
    const Parsed partial = Take(ZnNumberParseOffsetPartial(string, start, &consumed, &number), &number,
                                "ZnNumberParseOffsetPartial");
    if (!partial.ok) continue;
    FuzzCheck(consumed >= 1 && consumed <= count - start, "ZnNumberParseOffsetPartial consumed count");
    const Parsed exact =
        Take(ZnNumberParseOffset(string, start, consumed, &number), &number, "ZnNumberParseOffset (consumed)");
    FuzzCheck(SameResult(partial, exact), "the consumed characters parse to the same number");
  }

  double real = 0;
  for (const bool octals : {false, true}) {
    if (!ZnTypeConvertStringToReal(string, &real, octals)) FuzzCheckNoPendingError("ZnTypeConvertStringToReal");
  }
  int32_t integer = 0;
  if (!ZnTypeConvertStringToLongInteger(string, &integer)) {
    FuzzCheckNoPendingError("ZnTypeConvertStringToLongInteger");
  }
  bool boolean = false;
  if (!ZnTypeConvertStringToBool(string, &boolean)) FuzzCheckNoPendingError("ZnTypeConvertStringToBool");

  ZnValueRelease(string);
  return 0;
}
