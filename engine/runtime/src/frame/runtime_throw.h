// Raising a numbered execution error from a runtime operation: the number
// goes to the execution error list at the context's current line and
// column, and the context's status becomes "error".
#pragma once

#include <cstdint>

class ZnExecContext;

void ZnRuntimeThrow(ZnExecContext& context, uint16_t error);
// A failure that only a foundation call caused (memory, a conversion): the
// status becomes "error" with no number of its own, the foundation's error
// left pending for whoever reports it.
void ZnRuntimeFail(ZnExecContext& context);
