// Process entry of kestrova.
#include <unistd.h>

#include "engine/process_entry.h"
#include "runtime/runtime_startup.h"

int main(int argc, char** argv) {
  // The script's operators evaluate with the runtime library's operations.
  ZnRuntimeInitialize();
  return ZnEngineMain(argc, argv, environ);
}
