// The parser of a gradient's ramp text: it stays inside the text, keeps at
// most 255 stops in ascending order with offsets in 0..65535, and the text
// it writes for them reads back to the same stops.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "objects/graphic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  std::vector<ZnGradientRampStop> ramp;
  if (!ZnGradientParseRamp(reinterpret_cast<const char*>(data), size, &ramp)) return 0;
  FuzzCheck(ramp.size() <= 255, "at most 255 stops");
  for (size_t i = 0; i < ramp.size(); ++i) {
    FuzzCheck(ramp[i].offset <= 65535, "offsets within the ramp");
    FuzzCheck(i == 0 || ramp[i - 1].offset <= ramp[i].offset, "stops in order");
  }
  const std::string text = ZnGradientFormatRamp(ramp);
  std::vector<ZnGradientRampStop> again;
  FuzzCheck(ZnGradientParseRamp(text.data(), text.size(), &again), "the written text reads");
  FuzzCheck(again.size() == ramp.size(), "as many stops");
  for (size_t i = 0; i < ramp.size(); ++i) {
    FuzzCheck(again[i].offset == ramp[i].offset, "the same offsets");
    FuzzCheck(again[i].color == ramp[i].color, "the same colours");
  }
  return 0;
}
