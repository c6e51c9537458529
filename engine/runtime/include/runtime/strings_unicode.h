// The Strings module's Unicode operations: normalisation, the properties
// of one code point, text encoding and decoding by encoding name, the
// direction of a text and the ASCII test.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

// Execution errors of these operations.
enum : uint16_t {
  kZnExecErrorTextDecodeEncoding = 833,
  kZnExecErrorTextDecodeFailed = 834,
  kZnExecErrorTextEncodeEncoding = 836,
  kZnExecErrorTextEncodeFailed = 837,
  kZnExecErrorNormalizeForm = 838,
  kZnExecErrorCodepointPropertyCodepoint = 840,
  kZnExecErrorCodepointPropertyName = 841,
};

// The property names of codepointproperty with their property numbers, in
// number order (94 rows; number 17 has no name). The number decides the
// kind of result: 0-56 boolean, 57-79 integer (given by the value's long
// name when it has one), 80 real, 81-86 a code point, 87-94 a string.
struct ZnCodepointPropertyName {
  const char* name;
  uint32_t number;
};
constexpr uint32_t kZnCodepointPropertyNameCount = 94;
extern const ZnCodepointPropertyName kZnCodepointPropertyNames[kZnCodepointPropertyNameCount];

// The form name ("NFC", "NFD", "NFKC" or "NFKD", any case); 838 for another.
void ZnStringsEvalNormalizeText(ZnExecContext& context, ZnStringRef text, ZnStringRef form, ZnStringRef* r_result);
// The code point is one unit or a valid surrogate pair (840); the name has
// "_" for blanks and any case (841 when no row has it).
void ZnStringsEvalCodepointProperty(ZnExecContext& context, ZnStringRef codepoint, ZnStringRef property,
                                    ZnValueRef* r_result);
// The encoding name of text_encoding_names.h: 836 (833) when it names none,
// 837 (834) when the text cannot be converted.
void ZnStringsEvalTextEncode(ZnExecContext& context, ZnStringRef text, ZnStringRef encoding, ZnDataRef* r_result);
void ZnStringsEvalTextDecode(ZnExecContext& context, ZnDataRef data, ZnStringRef encoding, ZnStringRef* r_result);
// "rtl" when the first strong character is right-to-left, else "ltr".
void ZnStringsEvalBidiDirection(ZnExecContext& context, ZnStringRef text, ZnStringRef* r_result);
// An array, a value without a text form and the empty string are not
// ASCII; other texts are when every character is below 128.
void ZnStringsEvalIsAscii(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnStringsEvalIsNotAscii(ZnExecContext& context, ZnValueRef value, bool* r_result);
