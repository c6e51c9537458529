#include "runtime_throw.h"

#include "engine/exec_context.h"
#include "script/error_list.h"

void ZnRuntimeThrow(ZnExecContext& context, uint16_t error) {
  // The lists exist once the engine has started; an evaluation the engine
  // makes before that still fails, only without a line in the list.
  if (Znexecerrors != nullptr) Znexecerrors->AddAt(error, context.line, context.column);
  context.status = kZnExecStatusError;
}

void ZnRuntimeFail(ZnExecContext& context) { context.status = kZnExecStatusError; }
