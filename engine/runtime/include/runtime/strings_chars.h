// The Strings module's case mapping, conversions between characters, bytes
// and numbers, and the length of a text in characters (grapheme clusters).
//
// Every operation has the calling shape of runtime_frame.h; the shapes
// follow the function table's parameter and result kinds.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

// Execution errors of these operations.
enum : uint16_t {
  // nativechartonum and codepointtonum of more than one character: the
  // functions' own evaluation error.
  kZnExecErrorStringsNotOneCharacter = 59,
  // bytetonum of more than one character.
  kZnExecErrorStringsByteToNum = 667,
};

// With the engine's locale (native text by the native case tables).
void ZnStringsEvalToLower(ZnExecContext& context, ZnStringRef text, ZnStringRef* r_result);
void ZnStringsEvalToUpper(ZnExecContext& context, ZnStringRef text, ZnStringRef* r_result);

// Under "useunicode" 2 bytes of data holding the low 16 bits in host order;
// otherwise the native character of the low 8 bits.
void ZnStringsEvalNumToChar(ZnExecContext& context, uint32_t number, ZnValueRef* r_result);
// The native character up to 255, "?" above.
void ZnStringsEvalNumToNativeChar(ZnExecContext& context, uint32_t number, ZnStringRef* r_result);
// One code point; U+FFFD from 0x110000 on.
void ZnStringsEvalNumToCodepoint(ZnExecContext& context, uint32_t number, ZnStringRef* r_result);
// The value's bytes: empty gives empty; under "useunicode" the first two as
// an unsigned 16-bit number in host order (4294967295 for fewer than two),
// otherwise the first byte.
void ZnStringsEvalCharToNum(ZnExecContext& context, ZnValueRef value, ZnValueRef* r_result);
// 0 for empty, the native code of one character, else error 59.
void ZnStringsEvalNativeCharToNum(ZnExecContext& context, ZnStringRef text, uint32_t* r_result);
// 0 for empty, the code point of one unit or of a valid surrogate pair,
// else error 59.
void ZnStringsEvalCodepointToNum(ZnExecContext& context, ZnStringRef text, uint32_t* r_result);
// One byte of the low 8 bits.
void ZnStringsEvalNumToByte(ZnExecContext& context, int32_t number, ZnDataRef* r_result);
// 0 for empty, the native code of one character, else error 667.
void ZnStringsEvalByteToNum(ZnExecContext& context, ZnStringRef text, int32_t* r_result);

// The number of characters (grapheme clusters).
void ZnStringsEvalLength(ZnExecContext& context, ZnStringRef text, int32_t* r_result);
