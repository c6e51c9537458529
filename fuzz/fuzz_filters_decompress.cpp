// The decompress function: the input is taken as gzip data. Checks that it
// decompresses, or fails with 141 exactly when the data does not begin like
// gzip data and with 142 otherwise, leaving nothing pending; and that what
// it gives survives the compress function and decompressing again.
#include <cstdint>

#include "engine/exec_context.h"
#include "fuzz_runtime_support.h"
#include "runtime/filters_codecs.h"

namespace {

// Deflate expands at most about 1032 to 1: this keeps every output small.
constexpr size_t kMaximumInput = 1 << 14;

bool BeginsLikeGzip(const uint8_t* data, size_t size) {
  return size >= 10 && data[0] == 0x1F && data[1] == 0x8B && data[2] == 0x08 && data[3] < 32;
}

bool RaisedOnly(const char* prefix) {
  const char* const prefixes[] = {prefix, nullptr};
  return FuzzRaisedOneOf(prefixes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartRuntime();
  if (size > kMaximumInput) return 0;

  ZnDataRef input = nullptr;
  FuzzCheck(ZnDataCreateWithBytes(data, static_cast<uint32_t>(size), &input), "the data is made");
  ZnExecContext context;
  Znexecerrors->Clear();
  ZnDataRef output = nullptr;
  ZnFiltersEvalDecompress(context, input, &output);
  FuzzCheckNoPendingError("decompressing leaves nothing pending");
  if (context.IsFailedStatus()) {
    FuzzCheck(output == nullptr, "a failure gives nothing");
    FuzzCheck(RaisedOnly(BeginsLikeGzip(data, size) ? "142," : "141,"), "141 for no gzip data, else 142");
  } else {
    FuzzCheck(BeginsLikeGzip(data, size), "only gzip data decompresses");
    ZnDataRef packed = nullptr;
    ZnDataRef unpacked = nullptr;
    ZnFiltersEvalCompress(context, output, &packed);
    ZnFiltersEvalDecompress(context, packed, &unpacked);
    FuzzCheck(!context.IsFailedStatus() && ZnDataIsEqualTo(unpacked, output), "the bytes survive a round trip");
    ZnValueRelease(unpacked);
    ZnValueRelease(packed);
  }
  ZnValueRelease(output);
  ZnValueRelease(input);
  return 0;
}
