// Raising a numbered execution error from a runtime operation: the number
// goes to the execution error list at the context's current line and
// column, and the context's status becomes "error".
#pragma once

#include <cstdint>

class ZnExecContext;

void ZnRuntimeThrow(ZnExecContext& context, uint16_t error);
