// The Ide module: requests to the development tools.
#pragma once

#include "engine/exec_context.h"
#include "foundation/api.h"

class ZnObjectBase;

// Sends "editScript" for the object (with the position when one is given),
// even while messages are locked.
void ZnIdeExecEditScriptOfObject(ZnExecContext& context, ZnObjectBase* object, ZnValueRef position);
