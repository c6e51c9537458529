// The elevated helper's block reader: the command-line block and the
// environment block read from any bytes, each count checked against its
// limit and against what remains, never reading past the input; a command
// line that decodes encodes back to a block that decodes the same.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "elevation/elevation_protocol.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t offset = 0;
  auto read_exactly = [&](uint8_t* out, size_t count) {
    if (count > size - offset) return false;
    std::memcpy(out, data + offset, count);
    offset += count;
    return true;
  };
  std::vector<uint8_t> line_block;
  if (!ZnElevationReadBlock(read_exactly, kZnElevationCommandLineLimit, &line_block)) return 0;
  FuzzCheck(line_block.size() <= kZnElevationCommandLineLimit, "the command line within its limit");
  std::string line;
  if (ZnElevationDecodeCommandLine(line_block, &line)) {
    std::string again = ZnElevationEncodeCommandLine(line);
    std::string decoded;
    FuzzCheck(ZnElevationDecodeCommandLine({again.begin() + 4, again.end()}, &decoded) && decoded == line,
              "a decoded command line encodes back");
  }
  std::vector<uint8_t> environment_block;
  if (!ZnElevationReadBlock(read_exactly, kZnElevationEnvironmentLimit, &environment_block)) return 0;
  FuzzCheck(offset <= size, "no read past the input");
  std::vector<std::string> entries;
  if (ZnElevationDecodeEnvironment(environment_block, &entries)) {
    for (const std::string& entry : ZnElevationChildEnvironment(entries))
      FuzzCheck(entry.find('\0') == std::string::npos, "no zero inside a variable");
  }
  return 0;
}
