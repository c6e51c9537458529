// Reading numbers out of native 8-bit text: the one integer scanner that
// decides what counts as a number across the engine, the real-number reader
// built on it, and small whole-text wrappers for each shape of value (one
// integer, a point, a rectangle, a boolean).
//
// A cursor is a pointer to native characters and the count that remains; the
// scanners advance both in place so the caller sees what is left. White space
// and digits are the C locale's classes.
//
// The whole-text wrappers fail with nothing pending when the text is not a
// number of their shape; the ones that take a string value may also fail
// when memory runs out, with that error pending.
#pragma once

#include <cstdint>

#include "engine/cstring_utilities.h"
#include "foundation/api.h"

// The stop character meaning "none": the scanners then stop only at white
// space (a NUL in the text is then an ordinary character).
constexpr char kZnUtilNoStop = '\0';

// The most characters of text that the real-number reader looks at.
constexpr uint32_t kZnUtilRealTextLimit = 383;

// Advances over white space.
void ZnUtilSkipSpace(const ZnNativeChar** x_chars, uint32_t* x_remaining);

// Scans an integer: white space, a sign, "0x" hexadecimal (or, with
// allow_octal, a leading "0" for octal), digits, and then white space, the
// stop character or a fraction (rounded with round_fraction, else only zeros
// are allowed after the point). Decimal and octal magnitudes above
// 2147483647 fail; hexadecimal ones wrap to 32 bits. *r_ok says whether a
// number was read; trailing white space is skipped.
int32_t ZnUtilParseInteger(const ZnNativeChar** x_chars, uint32_t* x_remaining, char stop, bool* r_ok,
                           bool round_fraction, bool allow_octal);

// An integer if the text reads as one, else a decimal real; true only when
// the number fills the whole text, apart from white space around it.
bool ZnUtilCharsToReal(ZnCStringRef text, double* r_value, bool allow_octal);

// Reads a real from the cursor: an integer scan with the stop character
// first, else a decimal real, after which white space and one stop character
// are skipped.
double ZnUtilParseReal(const ZnNativeChar** x_chars, uint32_t* x_remaining, char stop, bool* r_ok,
                       bool allow_octal);

// Whole-text wrappers: true only when the number fills the whole text apart
// from trailing white space.
bool ZnUtilCharsToInteger(ZnCStringRef text, int32_t* r_value);
// A fraction rounds; a value outside the 16-bit range fails.
bool ZnUtilCharsToInt16(ZnCStringRef text, int16_t* r_value);
bool ZnUtilCharsToUInt16(ZnCStringRef text, uint16_t* r_value);
// ‘x,y’: fractions round; each value is kept in 16 bits.
bool ZnUtilCharsToPoint(ZnCStringRef text, int16_t* r_x, int16_t* r_y);
// ‘a,b,c,d’: fractions round.
bool ZnUtilCharsToFourIntegers(ZnCStringRef text, int32_t* r_a, int32_t* r_b, int32_t* r_c, int32_t* r_d);
// Exactly "true" or "false", caselessly.
bool ZnUtilCharsToBoolean(ZnCStringRef text, bool* r_value);

// The same over a string value's native characters.
bool ZnUtilStringToInt16(ZnStringRef text, int16_t* r_value);
bool ZnUtilStringToUInt16(ZnStringRef text, uint16_t* r_value);
// No rounding, no octal.
bool ZnUtilStringToInt32(ZnStringRef text, int32_t* r_value);
// The same scan for unsigned fields: the 32 bits of the integer read.
bool ZnUtilStringToUInt32(ZnStringRef text, uint32_t* r_value);
bool ZnUtilStringToPoint(ZnStringRef text, int16_t* r_x, int16_t* r_y);
// Left, top, right, bottom, each truncated to 16 bits.
bool ZnUtilStringToRectangle(ZnStringRef text, int16_t* r_left, int16_t* r_top, int16_t* r_right,
                             int16_t* r_bottom);
bool ZnUtilStringToRectangle32(ZnStringRef text, int32_t* r_left, int32_t* r_top, int32_t* r_right,
                               int32_t* r_bottom);
// A decimal real (leading white space allowed) taking every character.
bool ZnUtilStringToReal(ZnStringRef text, double* r_value);
// A base-10 integer (leading white space and a sign allowed) taking every
// character and fitting 32 bits.
bool ZnUtilStringToDecimal(ZnStringRef text, int32_t* r_value);
// The integer scanner (no rounding, no octal, no stop) over the text: true
// when a number was read. Text may follow the number behind white space.
bool ZnUtilStringToNumber(ZnStringRef text, int32_t* r_value);
// ‘x,y’ as ZnUtilCharsToPoint.
bool ZnUtilStringToPointValue(ZnStringRef text, int16_t* r_x, int16_t* r_y);

// Reads a decimal real (white space, a sign, digits with an optional point,
// an optional exponent) at the start of the characters, as the C runtime's
// strtod does but without "inf", "nan" or hexadecimal forms; an overflow
// gives an infinity, as strtod's does. False when no number begins
// there or it is longer than kZnUtilRealTextLimit characters; otherwise
// *r_consumed says how many characters it took.
bool ZnUtilReadDecimalReal(const ZnNativeChar* chars, uint32_t count, uint32_t* r_consumed, double* r_value);
