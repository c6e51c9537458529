// The format function: the input, as UTF-8, is cut at its NUL bytes into
// the format string and its arguments, and formatted. Checks that a format
// either gives a string or fails with error 218 or the out-of-memory error,
// never both, and that nothing stays pending after a 218.
//
// Widths and precisions are where a format may ask for gigabytes; inputs
// that ask for more than a million characters (digits in the format, or a
// number among the arguments for a "*") are skipped, so that a run stays
// quick. The 2^31 - 1 limits themselves are unit-tested.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/exec_context.h"
#include "fuzz_runtime_support.h"
#include "runtime/strings_format.h"

namespace {

constexpr size_t kMaximumInput = 1 << 12;
constexpr double kLargestAsked = 1e6;

ZnStringRef MakeUtf8(const uint8_t* bytes, size_t count) {
  ZnStringRef string = nullptr;
  FuzzCheck(ZnStringCreateWithBytes(bytes, static_cast<uint32_t>(count), kZnStringEncodingUTF8, false, &string),
            "a UTF-8 text becomes a string");
  return string;
}

// A run of more than six digits asks for more than a million characters
// (read from the decoded text: bytes that are no UTF-8 drop out of it).
bool AsksForTooMuch(ZnStringRef format) {
  uint32_t digits = 0;
  for (uint32_t i = 0; i < ZnStringGetLength(format); ++i) {
    ZnChar unit = ZnStringGetCharAtIndex(format, i);
    digits = unit >= '0' && unit <= '9' ? digits + 1 : 0;
    if (digits > 6) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartRuntime();
  if (size > kMaximumInput) return 0;

  std::vector<ZnValueRef> pieces;
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != 0) continue;
    pieces.push_back(MakeUtf8(data + start, i - start));
    start = i + 1;
  }
  bool too_much = AsksForTooMuch(pieces[0]);
  for (size_t i = 1; i < pieces.size(); ++i) {
    double number = 0;
    if (ZnTypeConvertStringToReal(pieces[i], &number, false) && !(std::fabs(number) <= kLargestAsked))
      too_much = true;
  }
  if (!too_much) {
    ZnExecContext context;
    Znexecerrors->Clear();
    ZnStringRef result = nullptr;
    ZnStringsEvalFormat(context, pieces[0], pieces.data() + 1, static_cast<uint32_t>(pieces.size() - 1), &result);
    if (context.IsFailedStatus()) {
      FuzzCheck(result == nullptr, "a failed format gives no string");
      if (Znexecerrors->Count() != 0) {
        ZnStringRef errors = nullptr;
        FuzzCheck(Znexecerrors->CopyText(&errors), "the error list has text");
        FuzzCheck(ZnStringBeginsWithCString(errors, "218,", kZnStringOptionExact), "the error is 218");
        ZnValueRelease(errors);
        FuzzCheckNoPendingError("a 218 leaves nothing pending");
      } else {
        FuzzCheck(ZnErrorIsPending(), "a failure without 218 leaves the out-of-memory error");
        FuzzDropPendingError();
      }
    } else {
      FuzzCheck(result != nullptr, "a format that succeeds gives a string");
      FuzzCheck(Znexecerrors->Count() == 0, "a format that succeeds raises nothing");
      FuzzCheckNoPendingError("a format that succeeds leaves nothing pending");
    }
    ZnValueRelease(result);
  }
  for (ZnValueRef piece : pieces) ZnValueRelease(piece);
  return 0;
}
