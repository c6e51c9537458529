// Character classes of the number readers and writers: the C locale's,
// which the engine never changes, as plain comparisons so that no table
// lookup depends on the sign of a char.
#pragma once

#include "foundation/api.h"

// isspace: space, tab, line feed, vertical tab, form feed, return.
constexpr bool ZnTextIsSpace(ZnNativeChar c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool ZnTextIsDigit(ZnNativeChar c) { return c >= '0' && c <= '9'; }
constexpr bool ZnTextIsHexDigit(ZnNativeChar c) {
  return ZnTextIsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
