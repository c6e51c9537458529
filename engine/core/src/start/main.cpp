// Process entry of kestrova.
#include <unistd.h>

#include "engine/process_entry.h"
#include "engine/system_services.h"
#include "images/images_startup.h"
#include "installer/installer_startup.h"
#include "objects/objects_startup.h"
#include "runtime/runtime_startup.h"
#include "windows/win32_system.h"

int main(int argc, char** argv) {
  // The system services of this platform, made by engine initialisation.
  ZnSSystemSetMaker(ZnWin32SystemCreate);
  // The script's operators evaluate with the runtime library's operations;
  // the object model brings the deletion pools and the message path of
  // handler calls, and the installer mode its start-up.
  ZnRuntimeInitialize();
  ZnInstallerInitialize();
  // The image library: its representation cache with the memory limit.
  ZnImagesInitialize();
  int status = ZnEngineMain(argc, argv, environ);
  ZnObjectsFinalize();
  return status;
}
