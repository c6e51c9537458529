// The constant-name table itself, for the initialise and finalise steps and
// for tests.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// One entry: the global that holds the name, and its text.
struct ZnConstantNameEntry {
  ZnNameRef* global;
  const char* text;
};

constexpr uint32_t kZnConstantNameCount = 318;

// The entries in the order the names are made.
extern const ZnConstantNameEntry kZnConstantNameTable[kZnConstantNameCount];

// The engine's version text: major, minor and maintenance release joined by
// points (a build setting).
extern const char kZnEngineVersionText[];
