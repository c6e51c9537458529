// The callbacks text of players: every entry's message and parameter come
// from the text, and the parse ends.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "media/player_callbacks.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaximumInput) return 0;
  const char* text = reinterpret_cast<const char*>(data);
  std::vector<ZnPlayerCallback> entries;
  ZnPlayerParseCallbacks(text, size, &entries);
  FuzzCheck(entries.size() <= size, "no more entries than commas");
  const std::string whole(text, size);
  for (const ZnPlayerCallback& entry : entries) {
    FuzzCheck(entry.message.size() <= size && entry.parameter.size() <= size, "the parts fit the text");
    FuzzCheck(whole.find(entry.message) != std::string::npos, "the message is in the text");
    FuzzCheck(whole.find(entry.parameter) != std::string::npos, "the parameter is in the text");
  }
  return 0;
}
