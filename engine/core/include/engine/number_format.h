// Real numbers as text under a number format, and number-format patterns.
//
// A number format is three numbers: a width (the field width the text is
// padded to with zeros), the most digits after the decimal point, and the
// digits after the point that are always shown (never more than the
// former). A pattern such as ‘0.######’ or ‘00.00’ is their script form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/api.h"

// The format of values converted to text without a context: ‘0.######’.
constexpr uint16_t kZnNumberFormatDefaultWidth = 8;
constexpr uint16_t kZnNumberFormatDefaultTrailing = 6;
constexpr uint16_t kZnNumberFormatDefaultForced = 0;

// Formats into the caller's buffer without allocating. Returns the length of
// the text; when that is not below the capacity the buffer holds no
// finished text and a larger buffer (or ZnUtilFormatReal) is needed.
uint32_t ZnUtilFormatRealIntoBuffer(char* buffer, size_t capacity, double value, uint16_t width, uint16_t trailing,
                                    uint16_t forced);

// True, with the number, when the value's text under the format is the
// plain decimal form of a whole number ("-" and digits), so that callers
// that want that number need not format and read the text.
bool ZnUtilFormatsAsWholeNumber(double value, uint16_t width, uint16_t trailing, uint16_t forced, int64_t* r_whole);

// The smallest buffer that ZnUtilFormatRealToBuffer works in.
constexpr uint32_t kZnNumberFormatMinimumBuffer = 384;

// Width: the pattern's length (one less when it ends with "."); forced: the
// characters after the first "." up to the first "#"; trailing: forced plus
// the "#" characters that follow. Without a "." both are 0.
void ZnUtilParseNumberFormat(ZnStringRef pattern, uint16_t* r_width, uint16_t* r_trailing, uint16_t* r_forced);

// The pattern of a number format: width − trailing − 1 zeros (none when
// width − trailing is below 2), then, when trailing is not 0, ".", forced
// zeros and trailing − forced "#" characters.
bool ZnUtilFormatNumberFormat(uint16_t width, uint16_t trailing, uint16_t forced, ZnStringRef* r_pattern);

// Formats the value into *x_buffer (capacity *x_capacity, allocated with
// ZnMemoryAllocate; null is allowed). A missing buffer, one smaller than
// kZnNumberFormatMinimumBuffer or one too small for the text is replaced
// by a new one, the old one freed. *r_length is the length of the
// NUL-terminated text. False only when memory runs out (error pending; the
// buffer is then unchanged).
bool ZnUtilFormatRealToBuffer(char** x_buffer, uint32_t* x_capacity, double value, uint16_t width,
                              uint16_t trailing, uint16_t forced, uint32_t* r_length);

// Only when trailing is not 0: removes trailing "0"s after the point while
// more than forced digits remain after it, and the point itself when no
// digit is left after it. The text is changed in place.
void ZnUtilTrimFraction(char* text, uint16_t trailing, uint16_t forced);

// The value as a string under the number format; the string also keeps the
// value as its numeric value.
bool ZnUtilFormatReal(double value, uint16_t width, uint16_t trailing, uint16_t forced, ZnStringRef* r_text);
