// What every fuzz target shares: starting the foundation once (and the
// script library with the runtime, for the targets that run scripts), and checks
// that end the run with a message when a property of the code under test
// does not hold.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "runtime/runtime_startup.h"
#include "script/script_startup.h"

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

// Starts the foundation, the runtime and the script library on the first
// input, for the targets that run scripts.
inline void FuzzStartScript() {
  static const bool started = [] {
    FuzzStartFoundation();
    ZnRuntimeInitialize();
    return ZnScriptInitialize();
  }();
  FuzzCheck(started, "the script library starts");
}

// Drops the pending error, if any.
inline void FuzzDropPendingError() {
  ZnErrorRef error = nullptr;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

// For functions that fail "without error": nothing may be pending after them.
inline void FuzzCheckNoPendingError(const char* what) {
  if (ZnErrorIsPending()) {
    ZnErrorRef error;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    FuzzCheck(false, what);
  }
}

// The text's code units (none for no text).
inline std::u16string FuzzUnitsOf(ZnStringRef text) {
  std::u16string units;
  const uint32_t length = text != nullptr ? ZnStringGetLength(text) : 0;
  for (uint32_t i = 0; i < length; ++i) units.push_back(ZnStringGetCharAtIndex(text, i));
  return units;
}

// The units of the string without its carriage returns (URL encoding drops
// an encoded carriage return, so a round trip keeps only the rest).
inline std::u16string FuzzUnitsWithoutReturns(ZnStringRef string) {
  std::u16string units = FuzzUnitsOf(string);
  std::erase(units, u'\r');
  return units;
}
