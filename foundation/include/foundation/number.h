// Number values (a signed 32-bit integer or a double) and the conversions of
// text to numbers.
#pragma once

#include "foundation/api.h"

// The integers 0, 1 and -1; made when the library starts.
ZN_API ZnNumberRef kZnZero;
ZN_API ZnNumberRef kZnOne;
ZN_API ZnNumberRef kZnMinusOne;

ZN_API bool ZnNumberCreateWithInteger(int32_t value, ZnNumberRef* r_number);
ZN_API bool ZnNumberCreateWithReal(double value, ZnNumberRef* r_number);
// An integer number below 2^31, a real number holding the value otherwise.
ZN_API bool ZnNumberCreateWithUnsignedInteger(uint32_t value, ZnNumberRef* r_number);

ZN_API bool ZnNumberIsInteger(ZnNumberRef number);
ZN_API bool ZnNumberIsReal(ZnNumberRef number);

ZN_API double ZnNumberFetchAsReal(ZnNumberRef number);
// Reals are rounded half away from zero, keeping the low 32 bits.
ZN_API int32_t ZnNumberFetchAsInteger(ZnNumberRef number);
// Negative values and NaN give 0; others the low 32 bits of trunc(x + 0.5).
ZN_API uint32_t ZnNumberFetchAsUnsignedInteger(ZnNumberRef number);

// Text that is not a number gives false with no error pending.
ZN_API bool ZnNumberParse(ZnStringRef string, ZnNumberRef* r_number);
ZN_API bool ZnNumberParseOffset(ZnStringRef string, uint32_t offset, uint32_t length,
                                ZnNumberRef* r_number);
ZN_API bool ZnNumberParseOffsetPartial(ZnStringRef string, uint32_t offset, uint32_t* r_consumed,
                                       ZnNumberRef* r_number);
ZN_API bool ZnNumberParseUnicodeChars(const ZnChar* chars, uint32_t count, ZnNumberRef* r_number);

// These give false with no error pending when the text does not convert.
ZN_API bool ZnTypeConvertStringToBool(ZnStringRef string, bool* r_bool);
ZN_API bool ZnTypeConvertStringToReal(ZnStringRef string, double* r_real, bool convert_octals);
ZN_API bool ZnTypeConvertStringToLongInteger(ZnStringRef string, int32_t* r_integer);
