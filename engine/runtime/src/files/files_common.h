// What the Files module's operations share: the secure-mode checks at the
// context's position, result texts, "it", and the file name of a table
// entry.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

// True when the category is allowed; else its error (679, 681) is raised at
// the context's line and column and the status becomes 0.
bool ZnFilesAllowsDisk(ZnExecContext& context);
bool ZnFilesAllowsProcesses(ZnExecContext& context);

// The result: cleared, or a text.
void ZnFilesClearResult();
void ZnFilesSetResult(const char* text);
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
