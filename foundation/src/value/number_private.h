// The number cell and the text scanners behind the number conversions.
#pragma once

#include "foundation/number.h"
#include "value_private.h"

// Flag bit 0: the number holds a double.
constexpr uint32_t kZnNumberFlagReal = 1u << 0;

struct ZnNumberCell : ZnValue {
  union {
    int32_t integer;
    double real;
  };
};

inline ZnNumberCell* ZnNumberCellOf(ZnNumberRef number) { return static_cast<ZnNumberCell*>(number); }

// A number that nothing else holds (one reference, not interned) becomes
// the real (true); false, unchanged, for any other.
bool ZnNumberChangeToReal(ZnNumberRef number, double real);

// -1, 0 or 1; an integer and a real of the same value are equal, and a NaN
// equals everything.
int ZnNumberCompareTo(ZnNumberRef left, ZnNumberRef right);

// Parses native characters as a number: hexadecimal ("0x" then digits) only
// as an integer, decimal as an integer within the signed 32-bit range, else
// as a double. In full mode the number must take every character; otherwise
// it must take at least one, and *r_consumed says how many it took. False
// with no error pending when the text is not a number.
bool ZnNumberParseNativeChars(const ZnNativeChar* chars, uint32_t count, bool full, uint32_t* r_consumed,
                              ZnNumberRef* r_number);

// No delimiter for ZnNumberScanInteger.
constexpr int kZnNumberNoDelimiter = -1;

// The integer scanner of the text conversions. *x_chars and *x_length are
// advanced past what was read. False (not done) when the text is not an
// integer in this scanner's grammar.
bool ZnNumberScanInteger(const ZnNativeChar** x_chars, uint32_t* x_length, int delimiter, bool round,
                         bool octals, int32_t* r_value);

// Reads a real in decimal form (blanks, sign, digits with an optional point,
// an optional exponent) from zero-terminated text that the caller owns (it
// is cut and restored during the call). False when no number begins there
// or it overflows; otherwise *r_end is just past the number.
bool ZnNumberReadDecimalReal(ZnNativeChar* text, ZnNativeChar** r_end, double* r_real);
