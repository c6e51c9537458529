// kestrova-pack: builds installers (a copy of the engine with its project
// and payload sections), lists and verifies them, and makes patches.
#include <cstdio>
#include <cstring>

#include "commands/commands.h"
#include "engine/system_services.h"
#include "foundation/value.h"
#include "windows/win32_system.h"

int main(int argc, char** argv) {
  if (argc < 2) return Fail("no command (try --help)");
  const std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const Arguments arguments(argv + 2, argv + argc);
  int (*run)(const Arguments&) = command == "build"     ? RunBuild
                                 : command == "list"    ? RunList
                                 : command == "verify"  ? RunVerify
                                 : command == "mkpatch" ? RunMakePatch
                                                        : nullptr;
  if (run == nullptr) return Fail("unknown command \"" + command + "\" (try --help)");
  // Member names are foundation strings, compared as the engine compares them.
  if (!ZnInitialize()) return Fail("cannot start the foundation");
  // Verifying reads the project through the system services, as the engine does.
  ZnWin32SystemInstall();
  if (!ZnSSystemEnsureInitialized()) {
    ZnFinalize();
    return Fail("cannot start the system services");
  }
  const int status = run(arguments);
  ZnSSystemFinalize();
  ZnFinalize();
  return status;
}
