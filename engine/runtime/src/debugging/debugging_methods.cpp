// The Debugging module's method table: the breakpoint command and a get
// and a set row for each debugger property (executionContexts is read
// only).
#include "runtime/debugging_ops.h"
#include "runtime/runtime_frame.h"

namespace {

constexpr ZnMethod kDebuggingMethods[] = {
    ZnMethodRow<ZnDebuggingExecBreakpoint>("Debugging.Breakpoint"),
    ZnMethodRow<ZnDebuggingGetBreakpoints>("Debugging.Breakpoints"),
    ZnMethodRow<ZnDebuggingSetBreakpoints>("Debugging.Breakpoints"),
    ZnMethodRow<ZnDebuggingGetDebugContext>("Debugging.DebugContext"),
    ZnMethodRow<ZnDebuggingSetDebugContext>("Debugging.DebugContext"),
    ZnMethodRow<ZnDebuggingGetExecutionContexts>("Debugging.ExecutionContexts"),
    ZnMethodRow<ZnDebuggingGetMessageMessages>("Debugging.MessageMessages"),
    ZnMethodRow<ZnDebuggingSetMessageMessages>("Debugging.MessageMessages"),
    ZnMethodRow<ZnDebuggingGetTraceAbort>("Debugging.TraceAbort"),
    ZnMethodRow<ZnDebuggingSetTraceAbort>("Debugging.TraceAbort"),
    ZnMethodRow<ZnDebuggingGetTraceDelay>("Debugging.TraceDelay"),
    ZnMethodRow<ZnDebuggingSetTraceDelay>("Debugging.TraceDelay"),
    ZnMethodRow<ZnDebuggingGetTraceReturn>("Debugging.TraceReturn"),
    ZnMethodRow<ZnDebuggingSetTraceReturn>("Debugging.TraceReturn"),
    ZnMethodRow<ZnDebuggingGetTraceStack>("Debugging.TraceStack"),
    ZnMethodRow<ZnDebuggingSetTraceStack>("Debugging.TraceStack"),
    ZnMethodRow<ZnDebuggingGetTraceUntil>("Debugging.TraceUntil"),
    ZnMethodRow<ZnDebuggingSetTraceUntil>("Debugging.TraceUntil"),
    ZnMethodRow<ZnDebuggingGetWatchedVariables>("Debugging.WatchedVariables"),
    ZnMethodRow<ZnDebuggingSetWatchedVariables>("Debugging.WatchedVariables"),
};

}  // namespace

const ZnRuntimeModule kZnDebuggingModule = {
    "Debugging", kDebuggingMethods, sizeof kDebuggingMethods / sizeof kDebuggingMethods[0], nullptr, 0, nullptr, 0,
    nullptr,     0,
};
