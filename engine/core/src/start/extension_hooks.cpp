// The extension language's start and stop, the list of extension hooks and
// the two questions asked of it.
#include "engine/extension_hooks.h"

#include "foundation/value.h"

ZnExtensionHook* Znextensionhooks = nullptr;

namespace {

const ZnEngineExtensionLanguageHooks* g_language = nullptr;

// The table of a kind-0 hook, or null for other kinds and empty tables.
const ZnExtensionHandlerCallbacks* ZnHandlerCallbacksOf(const ZnExtensionHook* hook) {
  if (hook->kind != kZnExtensionHookKindHandler) return nullptr;
  return static_cast<const ZnExtensionHandlerCallbacks*>(hook->callbacks);
}

}  // namespace

void ZnEngineSetExtensionLanguageHooks(const ZnEngineExtensionLanguageHooks* hooks) { g_language = hooks; }

bool ZnEngineExtensionModulesInitialize() {
  return g_language == nullptr || g_language->modules_initialize == nullptr || g_language->modules_initialize();
}

void ZnEngineExtensionModulesFinalize() {
  if (g_language != nullptr && g_language->modules_finalize != nullptr) g_language->modules_finalize();
}

bool ZnEngineExtensionScriptInitialize() {
  return g_language == nullptr || g_language->script_initialize == nullptr || g_language->script_initialize();
}

void ZnEngineExtensionScriptFinalize() {
  if (g_language != nullptr && g_language->script_finalize != nullptr) g_language->script_finalize();
}

ZnStringRef ZnEngineExtensionRunningResourceFolder() {
  if (g_language == nullptr || g_language->running_resource_folder == nullptr) return nullptr;
  return g_language->running_resource_folder();
}

bool ZnEngineRegisterExtensionHook(uint32_t kind, const void* callbacks) {
  void* block;
  if (!ZnMemoryNew(sizeof(ZnExtensionHook), &block)) return false;
  auto* hook = static_cast<ZnExtensionHook*>(block);
  hook->next = Znextensionhooks;
  hook->kind = kind;
  hook->callbacks = callbacks;
  Znextensionhooks = hook;
  return true;
}

void ZnEngineUnregisterExtensionHook(uint32_t kind, const void* callbacks) {
  for (ZnExtensionHook** link = &Znextensionhooks; *link != nullptr; link = &(*link)->next) {
    ZnExtensionHook* hook = *link;
    if (hook->kind == kind && hook->callbacks == callbacks) {
      *link = hook->next;
      ZnMemoryDelete(hook);
      return;
    }
  }
}

bool ZnEngineCallExtensionHooks(ZnNameRef name) {
  for (const ZnExtensionHook* hook = Znextensionhooks; hook != nullptr; hook = hook->next) {
    const ZnExtensionHandlerCallbacks* table = ZnHandlerCallbacksOf(hook);
    // A table without the callback cannot claim anything.
    if (table == nullptr || table->HandlesName == nullptr) continue;
    if (table->HandlesName(name)) return true;
  }
  return false;
}

bool ZnEngineCallExtensionHandler(ZnNameRef name, ZnParameter* parameters, int32_t* r_status) {
  for (const ZnExtensionHook* hook = Znextensionhooks; hook != nullptr; hook = hook->next) {
    const ZnExtensionHandlerCallbacks* table = ZnHandlerCallbacksOf(hook);
    if (table == nullptr || table->Call == nullptr) continue;
    int32_t status;
    if (table->Call(name, parameters, &status)) {
      *r_status = status;
      return true;
    }
  }
  return false;
}

bool ZnEngineHasExtensionHandlerAtEndOfPath() {
  for (const ZnExtensionHook* hook = Znextensionhooks; hook != nullptr; hook = hook->next) {
    const ZnExtensionHandlerCallbacks* table = ZnHandlerCallbacksOf(hook);
    if (table == nullptr || table->HandlesName != nullptr || table->Call == nullptr) continue;
    // The language's hook answers only for the modules loaded now.
    bool idle = g_language != nullptr && g_language->handler_hook == table && g_language->modules_loaded != nullptr &&
                !g_language->modules_loaded();
    if (!idle) return true;
  }
  return false;
}

bool ZnEngineCallExtensionHandlerAtEndOfPath(ZnNameRef name, ZnParameter* parameters, int32_t* r_status) {
  for (const ZnExtensionHook* hook = Znextensionhooks; hook != nullptr; hook = hook->next) {
    const ZnExtensionHandlerCallbacks* table = ZnHandlerCallbacksOf(hook);
    if (table == nullptr || table->HandlesName != nullptr || table->Call == nullptr) continue;
    int32_t status;
    if (table->Call(name, parameters, &status)) {
      *r_status = status;
      return true;
    }
  }
  return false;
}
