// Delivering an operation's result into the variable "it" of the running
// handler, for the forms of commands that have no container of their own.
#pragma once

#include "foundation/api.h"

class ZnExecContext;

// Puts the result into "it", or empties "it" when there is none (null). A
// store that fails for want of memory fails the context.
void ZnRuntimePutIntoIt(ZnExecContext& context, ZnValueRef result);
