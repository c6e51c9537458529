// The clock functions: the current time in milliseconds, seconds and
// ticks (sixtieths of a second), whole or not.
#include <cmath>

#include "engine/pending_messages.h"
#include "runtime/datetime_ops.h"

namespace {

double Now() { return ZnScreenGetCurrentTime(); }

}  // namespace

void ZnDateTimeEvalMilliseconds(ZnExecContext&, double* r_value) { *r_value = std::floor(Now() * 1000); }
void ZnDateTimeGetMilliseconds(ZnExecContext&, double* r_value) { *r_value = std::floor(Now() * 1000); }
void ZnDateTimeGetLongMilliseconds(ZnExecContext&, double* r_value) { *r_value = Now() * 1000; }

void ZnDateTimeEvalSeconds(ZnExecContext&, double* r_value) { *r_value = std::floor(Now()); }
void ZnDateTimeGetSeconds(ZnExecContext&, double* r_value) { *r_value = std::floor(Now()); }
void ZnDateTimeGetLongSeconds(ZnExecContext&, double* r_value) { *r_value = Now(); }

void ZnDateTimeEvalTicks(ZnExecContext&, double* r_value) { *r_value = std::floor(Now() * 60); }
void ZnDateTimeGetTicks(ZnExecContext&, double* r_value) { *r_value = std::floor(Now() * 60); }
void ZnDateTimeGetLongTicks(ZnExecContext&, double* r_value) { *r_value = Now() * 60; }
