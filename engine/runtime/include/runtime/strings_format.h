// The format function: C-style conversions over script values, with the
// backslash escapes of C string literals.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

// A bad conversion, a width or precision that is not a number or passes
// 2^31 - 1, or an argument that is missing or does not convert.
constexpr uint16_t kZnExecErrorFormat = 218;

// The format string (read as UTF-16) copied with its escapes translated
// and each conversion replaced by the next of the count values:
// - "\a", "\b", "\f", "\n", "\r", "\t", "\v", "\\", "\?", "\'", "\"" as in
//   C; "\x" and one or two hexadecimal digits; "\" and up to three digits
//   read as octal; "\" and anything else (or nothing) a NUL character;
// - "%%" a "%"; "%" flags ("-", "#", "0", " ", "+"), a width (digits or
//   "*"), "." and a precision (digits or "*"), "l" (ignored) or "h" (16
//   bits), and one of "diouxXc" (an integer), "eEfgG" (a real) or "s" (a
//   string, padded on the left to the width in characters, with zeros
//   after a "0" flag; "-" changes nothing).
// Error 218 on the context for a bad directive or argument (the argument as
// its hint); a result past 2^31 - 1 characters fails with the out-of-memory
// error pending.
void ZnStringsEvalFormat(ZnExecContext& context, ZnStringRef format, const ZnValueRef* values, uint32_t count,
                         ZnStringRef* r_result);
