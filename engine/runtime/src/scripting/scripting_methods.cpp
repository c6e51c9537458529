// The Scripting module's method table: the messages to other programs and
// the other script languages.
#include "runtime/runtime_frame.h"
#include "runtime/scripting_ops.h"

namespace {

// Binds the script names of the Scripting methods to the functions that carry them out, and
// publishes the rows as a module. The function is a template argument of its row, so the name
// string is the only part the compiler cannot check.
constexpr ZnMethod kScriptingMethods[] = {
    ZnMethodRow<ZnScriptingEvalAlternateLanguages>("Scripting.AlternateLanguages"),
    ZnMethodRow<ZnScriptingExecDoAsAlternateLanguage>("Scripting.DoAsAlternateLanguage"),
    ZnMethodRow<ZnScriptingExecReply>("Scripting.Reply"),
    ZnMethodRow<ZnScriptingExecReplyError>("Scripting.ReplyError"),
    ZnMethodRow<ZnScriptingExecRequestAppleEvent>("Scripting.RequestAppleEvent"),
    ZnMethodRow<ZnScriptingExecRequestFromProgram>("Scripting.RequestFromProgram"),
    ZnMethodRow<ZnScriptingExecSendToProgram>("Scripting.SendToProgram"),
};

}  // namespace

// The row count is computed from the array, so adding a method needs no change here. The null and
// zero pairs leave the other tables empty.
const ZnRuntimeModule kZnScriptingModule = {
    "Scripting", kScriptingMethods, sizeof kScriptingMethods / sizeof kScriptingMethods[0], nullptr, 0, nullptr, 0,
    nullptr,     0,
};
