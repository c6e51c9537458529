// Waits for the project stream and installer start-up.
// The project of the program's start-up (see the source), and the reading
// of a script-only stack's text that it uses.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// Opens the project beside the engine, when there is one: 0 on success
// (also without a project), 2 when its text is no script-only stack.
int32_t ZnProjectStartupStandIn();
// Deletes the project's objects (engine shutdown, with the dispatcher).
void ZnProjectShutdownStandIn();
// A script-only stack's text: the name of its header line ('script "name"')
// and the script after it. False when the header is not of that form.
bool ZnParseScriptOnlyStack(ZnStringRef text, ZnStringRef* r_name, ZnStringRef* r_script);
