// Process entry of kestrova. At this stage the program starts the foundation
// and stops it again; engine start-up arrives with the engine core.
#include <cstdio>

#include "foundation/foundation.h"

int main() {
  if (!ZnInitialize()) {
    std::fprintf(stderr, "ERROR: Initialization Error: unknown reason\n");
    return 255;
  }
  ZnFinalize();
  return 0;
}
