// Waits for the system services: their character-set conversion.
#pragma once

#include <cstdint>

// Converts between Unicode (17) and "ansi" (0, the native Windows-1252 set;
// its aliases "english" and "*" share the number), and from Unicode to
// Unicode; any other pair produces nothing. Sizes are in bytes; a null
// destination (or no room at all) measures.
uint32_t ZnSystemConvertCharsetStandIn(const void* source, uint32_t length, void* r_destination,
                                       uint32_t capacity, uint32_t from_charset, uint32_t to_charset);
