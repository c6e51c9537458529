// What the engine is and where it runs: its version, build number and
// platform, the running mode, the machine, processor and system version
// as the system services report them, the address, the last system error, the interrupt flag and the
// command line.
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

void DeliverCString(ZnExecContext& context, const char* text, ZnStringRef* r_value) {
  if (!ZnStringCreateWithCString(text, r_value)) ZnRuntimeFail(context);
}

void DeliverName(ZnExecContext& context, const char* text, ZnNameRef* r_name) {
  if (!ZnNameCreateWithNativeChars(text, static_cast<uint32_t>(std::strlen(text)), r_name)) ZnRuntimeFail(context);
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
  if (!ZnSSystemGetMachine(r_machine)) ZnRuntimeFail(context);
}

void ZnEngineEvalSystemVersion(ZnExecContext& context, ZnStringRef* r_version) {
  if (!ZnSSystemGetVersion(r_version)) ZnRuntimeFail(context);
}

void ZnEngineEvalProcessor(ZnExecContext& context, ZnNameRef* r_processor) {
  if (!ZnSSystemGetProcessor(r_processor)) ZnRuntimeFail(context);
}

void ZnEngineGetAddress(ZnExecContext& context, ZnStringRef* r_address) {
  if (!ZnSSystemGetAddress(r_address)) ZnRuntimeFail(context);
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
