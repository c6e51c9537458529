// Helpers shared by the C-string, character-reference and name code.
#pragma once

#include <cstdint>

// The C locale's lowering: only the ASCII capitals A-Z change.
constexpr uint32_t ZnAsciiLower(uint32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }
