// binaryDecode: the input is cut at its first NUL into the format (native
// characters) and the data, decoded into four variables. Checks that a
// decode either converts or fails with one of its own numbers (or with no
// number for an invalid directive) and leaves nothing pending, that the
// count is bounded by the directives and the variables, that only the
// variables there are receive values, and that "H*" gives back the data
// when encoded again.
#include <cstdint>
#include <cstring>

#include "engine/exec_context.h"
#include "fuzz_runtime_support.h"
#include "runtime/filters_binary.h"

namespace {

constexpr size_t kMaximumInput = 1 << 12;
constexpr uint32_t kVariables = 4;

// Decodes the data under "H*" and encodes the digits again.
void CheckHexRoundTrip(ZnDataRef data) {
  if (ZnDataGetLength(data) == 0) return;
  ZnExecContext context;
  ZnValueRef slot = nullptr;
  uint32_t converted = 0;
  ZnFiltersEvalBinaryDecode(context, ZnSTR("H*"), data, &slot, 1, &converted);
  FuzzCheck(!context.IsFailedStatus() && converted == 1 && slot != nullptr, "H* decodes any data");
  ZnDataRef again = nullptr;
  ZnFiltersEvalBinaryEncode(context, ZnSTR("H*"), &slot, 1, &again);
  FuzzCheck(!context.IsFailedStatus() && ZnDataIsEqualTo(again, data), "H* encodes the digits back");
  ZnValueRelease(again);
  ZnValueRelease(slot);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartRuntime();
  if (size > kMaximumInput) return 0;

  const auto* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  size_t format_length = end != nullptr ? static_cast<size_t>(end - data) : size;
  size_t data_start = end != nullptr ? format_length + 1 : size;
  ZnStringRef format = nullptr;
  ZnDataRef bytes = nullptr;
  FuzzCheck(ZnStringCreateWithNativeChars(reinterpret_cast<const char*>(data), static_cast<uint32_t>(format_length),
                                          &format) &&
                ZnDataCreateWithBytes(data + data_start, static_cast<uint32_t>(size - data_start), &bytes),
            "the format and the data are made");

  ZnExecContext context;
  Znexecerrors->Clear();
  ZnValueRef slots[kVariables + 1] = {};
  uint32_t converted = 0;
  ZnFiltersEvalBinaryDecode(context, format, bytes, slots, kVariables, &converted);
  FuzzCheck(slots[kVariables] == nullptr, "no value past the last variable");
  if (context.IsFailedStatus()) {
    static const char* const kDecodeErrors[] = {"45,", "46,", "47,", nullptr};
    FuzzCheck(Znexecerrors->Count() == 0 || FuzzRaisedOneOf(kDecodeErrors), "a failed decode raises 45, 46, 47 or nothing");
  } else {
    FuzzCheck(Znexecerrors->Count() == 0, "a decode that succeeds raises nothing");
    // A directive converts once, a run of numbers once per variable.
    FuzzCheck(converted <= ZnStringGetLength(format) + kVariables, "the count is bounded");
  }
  FuzzCheckNoPendingError("a decode leaves nothing pending");
  for (ZnValueRef slot : slots) ZnValueRelease(slot);

  CheckHexRoundTrip(bytes);
  ZnValueRelease(bytes);
  ZnValueRelease(format);
  return 0;
}
