// The key tables of the properties array: for each object type the keys
// that reading "the properties" fills, each with the property it reads.
#pragma once

#include <cstddef>
#include <cstdint>

struct ZnPropertyKey {
  const char* key;
  uint32_t property;
};

struct ZnPropertyKeyTable {
  const ZnPropertyKey* keys;
  uint32_t count;
};

// The table of an object type; false for a type that has none (the
// property then reads as empty).
bool ZnPropertyKeyTableForType(uint32_t type, ZnPropertyKeyTable* r_table);
