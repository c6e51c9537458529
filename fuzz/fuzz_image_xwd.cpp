// The XWD reader over a memory stream: header and frames under the pixel
// cap, without a crash or a read past the input.
#include "fuzz_image_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzDecodeImage(data, size, kZnImageFormatXWD);
  return 0;
}
