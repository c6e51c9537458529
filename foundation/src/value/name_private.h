// The name cell and the name table's internals, for the array code and for
// tests.
#pragma once

#include "foundation/name.h"
#include "value_private.h"

struct ZnNameCell : ZnValue {
  // The following name in the same bucket chain.
  ZnNameCell* next;
  // The caseless search key: the first name made for this text ignoring case
  // and form. A key refers to itself (without a reference); every other name
  // holds a reference to its key.
  ZnNameCell* key;
  // Immutable copy of the text (owned).
  ZnStringRef string;
  // Caseless and normalising hash of the text.
  uint32_t hash;
};

inline ZnNameCell* ZnNameCellOf(ZnNameRef name) { return static_cast<ZnNameCell*>(name); }
inline uint32_t ZnNameGetHash(ZnNameRef name) { return ZnNameCellOf(name)->hash; }

// The smallest bucket count; the table never shrinks below it.
constexpr uint32_t kZnNameTableMinimumCapacity = 1024;

// For tests: the bucket count and the number of groups made since start-up.
uint32_t ZnNameTableCapacity();
uint32_t ZnNameTableGroupCount();
