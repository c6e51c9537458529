// The extension modules that scripts loaded: the list, newest first,
// loading and unloading, resource paths and the library resolver.
#include "extension/loaded_extensions.h"

#include "engine/extension_hooks.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "loading/loaded_extensions_private.h"
#include "script/exec_context_ops.h"
#include "script/secure_mode.h"
#include "vm/foreign.h"

ZnLoadedExtension* Znloadedextensions = nullptr;
bool Znextensionindexstale = true;

namespace {

// The result takes the message of the pending extension error (caught),
// else the text.
void SetResultFromError(const char* otherwise) {
  ZnErrorRef error = nullptr;
  if (ZnErrorCatch(&error)) {
    ZnResultSetToValue(ZnErrorGetMessage(error));
    ZnValueRelease(error);
    return;
  }
  ZnResultSetToCString(otherwise);
}

ZnLoadedExtension* NodeOf(ZnScriptModuleRef module) {
  for (ZnLoadedExtension* node = Znloadedextensions; node != nullptr; node = node->next)
    if (node->module == module) return node;
  return nullptr;
}

void DestroyNode(ZnLoadedExtension* node) {
  ZnScriptInstanceRelease(node->instance);
  ZnScriptModuleRelease(node->module);
  ZnValueRelease(node->name);
  ZnValueRelease(node->resource_path);
  delete node;
}

bool ExternalsAllowed(ZnExecContext& context) {
  if (ZnSecureAllowsExternals()) return true;
  ZnExecContextThrow(context, kZnExecErrorExtensionSecure, ZnSTR("external"));
  return false;
}

}  // namespace

void ZnEngineLoadExtensionFromFile(ZnExecContext& context, ZnStringRef path, ZnStringRef resource_path) {
  ZnResultClear();
  if (!ExternalsAllowed(context)) return;
  ZnStringRef resolved = nullptr;
  if (!ZnSPathResolve(path, &resolved)) {
    ZnExecDropPendingError();
    ZnResultSetToCString("can't open file");
    return;
  }
  ZnDataRef data = nullptr;
  const char* failure = nullptr;
  bool read = ZnSFileReadAllData(resolved, &data, &failure);
  ZnValueRelease(resolved);
  if (!read) {
    ZnExecDropPendingError();
    ZnResultSetToCString(failure != nullptr ? failure : "can't open file");
    return;
  }
  ZnScriptSetLibraryResolver(ZnEngineResolveExtensionLibrary);
  ZnEngineLoadExtensionFromData(context, data, resource_path);
  ZnValueRelease(data);
}

void ZnEngineLoadExtensionFromData(ZnExecContext& context, ZnDataRef data, ZnStringRef resource_path) {
  ZnResultClear();
  if (!ExternalsAllowed(context)) return;
  ZnScriptModuleRef module = nullptr;
  if (!ZnScriptCreateModuleFromData(data, &module)) {
    SetResultFromError("failed to load module");
    return;
  }
  if (ZnEngineRegisterExtension(module) && resource_path != nullptr)
    ZnEngineSetExtensionResourcePath(module, resource_path);
  ZnScriptModuleRelease(module);
}

bool ZnEngineRegisterExtension(ZnScriptModuleRef module) {
  if (!ZnScriptModuleMakeUsable(module)) {
    SetResultFromError("module is not usable");
    return false;
  }
  ZnScriptInstanceRef instance = nullptr;
  if (ZnScriptModuleIsLibrary(module) && !ZnScriptInstanceCreate(module, &instance)) {
    ZnExecDropPendingError();
    ZnResultSetToCString("could not instantiate module");
    return false;
  }
  auto* node = new (std::nothrow) ZnLoadedExtension();
  if (node == nullptr) {
    ZnScriptInstanceRelease(instance);
    ZnResultSetToCString("could not instantiate module");
    return false;
  }
  node->name = ZnValueRetain(ZnScriptModuleGetName(module));
  node->module = ZnScriptModuleRetain(module);
  node->instance = instance;
  node->next = Znloadedextensions;
  Znloadedextensions = node;
  Znextensionindexstale = true;
  ZnEngineExtensionModulesChanged();
  return true;
}

void ZnEngineUnloadExtension(ZnExecContext&, ZnStringRef name) {
  ZnNameRef key = nullptr;
  if (!ZnNameCreate(name, &key)) {
    ZnExecDropPendingError();
    return;
  }
  ZnLoadedExtension** link = &Znloadedextensions;
  while (*link != nullptr && !ZnNameIsEqualToCaseless((*link)->name, key)) link = &(*link)->next;
  ZnValueRelease(key);
  if (*link == nullptr) {
    ZnResultSetToCStringChecked("module not loaded");
    return;
  }
  ZnLoadedExtension* node = *link;
  uint32_t expected = node->instance != nullptr ? 2 : 1;
  if (ZnScriptModuleGetRetainCount(node->module) != expected) {
    ZnResultSetToCStringChecked("module in use");
    return;
  }
  *link = node->next;
  DestroyNode(node);
  Znextensionindexstale = true;
  ZnEngineExtensionModulesChanged();
}

bool ZnEngineSetExtensionResourcePath(ZnScriptModuleRef module, ZnStringRef path) {
  ZnLoadedExtension* node = NodeOf(module);
  if (node == nullptr) return false;
  ZnStringRef resolved = nullptr;
  if (!ZnSPathResolve(path, &resolved)) {
    ZnExecDropPendingError();
    return false;
  }
  ZnValueRelease(node->resource_path);
  node->resource_path = resolved;
  return true;
}

bool ZnEngineResolveExtensionLibrary(ZnScriptModuleRef module, ZnStringRef name, ZnStringRef* r_path) {
  ZnLoadedExtension* node = NodeOf(module);
  if (node == nullptr || node->resource_path == nullptr || ZnStringGetLength(node->resource_path) == 0) return false;
  return ZnStringFormat(r_path, "%@/code/linux-x86_64/%@.so", node->resource_path, name);
}

ZnStringRef ZnExtensionGetResourceFolder(ZnScriptModuleRef module) {
  ZnLoadedExtension* node = NodeOf(module);
  return node != nullptr ? node->resource_path : nullptr;
}

bool ZnEngineExtensionsLoaded() { return Znloadedextensions != nullptr; }

void ZnEngineUnloadAllExtensions() {
  while (Znloadedextensions != nullptr) {
    ZnLoadedExtension* node = Znloadedextensions;
    Znloadedextensions = node->next;
    DestroyNode(node);
  }
  Znextensionindexstale = true;
  ZnEngineExtensionModulesChanged();
  ZnExtensionReleaseHandlerIndex();
}
