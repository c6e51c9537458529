// kestrova-kmod-embed: assembles the module texts compiled into the program
// and writes them, in the order given, as the machine's table of embedded
// modules (a C++ source).
//
//   kestrova-kmod-embed OUTPUT.cpp MODULE.kmod ...
#include <cstdio>
#include <string>
#include <vector>

#include "file_text.h"
#include "foundation/foundation.h"
#include "kmod/assembler.h"

namespace {

// The module's name: the first word after "module" in its text.
std::string ModuleName(const std::string& text) {
  size_t at = text.find("\nmodule ");
  at = text.compare(0, 7, "module ") == 0 ? 7 : at == std::string::npos ? std::string::npos : at + 8;
  if (at == std::string::npos) return std::string();
  size_t end = text.find_first_of(" \t\r\n", at);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kestrova-kmod-embed OUTPUT.cpp MODULE.kmod ...\n");
    return 2;
  }
  if (!ZnInitialize()) return 1;
  std::string source =
      "// Made at build time by kestrova-kmod-embed from the module texts of the program.\n"
      "#include \"vm/module.h\"\n\nnamespace {\n\n";
  std::string table = "const ZnScriptEmbeddedModule kZnScriptEmbeddedModules[] = {\n";
  int status = 0;
  for (int i = 2; i < argc && status == 0; ++i) {
    std::string text, module, error;
    if (!ZnKmodReadFile(argv[i], &text)) {
      std::fprintf(stderr, "kestrova-kmod-embed: can't read %s\n", argv[i]);
      status = 1;
      break;
    }
    if (!ZnKmodAssemble(text, argv[i], &module, &error)) {
      std::fprintf(stderr, "kestrova-kmod-embed: %s\n", error.c_str());
      status = 1;
      break;
    }
    std::string symbol = "kModule" + std::to_string(i - 2);
    source += "const uint8_t " + symbol + "[] = {";
    for (size_t b = 0; b < module.size(); ++b) {
      if (b % 20 == 0) source += "\n   ";
      char hex[8];
      std::snprintf(hex, sizeof hex, " 0x%02X,", static_cast<unsigned char>(module[b]));
      source += hex;
    }
    source += "\n};\n\n";
    table += "    {\"" + ModuleName(text) + "\", " + symbol + ", " + std::to_string(module.size()) + "},\n";
  }
  ZnFinalize();
  if (status != 0) return status;
  table += "};\n";
  source += "}  // namespace\n\n";
  source += "extern const ZnScriptEmbeddedModule kZnScriptEmbeddedModules[];\n";
  source += "extern const uint32_t kZnScriptEmbeddedModuleCount;\n";
  source += table;
  source += "const uint32_t kZnScriptEmbeddedModuleCount = sizeof kZnScriptEmbeddedModules / "
            "sizeof kZnScriptEmbeddedModules[0];\n";
  std::string existing;
  if (ZnKmodReadFile(argv[1], &existing) && existing == source) return 0;
  if (!ZnKmodWriteFile(argv[1], source)) {
    std::fprintf(stderr, "kestrova-kmod-embed: can't write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
