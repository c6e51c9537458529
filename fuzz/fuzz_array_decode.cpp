// arrayDecode: the input is taken as an encoded array (either form, by its
// first byte). Checks that a decode gives an array or fails with nothing
// pending, and that a decoded array survives both encodings.
#include <cstdint>

#include "engine/exec_context.h"
#include "fuzz_runtime_support.h"
#include "objects/array_forms.h"
#include "runtime/arrays_encoding.h"

namespace {

constexpr size_t kMaximumInput = 1 << 14;

const ZnArrayEncodingHooks kHooks = {ZnArrayEncodeAsData, ZnArrayDecodeData};

// The array encoded in the form, or false when the form refuses it.
bool Encode(ZnArrayRef array, ZnStringRef version, ZnDataRef* r_data) {
  ZnExecContext context;
  ZnArraysEvalArrayEncode(context, array, version, r_data);
  FuzzCheckNoPendingError("an encode leaves nothing pending");
  return !context.IsFailedStatus();
}

ZnArrayRef Decode(ZnDataRef data) {
  ZnExecContext context;
  ZnArrayRef array = nullptr;
  ZnArraysEvalArrayDecode(context, data, &array);
  FuzzCheck(!context.IsFailedStatus(), "an encoded array decodes");
  return array;
}

// The value form holds whatever its decoder makes: the array decodes back
// to as many elements and encodes to as many bytes again (the order of the
// elements may change). The stack-file form holds only text, numbers and
// arrays (so it may refuse), turns nothing into empty text, and ends keys
// at a NUL (so keys may merge); after one round trip it too keeps the
// length of its encoding.
void CheckRoundTrip(ZnArrayRef array, const char* version) {
  ZnStringRef version_text = version != nullptr ? ZnSTR(version) : nullptr;
  ZnDataRef first = nullptr;
  if (!Encode(array, version_text, &first)) {
    FuzzCheck(version != nullptr, "the value form encodes every decoded array");
    return;
  }
  ZnArrayRef back = Decode(first);
  FuzzCheck(ZnArrayGetCount(back) == ZnArrayGetCount(array) ||
                (version != nullptr && ZnArrayGetCount(back) < ZnArrayGetCount(array)),
            "the elements come back");
  ZnDataRef second = nullptr;
  FuzzCheck(Encode(back, version_text, &second), "a decoded array encodes again");
  ZnArrayRef again = Decode(second);
  ZnDataRef third = nullptr;
  FuzzCheck(Encode(again, version_text, &third) && ZnDataGetLength(third) == ZnDataGetLength(second),
            "the encoding keeps its length after one round trip");
  if (version == nullptr) FuzzCheck(ZnDataGetLength(second) == ZnDataGetLength(first), "the value form keeps it at once");
  ZnValueRelease(third);
  ZnValueRelease(again);
  ZnValueRelease(second);
  ZnValueRelease(back);
  ZnValueRelease(first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartRuntime();
  ZnRuntimeSetArrayEncodingHooks(&kHooks);
  if (size > kMaximumInput) return 0;

  ZnDataRef input = nullptr;
  FuzzCheck(ZnDataCreateWithBytes(data, static_cast<uint32_t>(size), &input), "the data is made");
  ZnExecContext context;
  Znexecerrors->Clear();
  ZnArrayRef array = nullptr;
  ZnArraysEvalArrayDecode(context, input, &array);
  FuzzCheck(Znexecerrors->Count() == 0, "decoding raises no numbered error");
  FuzzCheckNoPendingError("a decode leaves nothing pending");
  if (!context.IsFailedStatus()) {
    FuzzCheck(ZnValueGetTypeCode(array) == kZnValueTypeCodeArray, "a decode gives an array");
    CheckRoundTrip(array, nullptr);
    CheckRoundTrip(array, "6.5");
  } else {
    FuzzCheck(array == nullptr, "a failed decode gives nothing");
  }
  ZnValueRelease(array);
  ZnValueRelease(input);
  return 0;
}
