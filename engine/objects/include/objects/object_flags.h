// The bits of an object's words that both the object and its saved record
// name: the record sets and reads them, the object keeps them.
#pragma once

#include <cstdint>

// The persistent flag word: the object has a script (set while saving).
enum : uint32_t {
  kZnObjectFlagHasScript = 0x10,
};

// The extra flags byte.
enum : uint8_t {
  kZnObjectExtraCantSelect = 0x01,
  kZnObjectExtraNoFocusBorder = 0x04,
};
