// kestrova-kmod: turns a module text into a module file that scripts load
// with "load extension from file" (or from data).
//
//   kestrova-kmod INPUT.kmod [-o OUTPUT]
//
// The output is INPUT with its extension replaced by ".kmodule" unless -o
// names it. Failures name the line and exit with status 1; a bad command
// line gives the usage and status 2.
#include <cstdio>
#include <cstring>
#include <string>

#include "file_text.h"
#include "foundation/foundation.h"
#include "kmod/assembler.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: kestrova-kmod INPUT.kmod [-o OUTPUT]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string input, output;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-o") == 0) {
      if (i + 1 == argc) return Usage();
      output = argv[++i];
    } else if (argv[i][0] == '-' || !input.empty()) {
      return Usage();
    } else {
      input = argv[i];
    }
  }
  if (input.empty()) return Usage();
  if (output.empty()) {
    size_t dot = input.rfind('.');
    size_t slash = input.rfind('/');
    output = (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? input.substr(0, dot) : input) +
             ".kmodule";
  }
  std::string text;
  if (!ZnKmodReadFile(input, &text)) {
    std::fprintf(stderr, "kestrova-kmod: can't read %s\n", input.c_str());
    return 1;
  }
  if (!ZnInitialize()) {
    std::fprintf(stderr, "kestrova-kmod: the foundation failed to start\n");
    return 1;
  }
  std::string module, error;
  int status = 0;
  if (!ZnKmodAssemble(text, input, &module, &error)) {
    std::fprintf(stderr, "kestrova-kmod: %s\n", error.c_str());
    status = 1;
  } else if (!ZnKmodWriteFile(output, module)) {
    std::fprintf(stderr, "kestrova-kmod: can't write %s\n", output.c_str());
    status = 1;
  }
  ZnFinalize();
  return status;
}
