// Process entry of kestrova.
#include <unistd.h>

#include "engine/process_entry.h"
#include "engine/system_services.h"
#include "runtime/runtime_startup.h"
#include "windows/win32_system.h"

int main(int argc, char** argv) {
  // The system services of this platform, made by engine initialisation.
  ZnSSystemSetMaker(ZnWin32SystemCreate);
  // The script's operators evaluate with the runtime library's operations.
  ZnRuntimeInitialize();
  return ZnEngineMain(argc, argv, environ);
}
