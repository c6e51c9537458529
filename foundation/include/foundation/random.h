// Unpredictable bytes and numbers from the operating system's
// cryptographic random source.
#pragma once

#include "foundation/api.h"

// Immutable data of exactly `count` random bytes. False with an error
// pending on failure.
ZN_API bool ZnSRandomData(uint32_t count, ZnDataRef* r_data);
// A random double in [0, 1). On failure an error is pending and the result
// is a NaN.
ZN_API double ZnSRandomReal();
