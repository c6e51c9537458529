#include "externals/value_conversion.h"

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/exec_context.h"
#include "engine/number_format.h"
#include "externals/external_variable.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "foundation/value.h"

namespace {

// Ten times the double-precision epsilon: how far a number may be from a
// whole number and still count as one.
constexpr double kWholeNumberTolerance = 2.220446049250313e-15;
// The most characters of a decimal real that are converted.
constexpr uint32_t kMaximumRealCharacters = 383;

uint32_t ValueType(uint32_t options) { return options & kZnExternalValueTypeMask; }

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

uint32_t SkipWhiteSpace(const char* text, uint32_t length, uint32_t at) {
  while (at < length && IsWhiteSpace(text[at])) ++at;
  return at;
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// A leading 0 starts an octal number only when an octal digit follows it:
// "0", "0.5" and "0e3" stay decimal.
bool StartsOctal(const char* text, uint32_t length, uint32_t at, bool octals) {
  return octals && at + 1 < length && text[at] == '0' && text[at + 1] >= '0' && text[at + 1] <= '7';
}

bool StartsHexadecimal(const char* text, uint32_t length, uint32_t at) {
  return at + 1 < length && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X');
}

// Digits of the base from `at`: 16 when the value no longer fits 32 bits,
// 10 when there are none.
int32_t ReadDigits(const char* text, uint32_t length, uint32_t* x_at, uint32_t base, uint64_t* r_value) {
  uint32_t at = *x_at;
  uint64_t value = 0;
  const uint32_t start = at;
  while (at < length && DigitValue(text[at]) < static_cast<int>(base)) {
    value = value * base + static_cast<uint64_t>(DigitValue(text[at]));
    if (value > UINT32_MAX) return kZnExternalErrorNumberOutOfRange;
    ++at;
  }
  if (at == start) return kZnExternalErrorNotANumber;
  *x_at = at;
  *r_value = value;
  return kZnExternalErrorNone;
}

// The magnitude after the sign, in the base the text chooses.
int32_t ReadUnsigned(const char* text, uint32_t length, uint32_t* x_at, bool octals, uint64_t* r_value) {
  uint32_t at = *x_at;
  int32_t error;
  if (StartsHexadecimal(text, length, at)) {
    at += 2;
    error = ReadDigits(text, length, &at, 16, r_value);
  } else if (StartsOctal(text, length, at, octals)) {
    error = ReadDigits(text, length, &at, 8, r_value);
  } else {
    error = ReadDigits(text, length, &at, 10, r_value);
    if (error == kZnExternalErrorNone && at < length && text[at] == '.') {
      ++at;
      while (at < length && text[at] >= '0' && text[at] <= '9') {
        if (text[at] != '0') return kZnExternalErrorNotAnInteger;
        ++at;
      }
    }
  }
  if (error != kZnExternalErrorNone) return error;
  *x_at = at;
  return kZnExternalErrorNone;
}

int32_t CheckRange(bool negative, uint64_t magnitude, bool is_signed, uint32_t* r_bits) {
  if (is_signed) {
    if (magnitude > (negative ? 2147483648u : 2147483647u)) return kZnExternalErrorNumberOutOfRange;
    *r_bits = negative ? static_cast<uint32_t>(-static_cast<int64_t>(magnitude)) : static_cast<uint32_t>(magnitude);
    return kZnExternalErrorNone;
  }
  if (negative || magnitude > UINT32_MAX) return kZnExternalErrorNumberOutOfRange;
  *r_bits = static_cast<uint32_t>(magnitude);
  return kZnExternalErrorNone;
}

// Text of a number under the options' format.
bool FormatNumber(const ZnExecContext& context, uint32_t options, ZnNumberRef number, ZnStringRef* r_text) {
  const double real = ZnNumberFetchAsReal(number);
  switch (options & kZnExternalNumberFormatMask) {
    case kZnExternalNumberFormatFixed:
      return ZnStringFormat(r_text, "%f", real);
    case kZnExternalNumberFormatExponential:
      return ZnStringFormat(r_text, "%e", real);
    case kZnExternalNumberFormatShortest:
      return ZnStringFormat(r_text, "%0.16g", real);
    default:
      return ZnUtilFormatReal(real, context.number_format_width, context.number_format_trailing,
                              context.number_format_forced, r_text);
  }
}

// The native characters of the value's text (a ZnMemoryNew block, NUL after
// the last character).
int32_t NativeTextOf(const ZnExecContext& context, uint32_t options, ZnValueRef value, char** r_chars,
                     uint32_t* r_length) {
  ZnStringRef text;
  int32_t error = ZnExternalValueToText(context, options, value, &text);
  if (error != kZnExternalErrorNone) return error;
  const bool made = ZnStringConvertToNative(text, r_chars, r_length);
  ZnValueRelease(text);
  return made ? kZnExternalErrorNone : kZnExternalErrorFailed;
}

// A copy in a malloc block with a terminating zero unit.
template <typename Unit>
int32_t CopyForLibrary(const Unit* units, uint32_t count, Unit** r_copy) {
  auto* copy = static_cast<Unit*>(std::malloc((size_t{count} + 1) * sizeof(Unit)));
  if (copy == nullptr) return kZnExternalErrorFailed;
  if (count != 0) std::memcpy(copy, units, count * sizeof(Unit));
  copy[count] = 0;
  *r_copy = copy;
  return kZnExternalErrorNone;
}

int32_t FetchInteger(const ZnExecContext& context, uint32_t options, ZnValueRef value, bool is_signed,
                     uint32_t* r_bits) {
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeNumber)
    return ZnExternalRealToInteger(ZnNumberFetchAsReal(value), is_signed, r_bits);
  char* chars;
  uint32_t length;
  int32_t error = NativeTextOf(context, options, value, &chars, &length);
  if (error != kZnExternalErrorNone) return error;
  error = ZnExternalParseInteger(chars, length, ZnExternalOctalsAreOn(context, options), is_signed, r_bits);
  ZnMemoryDelete(chars);
  return error;
}

int32_t FetchReal(const ZnExecContext& context, uint32_t options, ZnValueRef value, double* r_real) {
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeNumber) {
    *r_real = ZnNumberFetchAsReal(value);
    return kZnExternalErrorNone;
  }
  char* chars;
  uint32_t length;
  int32_t error = NativeTextOf(context, options, value, &chars, &length);
  if (error != kZnExternalErrorNone) return error;
  error = ZnExternalParseReal(chars, length, ZnExternalOctalsAreOn(context, options), r_real);
  ZnMemoryDelete(chars);
  return error;
}

int32_t FetchBoolean(const ZnExecContext& context, uint32_t options, ZnValueRef value, bool* r_boolean) {
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeBoolean) {
    *r_boolean = value == kZnTrue;
    return kZnExternalErrorNone;
  }
  char* chars;
  uint32_t length;
  int32_t error = NativeTextOf(context, options, value, &chars, &length);
  if (error != kZnExternalErrorNone) return error;
  if (length == 4 && strncasecmp(chars, "true", 4) == 0) {
    *r_boolean = true;
  } else if (length == 5 && strncasecmp(chars, "false", 5) == 0) {
    *r_boolean = false;
  } else {
    error = kZnExternalErrorNotABoolean;
  }
  ZnMemoryDelete(chars);
  return error;
}

// Native text kept in the variable's conversion buffer.
int32_t FetchNativeText(const ZnExecContext& context, uint32_t options, ZnExternalVariable* variable,
                        const char** r_chars, uint32_t* r_length) {
  char* chars;
  uint32_t length;
  int32_t error = NativeTextOf(context, options, variable->GetValue(), &chars, &length);
  if (error != kZnExternalErrorNone) return error;
  char* buffer;
  error = CopyForLibrary(chars, length, &buffer);
  ZnMemoryDelete(chars);
  if (error != kZnExternalErrorNone) return error;
  variable->AdoptConversionBuffer(buffer);
  *r_chars = buffer;
  *r_length = length;
  return kZnExternalErrorNone;
}

template <typename Unit>
int32_t CStringLength(const Unit* string, uint32_t* r_length) {
  size_t length = 0;
  while (string[length] != 0) ++length;
  if (length > UINT32_MAX) return kZnExternalErrorFailed;
  *r_length = static_cast<uint32_t>(length);
  return kZnExternalErrorNone;
}

int32_t MakeText(uint32_t type, const void* chars, uint32_t length, ZnValueRef* r_value) {
  bool made;
  if (type == kZnExternalValueTypeUTF8Data || type == kZnExternalValueTypeUTF8CString)
    made = ZnStringCreateWithBytes(static_cast<const uint8_t*>(chars), length, kZnStringEncodingUTF8, false, r_value);
  else if (type == kZnExternalValueTypeUTF16Data || type == kZnExternalValueTypeUTF16CString)
    made = ZnStringCreateWithChars(static_cast<const ZnChar*>(chars), length, r_value);
  else
    made = ZnStringCreateWithNativeChars(static_cast<const char*>(chars), length, r_value);
  return made ? kZnExternalErrorNone : kZnExternalErrorFailed;
}

}  // namespace

bool ZnExternalOctalsAreOn(const ZnExecContext& context, uint32_t options) {
  const uint32_t octal = options & kZnExternalOctalMask;
  if (octal == kZnExternalOctalContext) return (context.flags & kZnExecFlagConvertOctals) != 0;
  return octal == kZnExternalOctalOn;
}

bool ZnExternalKeysAreCaseSensitive(const ZnExecContext& context, uint32_t options) {
  const uint32_t key_case = options & kZnExternalKeyCaseMask;
  if (key_case == kZnExternalKeyCaseContext)
    return (context.string_options & kZnExecStringOptionCaseInsensitive) == 0;
  return key_case == kZnExternalKeyCaseSensitive;
}

int32_t ZnExternalParseInteger(const char* text, uint32_t length, bool octals, bool is_signed, uint32_t* r_bits) {
  uint32_t at = SkipWhiteSpace(text, length, 0);
  if (at == length) return kZnExternalErrorNotANumber;
  bool negative = false;
  if (text[at] == '-' || text[at] == '+') negative = text[at++] == '-';
  uint64_t magnitude;
  int32_t error = ReadUnsigned(text, length, &at, octals, &magnitude);
  if (error != kZnExternalErrorNone) return error;
  if (SkipWhiteSpace(text, length, at) != length) return kZnExternalErrorNotANumber;
  return CheckRange(negative, magnitude, is_signed, r_bits);
}

int32_t ZnExternalParseReal(const char* text, uint32_t length, bool octals, double* r_real) {
  uint32_t at = SkipWhiteSpace(text, length, 0);
  bool negative = false;
  if (at < length && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  double magnitude;
  if (StartsHexadecimal(text, length, at) || StartsOctal(text, length, at, octals)) {
    uint64_t whole;
    const int32_t error = ReadUnsigned(text, length, &at, octals, &whole);
    if (error != kZnExternalErrorNone) return error;
    magnitude = static_cast<double>(whole);
  } else {
    // Only a digit or a point starts a decimal number (no white space after
    // the sign, no "inf" or "nan"), converted in the C locale.
    if (at == length || !((text[at] >= '0' && text[at] <= '9') || text[at] == '.')) return kZnExternalErrorNotANumber;
    char buffer[kMaximumRealCharacters + 1];
    const uint32_t count = length - at < kMaximumRealCharacters ? length - at : kMaximumRealCharacters;
    std::memcpy(buffer, text + at, count);
    buffer[count] = '\0';
    static locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    char* end;
    magnitude = strtod_l(buffer, &end, c_locale);
    if (end == buffer) return kZnExternalErrorNotANumber;
    at += static_cast<uint32_t>(end - buffer);
  }
  if (SkipWhiteSpace(text, length, at) != length) return kZnExternalErrorNotANumber;
  *r_real = negative ? -magnitude : magnitude;
  return kZnExternalErrorNone;
}

int32_t ZnExternalRealToInteger(double real, bool is_signed, uint32_t* r_bits) {
  if (std::isnan(real)) return kZnExternalErrorNotAnInteger;
  const bool negative = real < 0;
  const double magnitude = std::fabs(real);
  if (std::isinf(magnitude)) return kZnExternalErrorNumberOutOfRange;
  double whole = std::floor(magnitude);
  const double fraction = magnitude - whole;
  if (fraction >= kWholeNumberTolerance) {
    if (1.0 - fraction >= kWholeNumberTolerance) return kZnExternalErrorNotAnInteger;
    whole += 1.0;
  }
  if (whole > 4294967296.0) return kZnExternalErrorNumberOutOfRange;
  return CheckRange(negative, static_cast<uint64_t>(whole), is_signed, r_bits);
}

int32_t ZnExternalMakeValue(uint32_t options, const void* value, ZnValueRef* r_value) {
  const uint32_t type = ValueType(options);
  if (value == nullptr) {
    switch (type) {
      case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 22:
        return kZnExternalErrorNoValue;
      default:
        return kZnExternalErrorUnknownValueType;
    }
  }
  bool made = true;
  switch (type) {
    case kZnExternalValueTypeVariable:
      *r_value = ZnValueRetain(static_cast<const ZnExternalVariable*>(value)->GetValue());
      return kZnExternalErrorNone;
    case kZnExternalValueTypeBoolean:
      *r_value = ZnValueRetain(*static_cast<const bool*>(value) ? kZnTrue : kZnFalse);
      return kZnExternalErrorNone;
    case kZnExternalValueTypeInteger:
      made = ZnNumberCreateWithInteger(*static_cast<const int32_t*>(value), r_value);
      break;
    case kZnExternalValueTypeCardinal:
      made = ZnNumberCreateWithUnsignedInteger(*static_cast<const uint32_t*>(value), r_value);
      break;
    case kZnExternalValueTypeReal:
      made = ZnNumberCreateWithReal(*static_cast<const double*>(value), r_value);
      break;
    case kZnExternalValueTypeNativeData:
    case kZnExternalValueTypeUTF8Data:
    case kZnExternalValueTypeUTF16Data: {
      const auto* data = static_cast<const ZnExternalTextData*>(value);
      if (data->chars == nullptr && data->length != 0) return kZnExternalErrorNoValue;
      return MakeText(type, data->chars, data->length, r_value);
    }
    case kZnExternalValueTypeNativeCString:
    case kZnExternalValueTypeUTF8CString: {
      uint32_t length;
      if (CStringLength(static_cast<const char*>(value), &length) != kZnExternalErrorNone) return kZnExternalErrorFailed;
      return MakeText(type, value, length, r_value);
    }
    case kZnExternalValueTypeUTF16CString: {
      uint32_t length;
      if (CStringLength(static_cast<const ZnChar*>(value), &length) != kZnExternalErrorNone)
        return kZnExternalErrorFailed;
      return MakeText(type, value, length, r_value);
    }
    case kZnExternalValueTypeNativeChar:
      return MakeText(type, value, 1, r_value);
    default:
      return kZnExternalErrorUnknownValueType;
  }
  return made ? kZnExternalErrorNone : kZnExternalErrorFailed;
}

int32_t ZnExternalValueToText(const ZnExecContext& context, uint32_t options, ZnValueRef value, ZnStringRef* r_text) {
  bool made;
  switch (ZnValueGetTypeCode(value)) {
    case kZnValueTypeCodeNull:
      *r_text = ZnValueRetain(kZnEmptyString);
      return kZnExternalErrorNone;
    case kZnValueTypeCodeBoolean:
      *r_text = ZnValueRetain(value == kZnTrue ? kZnTrueString : kZnFalseString);
      return kZnExternalErrorNone;
    case kZnValueTypeCodeNumber:
      made = FormatNumber(context, options, value, r_text);
      break;
    case kZnValueTypeCodeName:
      *r_text = ZnValueRetain(ZnNameGetString(value));
      return kZnExternalErrorNone;
    case kZnValueTypeCodeString:
      *r_text = ZnValueRetain(value);
      return kZnExternalErrorNone;
    case kZnValueTypeCodeData: {
      const uint64_t length = ZnDataGetLength(value);
      if (length > UINT32_MAX) return kZnExternalErrorFailed;
      made = ZnStringCreateWithNativeChars(reinterpret_cast<const char*>(ZnDataGetBytePtr(value)),
                                           static_cast<uint32_t>(length), r_text);
      break;
    }
    default:
      // Arrays, and the foundation's other collections and kinds, have no text.
      return kZnExternalErrorNotAString;
  }
  return made ? kZnExternalErrorNone : kZnExternalErrorFailed;
}

int32_t ZnExternalStoreValue(ZnExternalVariable* variable, uint32_t options, const void* value) {
  if (variable == nullptr) return kZnExternalErrorNoVariable;
  ZnValueRef made;
  const int32_t error = ZnExternalMakeValue(options, value, &made);
  if (error != kZnExternalErrorNone) return error;
  variable->SetValue(made);
  ZnValueRelease(made);
  return kZnExternalErrorNone;
}

int32_t ZnExternalFetchValue(const ZnExecContext& context, ZnExternalVariable* variable, uint32_t options,
                             void* output) {
  if (variable == nullptr) return kZnExternalErrorNoVariable;
  const uint32_t type = ValueType(options);
  if (output == nullptr) return kZnExternalErrorNoValue;
  ZnValueRef value = variable->GetValue();
  switch (type) {
    case kZnExternalValueTypeVariable:
      static_cast<ZnExternalVariable*>(output)->SetValue(value);
      return kZnExternalErrorNone;
    case kZnExternalValueTypeBoolean:
      return FetchBoolean(context, options, value, static_cast<bool*>(output));
    case kZnExternalValueTypeInteger:
    case kZnExternalValueTypeCardinal:
      return FetchInteger(context, options, value, type == kZnExternalValueTypeInteger, static_cast<uint32_t*>(output));
    case kZnExternalValueTypeReal:
      return FetchReal(context, options, value, static_cast<double*>(output));
    case kZnExternalValueTypeNativeData: {
      const char* chars;
      uint32_t length;
      const int32_t error = FetchNativeText(context, options, variable, &chars, &length);
      if (error != kZnExternalErrorNone) return error;
      *static_cast<ZnExternalTextData*>(output) = {chars, length};
      return kZnExternalErrorNone;
    }
    case kZnExternalValueTypeNativeCString: {
      const char* chars;
      uint32_t length;
      const int32_t error = FetchNativeText(context, options, variable, &chars, &length);
      if (error != kZnExternalErrorNone) return error;
      if (std::memchr(chars, '\0', length) != nullptr) return kZnExternalErrorNulInNativeText;
      *static_cast<const char**>(output) = chars;
      return kZnExternalErrorNone;
    }
    case kZnExternalValueTypeUTF8Data:
    case kZnExternalValueTypeUTF8CString: {
      ZnStringRef text;
      int32_t error = ZnExternalValueToText(context, options, value, &text);
      if (error != kZnExternalErrorNone) return error;
      uint8_t* bytes;
      uint32_t count;
      const bool converted = ZnStringConvertToBytes(text, kZnStringEncodingUTF8, false, &bytes, &count);
      ZnValueRelease(text);
      if (!converted) return kZnExternalErrorFailed;
      char* copy;
      error = CopyForLibrary(reinterpret_cast<const char*>(bytes), count, &copy);
      ZnMemoryDelete(bytes);
      if (error != kZnExternalErrorNone) return error;
      if (type == kZnExternalValueTypeUTF8Data)
        *static_cast<ZnExternalTextData*>(output) = {copy, count};
      else
        *static_cast<char**>(output) = copy;
      return kZnExternalErrorNone;
    }
    case kZnExternalValueTypeUTF16Data:
    case kZnExternalValueTypeUTF16CString: {
      ZnStringRef text;
      int32_t error = ZnExternalValueToText(context, options, value, &text);
      if (error != kZnExternalErrorNone) return error;
      ZnChar* units;
      uint32_t count;
      const bool converted = ZnStringConvertToUnicode(text, &units, &count);
      ZnValueRelease(text);
      if (!converted) return kZnExternalErrorFailed;
      ZnChar* copy;
      error = CopyForLibrary(units, count, &copy);
      ZnMemoryDelete(units);
      if (error != kZnExternalErrorNone) return error;
      if (type == kZnExternalValueTypeUTF16Data)
        *static_cast<ZnExternalTextData*>(output) = {copy, count};
      else
        *static_cast<ZnChar**>(output) = copy;
      return kZnExternalErrorNone;
    }
    case kZnExternalValueTypeNativeChar: {
      char* chars;
      uint32_t length;
      const int32_t error = NativeTextOf(context, options, value, &chars, &length);
      if (error != kZnExternalErrorNone) return error;
      *static_cast<char*>(output) = chars[0];
      ZnMemoryDelete(chars);
      return kZnExternalErrorNone;
    }
    default:
      return kZnExternalErrorUnknownValueType;
  }
}

int32_t ZnExternalAppendValue(const ZnExecContext& context, ZnExternalVariable* variable, uint32_t options,
                              const void* value) {
  if (variable == nullptr) return kZnExternalErrorNoVariable;
  ZnValueRef made;
  int32_t error = ZnExternalMakeValue(options, value, &made);
  if (error != kZnExternalErrorNone) return error;
  // Integers are appended as integers, whatever the number format.
  ZnStringRef tail;
  const uint32_t type = ValueType(options);
  if (type == kZnExternalValueTypeInteger)
    error = ZnStringFormat(&tail, "%d", *static_cast<const int32_t*>(value)) ? kZnExternalErrorNone
                                                                              : kZnExternalErrorFailed;
  else if (type == kZnExternalValueTypeCardinal)
    error = ZnStringFormat(&tail, "%u", *static_cast<const uint32_t*>(value)) ? kZnExternalErrorNone
                                                                               : kZnExternalErrorFailed;
  else
    error = ZnExternalValueToText(context, options, made, &tail);
  ZnValueRelease(made);
  if (error != kZnExternalErrorNone) return error;
  ZnStringRef head;
  error = ZnExternalValueToText(context, options, variable->GetValue(), &head);
  if (error != kZnExternalErrorNone) {
    ZnValueRelease(tail);
    return error;
  }
  ZnStringRef joined;
  const bool joined_made = ZnStringCreateWithStrings(&joined, head, tail);
  ZnValueRelease(head);
  ZnValueRelease(tail);
  if (!joined_made) return kZnExternalErrorFailed;
  variable->SetValue(joined);
  ZnValueRelease(joined);
  return kZnExternalErrorNone;
}
