// make-hc-stack: writes a HyperCard stack file from a text description (see
// hc_stack_description.cpp), as a bare data fork, MacBinary or BinHex 4.0.
//
//   make-hc-stack [--form bare|macbinary|binhex] [--name NAME] [--type TYPE] DESCRIPTION OUTPUT
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "hc_stack_writer.h"

// Parses options, turns the description into a plan, builds both forks from it and wraps them in
// the chosen form. Status 2 means bad usage, 1 a failed read, parse or write; the output is opened
// only after parsing succeeds, so a bad description leaves an existing file untouched.
int main(int argc, char** argv) {
  std::string form = "bare", name = "Test Stack", type = "STAK";
  int at = 1;
  // Options go in pairs: with "--form binhex in out", argc is 5 and at stops at 3, leaving the two
  // paths.
  for (; at + 1 < argc && std::strncmp(argv[at], "--", 2) == 0; at += 2) {
    if (std::strcmp(argv[at], "--form") == 0) form = argv[at + 1];
    else if (std::strcmp(argv[at], "--name") == 0) name = argv[at + 1];
    else if (std::strcmp(argv[at], "--type") == 0) type = argv[at + 1];
    else break;
  }
  if (argc - at != 2 || (form != "bare" && form != "macbinary" && form != "binhex")) {
    std::fprintf(stderr, "usage: make-hc-stack [--form bare|macbinary|binhex] [--name NAME] [--type TYPE] "
                         "DESCRIPTION OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[at], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make-hc-stack: cannot read %s\n", argv[at]);
    return 1;
  }
  std::stringstream text;
  // An empty file sets failbit on text, but str() still yields an empty string for the parser.
  text << in.rdbuf();
  HcStackPlan plan;
  std::string error;
  if (!ParseHcStackDescription(text.str(), plan, error)) {
    std::fprintf(stderr, "make-hc-stack: %s: %s\n", argv[at], error.c_str());
    return 1;
  }
  std::vector<uint8_t> data = HcWriteDataFork(plan), resources = HcWriteResourceFork(plan);
  // The bare form drops the resource fork, name and type.
  std::vector<uint8_t> file = form == "bare"        ? data
                              : form == "macbinary" ? HcWrapMacBinary(name, type, data, resources)
                                                    : HcWrapBinHex(name, type, data, resources);
  std::ofstream out(argv[at + 1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  // Also catches a failed open, since write leaves the stream failed.
  if (!out) {
    std::fprintf(stderr, "make-hc-stack: cannot write %s\n", argv[at + 1]);
    return 1;
  }
  return 0;
}
