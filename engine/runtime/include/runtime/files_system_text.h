// Text that the system hands back: the output of the shell function and of
// processes opened without an encoding. It is UTF-8 on this system, as the
// text the engine hands to the system is (standard output, paths,
// arguments); a byte that does not begin a well-formed UTF-8 sequence reads
// as its native (Windows-1252) character, so that no byte is ever lost.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// What the bytes at the start of a sequence are.
enum class ZnSystemTextStep {
  // A well-formed UTF-8 sequence of *r_length bytes, the code point
  // *r_codepoint.
  kCodepoint,
  // The first byte begins no sequence: it is the native character
  // *r_codepoint, one byte long.
  kNative,
  // A proper beginning of a sequence that more bytes may complete.
  kIncomplete,
};

// Looks at the count (at least 1) bytes given.
ZnSystemTextStep ZnSystemTextDecodeStep(const uint8_t* bytes, uint32_t count, uint32_t* r_length,
                                        ZnCodepoint* r_codepoint);

// The whole of the bytes as a string (an unfinished sequence at the end
// reads as native characters). False when memory ran out (error pending).
bool ZnSystemTextToString(const uint8_t* bytes, uint32_t count, ZnStringRef* r_string);
