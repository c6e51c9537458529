// Process entry of kestrova: the libraries put together, then the engine.
#include <unistd.h>

#include "engine/process_entry.h"
#include "kestrova/program_libraries.h"

int main(int argc, char** argv) {
  ZnProgramInstallLibraries();
  int status = ZnEngineMain(argc, argv, environ);
  ZnProgramRemoveLibraries();
  return status;
}
