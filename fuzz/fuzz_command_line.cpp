// The command-line splitter that starts processes (the Windows rules). Any
// bytes split into arguments without reading past the input; arguments
// joined again by the system services' quoting split back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "windows/win32_system.h"
#include "winapi/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 14)) return 0;
  int count = -1;
  char** arguments = CommandLineToArgvWithLengthA(reinterpret_cast<const char*>(data), size, &count);
  FuzzCheck(arguments != nullptr, "a split");
  FuzzCheck(count >= 0 && arguments[count] == nullptr, "a terminated argument list");
  size_t total = 0;
  for (int i = 0; i < count; ++i) total += std::strlen(arguments[i]);
  FuzzCheck(total <= size, "no argument is longer than the line");
  char* line = nullptr;
  if (ZnWin32JoinCommandLine(arguments, count, &line)) {
    int again = -1;
    char** split = CommandLineToArgvA(line, &again);
    FuzzCheck(split != nullptr && again == count, "the joined line has as many arguments");
    for (int i = 0; i < count; ++i) FuzzCheck(std::strcmp(split[i], arguments[i]) == 0, "each argument comes back");
    LocalFree(split);
    std::free(line);
  }
  LocalFree(arguments);
  return 0;
}
