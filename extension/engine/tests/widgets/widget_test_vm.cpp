// Starting and stopping the extension language for the widget tests.
#include "extension/extension_language.h"
#include "extension/loaded_extensions.h"
#include "vm/standard_modules.h"
#include "vm/vm_startup.h"

namespace widget_test {

bool StartExtensionLanguage() {
  ZnExtensionLanguageInstall();
  return ZnScriptModulesInitialize() && ZnScriptInitialize();
}

void StopExtensionLanguage() {
  ZnEngineUnloadAllExtensions();
  ZnScriptFinalize();
  ZnScriptModulesFinalize();
  ZnExtensionLanguageRemove();
}

}  // namespace widget_test
