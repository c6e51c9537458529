#include <cstdio>

#include "commands/commands.h"

const char kUsage[] =
    "usage: kestrova-pack COMMAND ARGUMENTS\n"
    "\n"
    "  build -o OUT --main FILE [--aux FILE]... [--startup FILE] [--payload DIR] [--engine PATH] [--dat]\n"
    "      Writes OUT, a copy of the engine (default: the kestrova beside this program) with the\n"
    "      installer's sections added. FILE is a stack file or a script-only stack; --aux may be\n"
    "      given any number of times. The start-up script runs once the whole project checked\n"
    "      out. Script-only stacks and the start-up script are compiled as the engine compiles\n"
    "      them, and one that does not compile is refused with its line and column. A\n"
    "      script-only stack without a byte-order mark whose bytes are UTF-8 is stored with the\n"
    "      UTF-8 mark (the installer reads text without one as Windows-1252). The payload is a\n"
    "      ZIP of every regular file under DIR: manifest.txt first (the packer writes it), then\n"
    "      the files in sorted path order, each deflated or stored. With --dat the project goes\n"
    "      into OUT.dat beside the installer, which then reads it from there.\n"
    "  list OUT\n"
    "      Prints the payload's members with their sizes.\n"
    "  verify OUT\n"
    "      Checks the sections, the project (read as the installer reads it, every digest\n"
    "      compared), the ZIP directory, the manifest and every member's CRC-32;\n"
    "      exits 0, or 1 with the first fault.\n"
    "  mkpatch OLD NEW PATCH\n"
    "      Writes PATCH, which turns OLD into NEW when a payload patch is applied.\n"
    "  --help\n"
    "      Prints this text.\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "kestrova-pack: %s\n", message.c_str());
  return 1;
}
