// Putting the extension language into the engine.
#include "extension/extension_language.h"

#include "browser/browser.h"
#include "engine/extension_hooks.h"
#include "extension/canvas_values.h"
#include "extension/engine_module.h"
#include "extension/loaded_extensions.h"
#include "extension/widget.h"
#include "extension/widget_control.h"
#include "extension/widget_module.h"
#include "extension/widget_statements.h"
#include "script/runtime_binding.h"
#include "vm/foreign.h"
#include "vm/module.h"
#include "vm/vm_startup.h"
#include "vm/standard_modules.h"

namespace {

bool HandleCall(ZnNameRef name, ZnParameter* parameters, int32_t* r_status) {
  int32_t status = ZnEngineHandleExtensionMessage(name, parameters);
  if (status == kZnExecStatusNotHandled) return false;
  *r_status = status;
  return true;
}

// The hook names no handler at parse time: modules load while scripts run,
// so their handlers are offered at the end of the message path only.
const ZnExtensionHandlerCallbacks kHandlerHook = {nullptr, HandleCall};

bool ScriptInitialize() {
  if (!ZnScriptInitialize()) return false;
  if (!ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kHandlerHook)) {
    ZnScriptFinalize();
    return false;
  }
  return true;
}

void ScriptFinalize() {
  ZnEngineUnregisterExtensionHook(kZnExtensionHookKindHandler, &kHandlerHook);
  ZnEngineUnloadAllExtensions();
  ZnScriptFinalize();
}

ZnStringRef RunningResourceFolder() { return ZnExtensionGetResourceFolder(ZnScriptGetCurrentModule()); }

const ZnEngineExtensionLanguageHooks kLanguageHooks = {ZnScriptModulesInitialize, ZnScriptModulesFinalize,
                                                       ScriptInitialize,          ScriptFinalize,
                                                       RunningResourceFolder,     &kHandlerHook,
                                                       ZnEngineExtensionsLoaded};

// The canvas module starts with the other modules; from then on widgets
// paint through it.
bool CanvasInitialize() {
  if (!ZnCanvasInitialize()) return false;
  ZnWidgetUseCanvasForPainting(true);
  return true;
}
void CanvasFinalize() {
  ZnWidgetUseCanvasForPainting(false);
  ZnCanvasFinalize();
}

ZnScriptModuleLibraryHooks MakeModuleHooks() {
  ZnScriptModuleLibraryHooks hooks;
  hooks.canvas_initialize = CanvasInitialize;
  hooks.canvas_finalize = CanvasFinalize;
  hooks.engine_initialize = ZnEngineModuleInitialize;
  hooks.engine_finalize = ZnEngineModuleFinalize;
  // The widget module: its error types, the widget value type, popups.
  hooks.widget_initialize = ZnWidgetModuleInitialize;
  hooks.widget_finalize = ZnWidgetModuleFinalize;
  // The browser library starts with the modules; its finalise deletes the
  // factories, which shuts the web engine down.
  hooks.browser_initialize = ZnBrowserLibraryInitialize;
  hooks.browser_finalize = ZnBrowserLibraryFinalize;
  return hooks;
}
const ZnScriptModuleLibraryHooks kModuleHooks = MakeModuleHooks();

// The statements' operations, under the runtime's method names.
void LoadFromFile(ZnExecContext& context, ZnValueRef path, ZnStringRef resource_path) {
  ZnEngineLoadExtensionFromFile(context, path, resource_path);
}
void LoadFromData(ZnExecContext& context, ZnValueRef data, ZnStringRef resource_path) {
  ZnEngineLoadExtensionFromData(context, data, resource_path);
}
void Unload(ZnExecContext& context, ZnStringRef name) { ZnEngineUnloadExtension(context, name); }

const ZnMethod kMethods[] = {
    ZnMethodRow<LoadFromData>("Engine.LoadExtensionFromData"),
    ZnMethodRow<LoadFromFile>("Engine.LoadExtensionFromFile"),
    ZnMethodRow<Unload>("Engine.UnloadExtension"),
};
const ZnRuntimeModule kEngineExtensionModule = {
    "Engine", kMethods, sizeof kMethods / sizeof kMethods[0], nullptr, 0, nullptr, 0, nullptr, 0};

// The statements with a widget target, and the script editor's and the
// message box's: tables of their modules beside the runtime's own (each
// sorted by name).
const ZnMethod kInterfaceMethods[] = {
    ZnMethodRow<ZnInterfaceExecDoInWidget>("Interface.DoInWidget"),
    ZnMethodRow<ZnInterfaceExecGoBackInWidget>("Interface.GoBackInWidget"),
    ZnMethodRow<ZnInterfaceExecGoForwardInWidget>("Interface.GoForwardInWidget"),
    ZnMethodRow<ZnInterfaceExecLaunchUrlInWidget>("Interface.LaunchUrlInWidget"),
    ZnMethodRow<ZnInterfaceExecPopupWidget>("Interface.PopupWidget"),
};
const ZnRuntimeModule kInterfaceWidgetModule = {"Interface", kInterfaceMethods,
                                                sizeof kInterfaceMethods / sizeof kInterfaceMethods[0],
                                                nullptr, 0, nullptr, 0, nullptr, 0};
const ZnMethod kIdeMethods[] = {
    ZnMethodRow<ZnIdeExecHideMessageBox>("Ide.HideMessageBox"),
    ZnMethodRow<ZnIdeExecPutIntoMessage>("Ide.PutIntoMessage"),
    ZnMethodRow<ZnIdeExecShowMessageBox>("Ide.ShowMessageBox"),
};
const ZnRuntimeModule kIdeModule = {
    "Ide", kIdeMethods, sizeof kIdeMethods / sizeof kIdeMethods[0], nullptr, 0, nullptr, 0, nullptr, 0};
const ZnRuntimeModule* const kExtraModules[] = {&kEngineExtensionModule, &kInterfaceWidgetModule, &kIdeModule};
constexpr uint32_t kExtraModuleCount = sizeof kExtraModules / sizeof kExtraModules[0];

}  // namespace

void ZnExtensionLanguageInstall() {
  ZnScriptSetModuleLibraryHooks(&kModuleHooks);
  ZnEngineSetExtensionLanguageHooks(&kLanguageHooks);
  ZnRuntimeExtraModulesBind(kExtraModules, kExtraModuleCount);
  // Widget controls: the stack reader's class, "create widget" and the
  // event manager.
  ZnWidgetsInstall();
}

void ZnExtensionLanguageRemove() {
  ZnWidgetsRemove();
  ZnRuntimeExtraModulesBind(nullptr, 0);
  ZnEngineSetExtensionLanguageHooks(nullptr);
  ZnScriptSetModuleLibraryHooks(nullptr);
}
