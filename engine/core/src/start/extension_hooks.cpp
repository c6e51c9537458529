// The extension language's start and stop, the list of extension hooks and
// the two questions asked of it.
#include "engine/extension_hooks.h"

#include "foundation/value.h"

ZnExtensionHook* Znextensionhooks = nullptr;

namespace {

const ZnEngineExtensionLanguageHooks* g_language = nullptr;

// What ZnEngineHasExtensionHandlerAtEndOfPath answered, kept while it
// stands: every message that passes to the end of the path asks, and the
// answer changes only when a hook comes or goes, the language is put in or
// taken out, or the language's modules are loaded or unloaded.
enum : uint8_t { kEndOfPathUnknown, kEndOfPathNone, kEndOfPathSome };
uint8_t g_end_of_path = kEndOfPathUnknown;

// The table of a kind-0 hook, or null for other kinds and empty tables.
const ZnExtensionHandlerCallbacks* ZnHandlerCallbacksOf(const ZnExtensionHook* hook) {
  if (hook->kind != kZnExtensionHookKindHandler) return nullptr;
  return static_cast<const ZnExtensionHandlerCallbacks*>(hook->callbacks);
}

}  // namespace

void ZnEngineSetExtensionLanguageHooks(const ZnEngineExtensionLanguageHooks* hooks) {
  g_language = hooks;
  g_end_of_path = kEndOfPathUnknown;
}

void ZnEngineExtensionModulesChanged() { g_end_of_path = kEndOfPathUnknown; }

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
  g_end_of_path = kEndOfPathUnknown;
  return true;
}

void ZnEngineUnregisterExtensionHook(uint32_t kind, const void* callbacks) {
  for (ZnExtensionHook** link = &Znextensionhooks; *link != nullptr; link = &(*link)->next) {
    ZnExtensionHook* hook = *link;
    if (hook->kind == kind && hook->callbacks == callbacks) {
      *link = hook->next;
      ZnMemoryDelete(hook);
      g_end_of_path = kEndOfPathUnknown;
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
  // Without hooks there is nothing to ask (and nothing kept to read).
  if (Znextensionhooks == nullptr) return false;
  if (g_end_of_path != kEndOfPathUnknown) return g_end_of_path == kEndOfPathSome;
  bool some = false;
  for (const ZnExtensionHook* hook = Znextensionhooks; hook != nullptr && !some; hook = hook->next) {
    const ZnExtensionHandlerCallbacks* table = ZnHandlerCallbacksOf(hook);
    if (table == nullptr || table->HandlesName != nullptr || table->Call == nullptr) continue;
    // The language's hook answers only for the modules loaded now.
    bool idle = g_language != nullptr && g_language->handler_hook == table && g_language->modules_loaded != nullptr &&
                !g_language->modules_loaded();
    some = !idle;
  }
  g_end_of_path = some ? kEndOfPathSome : kEndOfPathNone;
  return some;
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
