// What the fuzz targets of the runtime's operations share: starting the
// runtime and the error lists once, and reading the execution error list.
#pragma once

#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "runtime/runtime_startup.h"
#include "script/error_list.h"

// Starts the foundation, the runtime and the error lists on the first input.
inline void FuzzStartRuntime() {
  static const bool started = [] {
    FuzzStartFoundation();
    ZnRuntimeInitialize();
    return ZnErrorListsInitialize();
  }();
  FuzzCheck(started, "the error lists start");
}

// True when the execution error list holds exactly one error whose line
// begins with one of the prefixes ("141," for error 141); the list of
// prefixes ends with a null.
inline bool FuzzRaisedOneOf(const char* const* prefixes) {
  if (Znexecerrors->Count() != 1) return false;
  ZnStringRef errors = nullptr;
  FuzzCheck(Znexecerrors->CopyText(&errors), "the error list has text");
  bool found = false;
  for (const char* const* prefix = prefixes; *prefix != nullptr && !found; ++prefix)
    found = ZnStringBeginsWithCString(errors, *prefix, kZnStringOptionExact);
  ZnValueRelease(errors);
  return found;
}
