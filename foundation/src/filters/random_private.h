// Internals of the random source, for the random functions and their tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/random.h"

// Fills the bytes from the system source; false with an error pending.
bool ZnSRandomFillBytes(void* r_bytes, size_t count);
// The real in [0, 1) that a draw of 8 bytes gives; false when the draw has
// to be replaced (not finite, or zero).
bool ZnSRandomRealFromDraw(uint64_t draw, double* r_real);
// Raises the failure for the errno of a failing system call. Returns false.
bool ZnSRandomThrowFailure(int error_code);
