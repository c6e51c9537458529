// The Scripting module: messages to other programs (this platform offers
// no inter-program messaging, so each answers "not supported") and text run
// in other installed script languages (none is installed: the result says
// "alternate language not found").
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

enum : uint16_t {
  kZnExecErrorProgramMessageType = 529,
};

// The type, when given, must be exactly 8 characters (error 529); process
// access must be allowed (error 681).
void ZnScriptingExecSendToProgram(ZnExecContext& context, ZnStringRef message, ZnStringRef program, ZnStringRef type,
                                  bool reply);
void ZnScriptingExecReply(ZnExecContext& context, ZnStringRef text, ZnStringRef keyword);
void ZnScriptingExecReplyError(ZnExecContext& context, ZnStringRef text);
// The two requests put empty into "it".
void ZnScriptingExecRequestAppleEvent(ZnExecContext& context, uint32_t event, ZnStringRef keyword);
void ZnScriptingExecRequestFromProgram(ZnExecContext& context, ZnStringRef request, ZnStringRef program);

// Runs the text in the installed script language of that name: refused
// with error 697 (status 0) when the secure mode forbids alternate
// languages; otherwise the result is the script's answer, "alternate
// language not found" or "execution error".
void ZnScriptingExecDoAsAlternateLanguage(ZnExecContext& context, ZnStringRef script, ZnStringRef language);
// The installed script languages, one a line: empty when the secure mode
// forbids them; status 0 when the list cannot be made.
void ZnScriptingEvalAlternateLanguages(ZnExecContext& context, ZnStringRef* r_list);
