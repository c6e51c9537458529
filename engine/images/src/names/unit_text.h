// Engine strings as UTF-16 units and back, for the name and path helpers
// (no conversion, so nothing is lost).
#pragma once

#include <string>

#include "foundation/string.h"

inline std::u16string ZnImageUnitsOf(ZnStringRef string) {
  std::u16string units;
  const uint32_t length = ZnStringGetLength(string);
  units.reserve(length);
  for (uint32_t i = 0; i < length; ++i) units.push_back(ZnStringGetCharAtIndex(string, i));
  return units;
}

inline bool ZnImageStringOf(const std::u16string& units, ZnStringRef* r_string) {
  return ZnStringCreateWithChars(units.data(), uint32_t(units.size()), r_string);
}
