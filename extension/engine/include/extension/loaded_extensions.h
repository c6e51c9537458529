// Extension modules that scripts load: the engine's list of them, loading
// from a file or from data, unloading, where an extension's native
// libraries lie, and the handler index through which the public handlers
// of loaded libraries answer what nothing else on the message path
// handled.
#pragma once

#include "engine/exec_context.h"
#include "foundation/api.h"
#include "vm/module.h"

class ZnParameter;

// The security errors of loading: extensions run native code, so loading
// is refused while the "external" category is forbidden.
constexpr uint16_t kZnExecErrorExtensionSecure = 679;
// Errors of a failed extension call: the error's domain, its message, the
// target and the row of its innermost backtrace level.
constexpr uint16_t kZnExecErrorExtensionDomain = 863;
constexpr uint16_t kZnExecErrorExtensionMessage = 864;
constexpr uint16_t kZnExecErrorExtensionTarget = 865;
constexpr uint16_t kZnExecErrorExtensionRow = 866;
// Too few and too many script parameters for a handler.
constexpr uint16_t kZnExecErrorExtensionTooFewParameters = 885;
constexpr uint16_t kZnExecErrorExtensionTooManyParameters = 886;

void ZnEngineLoadExtensionFromFile(ZnExecContext& context, ZnStringRef path, ZnStringRef resource_path);
void ZnEngineLoadExtensionFromData(ZnExecContext& context, ZnDataRef data, ZnStringRef resource_path);
void ZnEngineUnloadExtension(ZnExecContext& context, ZnStringRef name);
// Adds a module (made usable; libraries instantiated) to the list; false
// with the result set.
bool ZnEngineRegisterExtension(ZnScriptModuleRef module);
bool ZnEngineSetExtensionResourcePath(ZnScriptModuleRef module, ZnStringRef path);
// The machine's library resolver: "<resource path>/code/linux-x86_64/<name>.so".
bool ZnEngineResolveExtensionLibrary(ZnScriptModuleRef module, ZnStringRef name, ZnStringRef* r_path);
// The resource folder of a module loaded here (not retained), or null.
ZnStringRef ZnExtensionGetResourceFolder(ZnScriptModuleRef module);
// 10 not handled, 1 handled, 0 error.
int32_t ZnEngineHandleExtensionMessage(ZnNameRef name, ZnParameter* parameters);
// Turns the pending extension-language error into numbered execution
// errors on the context; always false.
bool ZnEngineCatchExtensionError(ZnExecContext& context);
// The execution context of the running handler (the innermost listed one),
// or null.
ZnExecContext* ZnEngineCurrentExecContext();

// Forgets every loaded extension (shutdown of the extension language).
void ZnEngineUnloadAllExtensions();
// Whether any extension is loaded.
bool ZnEngineExtensionsLoaded();
