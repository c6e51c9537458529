// The Engine module's method table for messages, the script lists, waiting,
// quit, assert and the result (the module's other operations have tables of their own
// under the same name). "Engine.WaitFor" has a row for a wait of a time and
// one for the wait for messages.
#include "runtime/engine_ops.h"
#include "runtime/runtime_frame.h"

namespace {

constexpr ZnMethod kEngineMessagesMethods[] = {
    ZnMethodRow<ZnEngineExecAssert>("Engine.Assert"),
    ZnMethodRow<ZnEngineEvalBackScripts>("Engine.BackScripts"),
    ZnMethodRow<ZnEngineExecCall>("Engine.Call"),
    ZnMethodRow<ZnEngineExecCancelMessage>("Engine.CancelMessage"),
    ZnMethodRow<ZnEngineExecDispatch>("Engine.Dispatch"),
    ZnMethodRow<ZnEngineEvalFrontScripts>("Engine.FrontScripts"),
    ZnMethodRow<ZnEngineExecInsertScriptOfObjectInto>("Engine.InsertScriptOfObjectInto"),
    ZnMethodRow<ZnEngineEvalPendingMessages>("Engine.PendingMessages"),
    ZnMethodRow<ZnEngineExecQuit>("Engine.Quit"),
    ZnMethodRow<ZnEngineExecRemoveAllScriptsFrom>("Engine.RemoveAllScriptsFrom"),
    ZnMethodRow<ZnEngineExecRemoveScriptOfObjectFrom>("Engine.RemoveScriptOfObjectFrom"),
    ZnMethodRow<ZnEngineEvalResult>("Engine.Result"),
    ZnMethodRow<ZnEngineExecSend>("Engine.Send"),
    ZnMethodRow<ZnEngineExecSendInTime>("Engine.SendInTime"),
    ZnMethodRow<ZnEngineExecSendScript>("Engine.SendScript"),
    ZnMethodRow<ZnEngineGetStacksInUse>("Engine.StacksInUse"),
    ZnMethodRow<ZnEngineExecStartUsingStack>("Engine.StartUsingStack"),
    ZnMethodRow<ZnEngineExecStartUsingStackByName>("Engine.StartUsingStackByName"),
    ZnMethodRow<ZnEngineExecStopUsingStack>("Engine.StopUsingStack"),
    ZnMethodRow<ZnEngineExecStopUsingStackByName>("Engine.StopUsingStackByName"),
    ZnMethodRow<ZnEngineExecWaitFor>("Engine.WaitFor"),
    ZnMethodRow<ZnEngineExecWaitForMessages>("Engine.WaitFor"),
    ZnMethodRow<ZnEngineExecWaitUntil>("Engine.WaitUntil"),
    ZnMethodRow<ZnEngineExecWaitWhile>("Engine.WaitWhile"),
};

}  // namespace

const ZnRuntimeModule kZnEngineMessagesModule = {
    "Engine", kEngineMessagesMethods, sizeof kEngineMessagesMethods / sizeof kEngineMessagesMethods[0],
    nullptr,  0,                      nullptr,
    0,        nullptr,                0,
};
