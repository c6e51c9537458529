// The clock functions: the current time in milliseconds, seconds and
// ticks (sixtieths of a second), whole or not.
#include <cmath>

#include "engine/pending_messages.h"
#include "runtime/datetime_ops.h"

namespace {

double Now() { return ZnScreenGetCurrentTime(); }

// The whole units of a clock reading. The engine clock counts whole
// milliseconds, but its seconds are a double, so a reading of n ms can come
// out as n - 0.0000001 ms once scaled; a microsecond's grace keeps floor
// from reading one unit low.
double Whole(double seconds, double per_second) { return std::floor((seconds + 1e-6) * per_second); }

}  // namespace

void ZnDateTimeEvalMilliseconds(ZnExecContext&, double* r_value) { *r_value = Whole(Now(), 1000); }
void ZnDateTimeGetMilliseconds(ZnExecContext&, double* r_value) { *r_value = Whole(Now(), 1000); }
void ZnDateTimeGetLongMilliseconds(ZnExecContext&, double* r_value) { *r_value = Now() * 1000; }

void ZnDateTimeEvalSeconds(ZnExecContext&, double* r_value) { *r_value = Whole(Now(), 1); }
void ZnDateTimeGetSeconds(ZnExecContext&, double* r_value) { *r_value = Whole(Now(), 1); }
void ZnDateTimeGetLongSeconds(ZnExecContext&, double* r_value) { *r_value = Now(); }

void ZnDateTimeEvalTicks(ZnExecContext&, double* r_value) { *r_value = Whole(Now(), 60); }
void ZnDateTimeGetTicks(ZnExecContext&, double* r_value) { *r_value = Whole(Now(), 60); }
void ZnDateTimeGetLongTicks(ZnExecContext&, double* r_value) { *r_value = Now() * 60; }
