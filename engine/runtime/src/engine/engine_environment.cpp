// What the engine is: its version, build number and platform.
#include "foundation/foundation.h"
#include "runtime/engine_ops.h"

namespace {

void DeliverCString(ZnExecContext& context, const char* text, ZnStringRef* r_value) {
  if (!ZnStringCreateWithCString(text, r_value)) context.status = kZnExecStatusError;
}

}  // namespace

void ZnEngineEvalVersion(ZnExecContext& context, ZnStringRef* r_version) {
  DeliverCString(context, kZnEngineVersion, r_version);
}

void ZnEngineEvalBuildNumber(ZnExecContext&, uint32_t* r_number) { *r_number = kZnEngineBuildNumber; }

void ZnEngineEvalPlatform(ZnExecContext& context, ZnStringRef* r_platform) {
  DeliverCString(context, kZnEnginePlatform, r_platform);
}
