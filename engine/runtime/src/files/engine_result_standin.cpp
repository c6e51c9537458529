// Waits for the Engine module of the runtime library.
#include "files/engine_result_standin.h"

#include "foundation/foundation.h"
#include "runtime/runtime_frame.h"
#include "script/exec_context_ops.h"

namespace {

constexpr ZnMethod kEngineMethods[] = {
    ZnMethodRow<ZnEngineEvalResult>("Engine.Result"),
};

}  // namespace

void ZnEngineEvalResult(ZnExecContext&, ZnValueRef* r_value) { *r_value = ZnValueRetain(ZnResultGetValue()); }

const ZnRuntimeModule kZnEngineModuleStandIn = {
    "Engine", kEngineMethods, sizeof kEngineMethods / sizeof kEngineMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};
