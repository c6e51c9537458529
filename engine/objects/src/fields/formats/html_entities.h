// The named character references that the HTML writer and reader share.
#pragma once

#include <cstdint>

struct ZnHtmlEntity {
  uint32_t codepoint;
  const char* name;
};

// Sorted by code point: the 96 Latin-1 names and the 152 special and symbol
// names (the markup names "quot", "amp", "lt" and "gt" are not in it).
extern const ZnHtmlEntity kZnHtmlEntities[];
extern const uint32_t kZnHtmlEntityCount;

// The name of a code point, or null.
const char* ZnHtmlEntityName(uint32_t codepoint);
// The code point of a name (the table, the markup names and "apos"),
// matched with regard to case; 0 when unknown.
uint32_t ZnHtmlEntityCodepoint(const char* name, uint32_t length);
