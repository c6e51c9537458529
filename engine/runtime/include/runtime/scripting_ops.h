// The Scripting module's messages to other programs: this platform offers
// no inter-program messaging, so each answers "not supported".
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
