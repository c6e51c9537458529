// Installing every library of the program in the order they build on each
// other.
#include "kestrova/program_libraries.h"

#include "extension/extension_language.h"
#include "externals/external_loading.h"
#include "images/images_startup.h"
#include "installer/installer_startup.h"
#include "objects/objects_startup.h"
#include "runtime/runtime_startup.h"
#include "script/script_startup.h"
#include "windows/win32_screen.h"
#include "windows/win32_system.h"

void ZnProgramInstallLibraries() {
  ZnWin32SystemInstall();
  // The Windows screen, which the engine makes when it runs with a user
  // interface.
  ZnWin32ScreenInstall();
  // The script's operators evaluate with the runtime library's operations.
  ZnRuntimeInitialize();
  ZnScriptInstallHooks();
  // The object model brings the deletion pools, the stacks and the message
  // path of handler calls; the installer mode its start-up.
  ZnObjectsInitialize();
  ZnProgramInstallFonts();
  // Objects' native layers are the Windows screen's.
  ZnProgramInstallNativeLayers();
  // Players play through GStreamer where the screen has a user interface.
  ZnProgramInstallPlatformPlayers();
  ZnInstallerInitialize();
  // The image library: its representation cache with the memory limit
  // (empty until a control takes a picture).
  ZnImagesInitialize();
  // The extension language: its machine starts with the process, and its
  // modules' handlers come last on the message path.
  ZnExtensionLanguageInstall();
  // Browsers ask the user for the credentials a page needs.
  ZnProgramInstallBrowserCredentials();
  // The plug-ins that stacks name in their externals.
  ZnExternalsInstall();
}

void ZnProgramRemoveLibraries() {
  ZnExternalsRemove();
  ZnProgramRemoveBrowserCredentials();
  ZnExtensionLanguageRemove();
  ZnInstallerFinalize();
  ZnProgramRemovePlatformPlayers();
  ZnProgramRemoveNativeLayers();
  ZnObjectsFinalize();
  ZnProgramRemoveFonts();
  ZnScriptRemoveHooks();
  ZnRuntimeFinalize();
  ZnWin32ScreenRemove();
  ZnWin32SystemRemove();
}
