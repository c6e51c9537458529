// The keys of an array in table order, with their positions and values: what
// the tests of how arrays hold their keys compare.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "test_values.h"

struct ArrayEntry {
  uint32_t position;
  std::string key;
  ZnValueRef value;
  bool operator==(const ArrayEntry&) const = default;
};

inline std::vector<ArrayEntry> ArrayEntriesOf(ZnArrayRef array) {
  std::vector<ArrayEntry> entries;
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef value;
  while (ZnArrayIterate(array, &position, &key, &value))
    entries.push_back({position - 1, AsciiText(ZnNameGetString(key)), value});
  return entries;
}
