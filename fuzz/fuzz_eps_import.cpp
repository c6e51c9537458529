// The EPS reader: a DOS EPS binary header names a section inside the file,
// the text never grows, the box has area and page offsets point at
// "%%Page:" comments of the text.
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "media/eps_parse.h"

namespace {

constexpr size_t kMaximumInput = 1 << 18;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaximumInput) return 0;
  ZnEpsDocument document;
  if (!ZnEpsParse(data, static_cast<uint32_t>(size), &document)) return 0;
  FuzzCheck(document.text.size() <= size, "the text is no longer than the file");
  FuzzCheck(document.box_width > 0 && document.box_height > 0, "the box has area");
  for (uint32_t offset : document.page_offsets) {
    FuzzCheck(offset >= 1 && offset + 7 <= document.text.size(), "a page offset lies in the text");
    FuzzCheck(std::memcmp(document.text.data() + offset, "%%Page:", 7) == 0, "a page offset names a page comment");
  }
  return 0;
}
