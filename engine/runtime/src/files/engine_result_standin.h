// Waits for the Engine module of the runtime library.
// Stands in for the one operation of it that the Files module's scripts
// need: "the result" (Engine.Result). The real module replaces it.
#pragma once

#include "engine/exec_context.h"
#include "foundation/api.h"

// The result variable's value (a new reference; empty when it is empty).
void ZnEngineEvalResult(ZnExecContext& context, ZnValueRef* r_value);
