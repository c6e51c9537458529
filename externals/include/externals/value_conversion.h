// Moving values between the engine and the C types of a plug-in of the
// described interface. Every store, fetch and append takes an options word:
// its low 8 bits name the C type on the plug-in's side, its high bits how
// numbers become text, whether a leading 0 makes a number octal and whether
// array keys compare with case.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;
class ZnExternalVariable;

// The error codes of the described interface.
constexpr int32_t kZnExternalErrorNone = 0;
constexpr int32_t kZnExternalErrorFailed = 1;
constexpr int32_t kZnExternalErrorNotImplemented = 2;
constexpr int32_t kZnExternalErrorNoVariable = 3;
constexpr int32_t kZnExternalErrorNoValue = 4;
constexpr int32_t kZnExternalErrorNoIterator = 5;
constexpr int32_t kZnExternalErrorUnknownValueType = 8;
constexpr int32_t kZnExternalErrorNotABoolean = 9;
constexpr int32_t kZnExternalErrorNotANumber = 10;
constexpr int32_t kZnExternalErrorNotAnInteger = 11;
constexpr int32_t kZnExternalErrorNotAString = 12;
constexpr int32_t kZnExternalErrorNulInNativeText = 13;
constexpr int32_t kZnExternalErrorNotAnArray = 14;
constexpr int32_t kZnExternalErrorNumberOutOfRange = 16;

// The C value types (low 8 bits of the options word).
constexpr uint32_t kZnExternalValueTypeVariable = 0;
constexpr uint32_t kZnExternalValueTypeBoolean = 1;
constexpr uint32_t kZnExternalValueTypeInteger = 2;
constexpr uint32_t kZnExternalValueTypeCardinal = 3;
constexpr uint32_t kZnExternalValueTypeReal = 4;
constexpr uint32_t kZnExternalValueTypeNativeData = 5;
constexpr uint32_t kZnExternalValueTypeNativeCString = 6;
constexpr uint32_t kZnExternalValueTypeUTF8Data = 7;
constexpr uint32_t kZnExternalValueTypeUTF8CString = 8;
constexpr uint32_t kZnExternalValueTypeUTF16Data = 9;
constexpr uint32_t kZnExternalValueTypeUTF16CString = 10;
constexpr uint32_t kZnExternalValueTypeNativeChar = 22;
constexpr uint32_t kZnExternalValueTypeMask = 0xFF;

// The other fields of the options word.
constexpr uint32_t kZnExternalNumberFormatMask = 0x0C000000;
constexpr uint32_t kZnExternalNumberFormatContext = 0;
constexpr uint32_t kZnExternalNumberFormatFixed = 0x04000000;        // "%f"
constexpr uint32_t kZnExternalNumberFormatExponential = 0x08000000;  // "%e"
constexpr uint32_t kZnExternalNumberFormatShortest = 0x0C000000;     // "%0.16g"
constexpr uint32_t kZnExternalOctalMask = 0x30000000;
constexpr uint32_t kZnExternalOctalContext = 0;
constexpr uint32_t kZnExternalOctalOn = 0x10000000;
constexpr uint32_t kZnExternalKeyCaseMask = 0xC0000000;
constexpr uint32_t kZnExternalKeyCaseContext = 0;
constexpr uint32_t kZnExternalKeyCaseSensitive = 0x40000000;

// Text with its length, as the data types (5, 7 and 9) pass it: native
// characters, UTF-8 bytes or UTF-16 code units.
struct ZnExternalTextData {
  const void* chars;
  uint32_t length;
};

// Whether leading-zero numbers are octal, and whether array keys compare
// with case, under the options and the calling context.
bool ZnExternalOctalsAreOn(const ZnExecContext& context, uint32_t options);
bool ZnExternalKeysAreCaseSensitive(const ZnExecContext& context, uint32_t options);

// The value of the C value at `value`, of the options' type (a new
// reference in *r_value). 8 for an unknown type, 4 without a value, 1 when
// the value cannot be made.
int32_t ZnExternalMakeValue(uint32_t options, const void* value, ZnValueRef* r_value);

// The value as text under the options' number format (a new reference):
// nothing is the empty string, booleans "true" and "false", data its bytes
// as native characters; 12 for an array or any other collection.
int32_t ZnExternalValueToText(const ZnExecContext& context, uint32_t options, ZnValueRef value, ZnStringRef* r_text);

// Text to a 32-bit integer: decimal (a fraction of zeros allowed), "0x"
// hexadecimal, or octal after a leading 0 when `octals` is on, with white
// space around and an optional sign. *r_bits is the i32 (signed) or u32.
int32_t ZnExternalParseInteger(const char* text, uint32_t length, bool octals, bool is_signed, uint32_t* r_bits);
// Text to a real: hexadecimal and octal as integers, otherwise a decimal
// floating-point number.
int32_t ZnExternalParseReal(const char* text, uint32_t length, bool octals, double* r_real);
// A number to a 32-bit integer: the fraction must be within ten epsilons
// of a whole number (11 otherwise), the whole number fit the type (16).
int32_t ZnExternalRealToInteger(double real, bool is_signed, uint32_t* r_bits);

// The three operations on a variable. Fetched text of types 5 and 6 lives
// in the variable's conversion buffer; types 7 to 10 give new buffers
// (malloc) that the caller owns.
int32_t ZnExternalStoreValue(ZnExternalVariable* variable, uint32_t options, const void* value);
int32_t ZnExternalFetchValue(const ZnExecContext& context, ZnExternalVariable* variable, uint32_t options,
                             void* output);
int32_t ZnExternalAppendValue(const ZnExecContext& context, ZnExternalVariable* variable, uint32_t options,
                              const void* value);
