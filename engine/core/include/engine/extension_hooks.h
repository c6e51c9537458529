// The extension language as the engine core reaches it: the start and stop
// of its virtual machine with the standard modules and of the modules
// compiled into the program, and the extension hooks.
//
// The extension language installs its table before the engine starts
// (ZnEngineSetExtensionLanguageHooks). Without one, or for an entry left
// null, there is no extension language: starting it succeeds with nothing
// to start.
//
// Extension hooks are tables of callbacks through which a component outside
// the script language can claim handler names and answer calls to them. The
// script parser asks the hooks whether a called name belongs to them, and a
// call that nothing in the message path handled is offered to them before it
// is reported as not handled. Nothing in the engine registers a hook, so the
// list normally stays empty and both questions are answered with false.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// A call's actual parameters (a chain of parameter nodes).
class ZnParameter;

struct ZnExtensionHandlerCallbacks;

struct ZnEngineExtensionLanguageHooks {
  // The virtual machine and its standard modules; false ends the process.
  bool (*modules_initialize)() = nullptr;
  void (*modules_finalize)() = nullptr;
  // The modules compiled into the program, after the machine; false ends
  // the process.
  bool (*script_initialize)() = nullptr;
  void (*script_finalize)() = nullptr;
  // The resource folder of the module whose code is running (not
  // retained); null when none runs or it has no folder.
  ZnStringRef (*running_resource_folder)() = nullptr;
  // The handler hook the language registers for the end of the message
  // path, and whether a module is loaded that it could answer for: while
  // none is, that hook answers no message and the path ends quietly.
  const ZnExtensionHandlerCallbacks* handler_hook = nullptr;
  bool (*modules_loaded)() = nullptr;
};

// Installs the table (the caller's, which must outlive its use); null
// removes it.
void ZnEngineSetExtensionLanguageHooks(const ZnEngineExtensionLanguageHooks* hooks);
// What the process entry calls: each start succeeds without its entry.
bool ZnEngineExtensionModulesInitialize();
void ZnEngineExtensionModulesFinalize();
bool ZnEngineExtensionScriptInitialize();
void ZnEngineExtensionScriptFinalize();
// The running module's resource folder (not retained); null without the
// entry or when no module runs.
ZnStringRef ZnEngineExtensionRunningResourceFolder();

enum : uint32_t {
  // Handler hooks (ZnExtensionHandlerCallbacks).
  kZnExtensionHookKindHandler = 0,
  // A second kind with five callbacks (ZnExtensionValueCallbacks).
  kZnExtensionHookKindValue = 1,
};

// The callback table of a kind-0 hook.
struct ZnExtensionHandlerCallbacks {
  // True when the hook provides a handler of that name.
  bool (*HandlesName)(ZnNameRef name);
  // Runs the handler; true when the hook handled the call, with the
  // execution status in *r_status.
  bool (*Call)(ZnNameRef name, ZnParameter* parameters, int32_t* r_status);
};

// The callback table of a kind-1 hook: five callbacks taking two values each,
// the last one four values (it may be null). The engine never calls them.
struct ZnExtensionValueCallbacks {
  bool (*first)(ZnValueRef a, ZnValueRef b);
  bool (*second)(ZnValueRef a, ZnValueRef b);
  bool (*third)(ZnValueRef a, ZnValueRef b);
  bool (*fourth)(ZnValueRef a, ZnValueRef b);
  bool (*fifth)(ZnValueRef a, ZnValueRef b, ZnValueRef c, ZnValueRef d);
};

// A node of the list of hooks.
struct ZnExtensionHook {
  ZnExtensionHook* next;
  uint32_t kind;
  // Not owned.
  const void* callbacks;
};

// The head of the list of hooks; null when empty.
extern ZnExtensionHook* Znextensionhooks;

// Puts a new hook at the head of the list; false when the allocation fails.
bool ZnEngineRegisterExtensionHook(uint32_t kind, const void* callbacks);
// Removes and frees the first hook with the same kind and table; nothing
// happens when there is none.
void ZnEngineUnregisterExtensionHook(uint32_t kind, const void* callbacks);
// Asks every kind-0 hook in list order whether it handles the name; true at
// the first that does.
bool ZnEngineCallExtensionHooks(ZnNameRef name);
// Offers the call to every kind-0 hook in list order; true at the first that
// handled it, with its status in *r_status (untouched otherwise).
bool ZnEngineCallExtensionHandler(ZnNameRef name, ZnParameter* parameters, int32_t* r_status);
// The end of the message path: offers a call that nothing handled to the
// kind-0 hooks that claim no names at parse time (their HandlesName is
// null), whose handlers come and go while scripts run; as
// ZnEngineCallExtensionHandler otherwise.
bool ZnEngineCallExtensionHandlerAtEndOfPath(ZnNameRef name, ZnParameter* parameters, int32_t* r_status);
// Whether any hook would be offered a call at the end of the message path.
// The answer is kept until a hook is registered or unregistered, the
// language's table is set, or ZnEngineExtensionModulesChanged is called.
bool ZnEngineHasExtensionHandlerAtEndOfPath();
// The language calls this whenever it loads or unloads a module: what its
// modules_loaded answers is asked again.
void ZnEngineExtensionModulesChanged();
