// What the Files module's operations share: result texts, "it", failures
// and the waits between polls.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

// The result: cleared when the operation succeeded, else the failure text.
void ZnFilesReportOutcome(bool succeeded, const char* failure);
// "it" becomes the value (taken over; null gives empty).
void ZnFilesSetIt(ZnExecContext& context, ZnValueRef value);

// A foundation failure (memory): the pending error goes and the status
// becomes 0.
void ZnFilesFailed(ZnExecContext& context);

// Hands the string over as the out result, or an empty string when there
// is none.
void ZnFilesDeliverString(ZnStringRef string, ZnStringRef* r_result);

// Waits the seconds between two polls of a process; true when interrupted.
bool ZnFilesWaitBetweenPolls(double seconds);
