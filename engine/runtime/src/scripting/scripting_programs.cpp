// The Scripting module's messages to other programs. They exist only on the
// platform that has inter-program messaging; here every one answers "not
// supported" in the result after the checks that come first.
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/scripting_ops.h"
#include "script/exec_context_ops.h"

namespace {

void NotSupported() { ZnResultSetToCString("not supported"); }

}  // namespace

void ZnScriptingExecSendToProgram(ZnExecContext& context, ZnStringRef, ZnStringRef, ZnStringRef type, bool) {
  if (type != nullptr && ZnStringGetLength(type) != 0 && ZnStringGetLength(type) != 8) {
    ZnRuntimeThrow(context, kZnExecErrorProgramMessageType);
    return;
  }
  if (!ZnExecContextEnsureProcessIsAllowed(context)) return;
  NotSupported();
}

void ZnScriptingExecReply(ZnExecContext&, ZnStringRef, ZnStringRef) { NotSupported(); }

void ZnScriptingExecReplyError(ZnExecContext&, ZnStringRef) { NotSupported(); }

void ZnScriptingExecRequestAppleEvent(ZnExecContext& context, uint32_t, ZnStringRef) {
  NotSupported();
  if (!ZnExecContextSetItToEmpty(context)) ZnExecDropPendingError();
}

void ZnScriptingExecRequestFromProgram(ZnExecContext& context, ZnStringRef, ZnStringRef) {
  NotSupported();
  if (!ZnExecContextSetItToEmpty(context)) ZnExecDropPendingError();
}
