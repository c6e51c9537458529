// The patch applier: the first two input bytes give the base's length, the
// base follows, and the rest is the patch. A patch that applies must give
// exactly the output length its header declares, in one write; one that
// fails writes nothing. No block may be allocated that the patch cannot
// fill (the sanitizers' allocation limit would catch a 2 GiB claim).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "installer/patch.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;

class CountingOutput final : public ZnPatchOutput {
 public:
  bool Write(const void*, uint64_t count) override {
    ++writes;
    written = count;
    return true;
  }
  int writes = 0;
  uint64_t written = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > kMaximumInput) return 0;
  const size_t base_size = std::min<size_t>(size - 2, size_t{data[0]} << 8 | data[1]);
  const uint8_t* base = data + 2;
  const uint8_t* patch = base + base_size;
  const size_t patch_size = size - 2 - base_size;
  ZnPatchMemoryStream patch_stream(patch, patch_size);
  ZnPatchMemoryStream base_stream(base, base_size);
  CountingOutput output;
  if (ZnPatchApply(&patch_stream, &base_stream, &output)) {
    FuzzCheck(patch_size >= 16, "a patch that applies has its header");
    const uint32_t declared =
        uint32_t{patch[12]} << 24 | uint32_t{patch[13]} << 16 | uint32_t{patch[14]} << 8 | patch[15];
    FuzzCheck(output.writes == 1 && output.written == declared, "the declared output in one write");
  } else {
    FuzzCheck(output.writes == 0, "a failed patch writes nothing");
  }
  return 0;
}
