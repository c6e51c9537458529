// The Engine module's "the result": what the last command or handler left
// in the result variable.
#include "foundation/foundation.h"
#include "runtime/engine_messages.h"
#include "script/exec_context_ops.h"

void ZnEngineEvalResult(ZnExecContext& context, ZnValueRef* r_value) {
  if (!ZnValueCopy(ZnResultGetValue(), r_value)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
}
