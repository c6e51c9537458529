// What every fuzz target shares: starting the foundation once, and checks
// that end the run with a message when a property of the code under test
// does not hold.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "foundation/error.h"
#include "foundation/value.h"

// Starts the foundation on the first input; the flag lives in the function
// so that nothing runs before the fuzzer calls in.
inline void FuzzStartFoundation() {
  static const bool started = ZnInitialize();
  if (!started) {
    std::fprintf(stderr, "fuzz: the foundation did not start\n");
    std::abort();
  }
}

inline void FuzzCheck(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "fuzz: check failed: %s\n", what);
    std::abort();
  }
}

// For functions that fail "without error": nothing may be pending after them.
inline void FuzzCheckNoPendingError(const char* what) {
  if (ZnErrorIsPending()) {
    ZnErrorRef error;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    FuzzCheck(false, what);
  }
}
