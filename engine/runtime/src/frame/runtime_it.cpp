#include "runtime_it.h"

#include "engine/exec_context.h"
#include "frame/runtime_throw.h"
#include "script/exec_context_ops.h"

void ZnRuntimePutIntoIt(ZnExecContext& context, ZnValueRef result) {
  bool stored = result != nullptr ? ZnExecContextSetItToValue(context, result) : ZnExecContextSetItToEmpty(context);
  // Without a running handler there is no "it" to store into.
  if (!stored && ZnExecContextGetItRef(context) != nullptr) ZnRuntimeFail(context);
}
