// The main of every unit-test program: the foundation is started once for all tests
// and stopped at the end, so leaks at finalise show up in sanitizer runs.
#include <gtest/gtest.h>

#include "foundation/foundation.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!ZnInitialize()) {
    std::fprintf(stderr, "foundation failed to initialise\n");
    return 2;
  }
  int result = RUN_ALL_TESTS();
  ZnFinalize();
  return result;
}
