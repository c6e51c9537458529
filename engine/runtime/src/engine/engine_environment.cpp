// What the engine is and where it runs: its version, build number and
// platform, the running mode, the machine and system as uname reports
// them, the address, the last system error, the interrupt flag and the
// command line.
#include <sys/utsname.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "engine/engine_globals.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/engine_ops.h"
#include "runtime/engine_queries.h"
#include "script/exec_context_ops.h"

namespace {

// The environment of the running mode: this engine runs installers.
constexpr const char* kEnvironment = "installer";
constexpr size_t kHostNameLimit = 64;

void DeliverCString(ZnExecContext& context, const char* text, ZnStringRef* r_value) {
  if (!ZnStringCreateWithCString(text, r_value)) ZnRuntimeFail(context);
}

void DeliverName(ZnExecContext& context, const char* text, ZnNameRef* r_name) {
  if (!ZnNameCreateWithNativeChars(text, static_cast<uint32_t>(std::strlen(text)), r_name)) ZnRuntimeFail(context);
}

// The uname record; false (an error status) when the system gives none.
bool Uname(ZnExecContext& context, utsname* r_name) {
  if (uname(r_name) == 0) return true;
  ZnRuntimeFail(context);
  return false;
}

}  // namespace

void ZnEngineEvalVersion(ZnExecContext& context, ZnStringRef* r_version) {
  DeliverCString(context, kZnEngineVersion, r_version);
}

void ZnEngineEvalBuildNumber(ZnExecContext&, int32_t* r_number) { *r_number = kZnEngineBuildNumber; }

void ZnEngineEvalPlatform(ZnExecContext& context, ZnStringRef* r_platform) {
  DeliverCString(context, kZnEnginePlatform, r_platform);
}

void ZnEngineEvalEnvironment(ZnExecContext& context, ZnNameRef* r_name) {
  DeliverName(context, kEnvironment, r_name);
}

void ZnEngineEvalMachine(ZnExecContext& context, ZnStringRef* r_machine) {
  utsname name;
  if (Uname(context, &name)) DeliverCString(context, name.machine, r_machine);
}

void ZnEngineEvalSystemVersion(ZnExecContext& context, ZnStringRef* r_version) {
  utsname name;
  if (!Uname(context, &name)) return;
  std::string version = std::string(name.sysname) + " " + name.release;
  DeliverCString(context, version.c_str(), r_version);
}

void ZnEngineEvalProcessor(ZnExecContext& context, ZnNameRef* r_processor) {
  utsname name;
  if (Uname(context, &name)) DeliverName(context, name.machine, r_processor);
}

void ZnEngineGetAddress(ZnExecContext& context, ZnStringRef* r_address) {
  char host[kHostNameLimit + 1] = {};
  if (gethostname(host, kHostNameLimit) != 0) std::strcpy(host, "unknown");
  host[kHostNameLimit] = '\0';
  ZnStringRef path = nullptr;
  if (!ZnSEngineGetExecutablePath(&path)) {
    ZnExecDropPendingError();
    path = ZnValueRetain(kZnEmptyString);
  }
  if (!ZnStringFormat(r_address, "%s:%@", host, path)) ZnRuntimeFail(context);
  ZnValueRelease(path);
}

void ZnEngineEvalSysError(ZnExecContext&, uint32_t* r_error) { *r_error = static_cast<uint32_t>(ZnSErrnoGet()); }

void ZnEngineEvalInterrupt(ZnExecContext&, bool* r_interrupt) { *r_interrupt = Zninterrupt; }

void ZnEngineEvalCommandName(ZnExecContext&, ZnStringRef* r_name) {
  *r_name = ZnValueRetain(Zncommandname != nullptr ? Zncommandname : kZnEmptyString);
}

void ZnEngineEvalCommandArguments(ZnExecContext&, ZnArrayRef* r_arguments) {
  *r_arguments = ZnValueRetain(Zncommandarguments != nullptr ? Zncommandarguments : kZnEmptyArray);
}

void ZnEngineEvalCommandArgumentAtIndex(ZnExecContext& context, uint32_t index, ZnStringRef* r_argument) {
  if (index == 0) {
    ZnRuntimeThrow(context, kZnExecErrorCommandArgumentIndex);
    return;
  }
  ZnValueRef argument = nullptr;
  if (Zncommandarguments == nullptr || index > INT32_MAX ||
      !ZnArrayFetchValueAtIndex(Zncommandarguments, static_cast<int32_t>(index), &argument))
    argument = kZnEmptyString;
  *r_argument = ZnValueRetain(argument);
}
