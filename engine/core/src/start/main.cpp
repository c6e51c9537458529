// Process entry of kestrova.
#include <unistd.h>

#include "engine/process_entry.h"
#include "objects/objects_startup.h"
#include "runtime/runtime_startup.h"

int main(int argc, char** argv) {
  // The script's operators evaluate with the runtime library's operations;
  // the object model brings the deletion pools and the message path of
  // handler calls.
  ZnRuntimeInitialize();
  ZnObjectsInitialize();
  int status = ZnEngineMain(argc, argv, environ);
  ZnObjectsFinalize();
  return status;
}
