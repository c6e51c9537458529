// The main of the unit-test programs that reach the operating system
// through the system services: the foundation and this platform's system
// object are started once for all tests and stopped at the end.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "windows/win32_system.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!ZnInitialize()) {
    std::fprintf(stderr, "foundation failed to initialise\n");
    return 2;
  }
  ZnWin32SystemInstall();
  if (!ZnSSystemEnsureInitialized()) {
    std::fprintf(stderr, "the system services failed to initialise\n");
    return 2;
  }
  int result = RUN_ALL_TESTS();
  ZnSSystemFinalize();
  ZnFinalize();
  return result;
}
