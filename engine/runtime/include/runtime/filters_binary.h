// The binary encoder and decoder of the Filters module: numbers and texts
// packed into bytes, and taken apart again, under a format string of
// directives.
//
// A directive is one letter, optionally an encoding name in braces ("u" and
// "U" use it: "u{UTF-16LE}"), and optionally a count: a run of decimal
// digits, "*" (all), or nothing (1). The letters:
//
//   a, A   text of count bytes: padded with NULs, or with spaces (decoding
//          "A" drops trailing NULs and spaces)
//   b, B   count bits as "0"/"1" digits, lowest or highest bit first
//   h, H   count nibbles as hexadecimal digits, low or high nibble first
//   u, U   text of count bytes in the directive's encoding (native when none
//          is named), padded with NULs, or with encoded spaces and then NULs
//   c, C   signed and unsigned 8-bit integers
//   s, S   signed and unsigned 16-bit integers, host order (little-endian)
//   i, I   signed and unsigned 32-bit integers, host order
//   n, m   signed and unsigned 16-bit integers, network order (big-endian)
//   N, M   signed and unsigned 32-bit integers, network order
//   f, d   32-bit and 64-bit IEEE reals, host order
//   x      count NUL bytes (decoding skips them)
//
// For the numeric letters the count is a number of values, "*" meaning one.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

// Execution errors of the encoder and the decoder.
enum : uint16_t {
  // A decode directive needs a variable and none is left.
  kZnExecErrorBinaryDecodeNoVariable = 45,
  kZnExecErrorBinaryDecodeLetter = 46,
  // Decoding without data, or a run of numbers past the last variable.
  kZnExecErrorBinaryDecodeData = 47,
  kZnExecErrorBinaryDecodeFormat = 48,
  // An invalid letter, or a value that its letter cannot encode.
  kZnExecErrorBinaryEncodeValue = 49,
  // A directive needs a value and none is left.
  kZnExecErrorBinaryEncodeNoValue = 50,
  kZnExecErrorBinaryEncodeFormat = 51,
};

// The largest count a directive may give.
constexpr uint32_t kZnBinaryFormatLargestCount = INT32_MAX;

struct ZnBinaryDirective {
  // Any code unit; the encoder and decoder decide whether it is valid.
  ZnChar letter = 0;
  // The encoding named in braces (foundation/string_convert.h), native when
  // none is named.
  uint32_t encoding = 0;
  // "*" was given (count is then 0).
  bool all = false;
  uint32_t count = 1;
};

// Reads the directive that starts at *x_position (before the end of the
// format) and moves past it. False for an invalid directive: an encoding
// name without its "}", a name that names no encoding, or a count above
// kZnBinaryFormatLargestCount (nothing is pending then, unless memory ran
// out).
bool ZnBinaryFormatParseDirective(ZnStringRef format, uint32_t* x_position, ZnBinaryDirective* r_directive);

// The bytes of the values under the format. 49 (the value as the hint for
// a value its letter cannot take; none for an invalid letter), 50. An
// invalid directive, or a text in an encoding that the foundation does not
// convert (Mac Roman, ISO-8859-1), leaves the context failed without a
// number of its own: nothing stays pending to fail the script's next
// operation. Memory that runs out leaves its error pending.
void ZnFiltersEvalBinaryEncode(ZnExecContext& context, ZnStringRef format, const ZnValueRef* values,
                               uint32_t value_count, ZnDataRef* r_data);

// Takes the data (null when the script gave none: error 47) apart under the
// format into r_slots[0 .. slot_count), which the caller gives empty (null)
// and releases; a directive that stores nothing leaves its slot empty. The
// count of directives that converted goes to *r_converted. 45, 46, 47;
// other failures as for the encoder.
void ZnFiltersEvalBinaryDecode(ZnExecContext& context, ZnStringRef format, ZnDataRef data, ZnValueRef* r_slots,
                               uint32_t slot_count, uint32_t* r_converted);
