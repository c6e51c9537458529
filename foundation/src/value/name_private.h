// The name cell and the name table's internals, for the array code and for
// tests.
#pragma once

#include "foundation/name.h"
#include "value_private.h"

// The longest text a name keeps a copy of: the cell then fills 64 bytes.
constexpr uint32_t kZnNameShortTextMaximum = 23;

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
  // With kZnNameFlagIndex: the number whose decimal text this is.
  int32_t index;
  // A short native text is kept here as well (one more than its length; 0:
  // none), so that finding the name of a text of that exact spelling looks
  // at no more than the name itself.
  uint8_t short_length;
  ZnNativeChar short_text[kZnNameShortTextMaximum];
};

// The text is the plain decimal form of a signed 32-bit number
// (ZnArrayIndexOfText): arrays key the name by that number.
constexpr uint32_t kZnNameFlagIndex = 1u << 0;

inline ZnNameCell* ZnNameCellOf(ZnNameRef name) { return static_cast<ZnNameCell*>(name); }
inline uint32_t ZnNameGetHash(ZnNameRef name) { return ZnNameCellOf(name)->hash; }
inline bool ZnNameIsIndex(ZnNameRef name) { return (name->flags & kZnNameFlagIndex) != 0; }
inline int32_t ZnNameGetIndex(ZnNameRef name) { return ZnNameCellOf(name)->index; }

// The smallest bucket count; the table never shrinks below it.
constexpr uint32_t kZnNameTableMinimumCapacity = 1024;

// For tests: the bucket count and the number of groups made since start-up.
uint32_t ZnNameTableCapacity();
uint32_t ZnNameTableGroupCount();
