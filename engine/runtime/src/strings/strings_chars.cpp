// Case mapping, characters, bytes and numbers, and length.
#include "runtime/strings_chars.h"

#include <cstring>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "script/exec_value.h"

namespace {

// The replacement character of numtocodepoint beyond the last code point.
constexpr ZnCodepoint kReplacementCharacter = 0xFFFD;
// One past the last code point, 0x10FFFF, so numbers are tested against it with a strict "less
// than".
constexpr uint32_t kCodepointLimit = 0x110000;

// Chooses between two-byte units and single native bytes in numtochar and chartonum alike. Both
// have to go by the same flag, or one could not read back what the other made.
bool UsesUnicode(const ZnExecContext& context) { return (context.flags & kZnExecFlagUseUnicode) != 0; }

// Looked up on each call and not kept, so a change of the engine's locale counts from the next
// case mapping on.
ZnLocaleRef EngineLocale() { return Znsystemlocale != nullptr ? Znsystemlocale : kZnDefaultLocale; }

using CaseMapping = bool (*)(ZnStringRef, ZnLocaleRef);

void MapCase(ZnExecContext& context, ZnStringRef text, CaseMapping mapping, ZnStringRef* r_result) {
  ZnStringRef copy = nullptr;
  // The mapping works in place, so it runs on a mutable copy and the caller's text stays as it is.
  // A successful ZnStringCopyAndRelease uses up the copy; it is released below only when one of
  // the three steps failed, and is still null if that was the first.
  if (!ZnStringMutableCopy(text, &copy) || !mapping(copy, EngineLocale()) ||
      !ZnStringCopyAndRelease(copy, r_result)) {
    ZnValueRelease(copy);
    ZnRuntimeFail(context);
  }
}

// The native code of a text of one character: 0 for empty, false when it
// holds more than one (a character of several units counts once when it
// has a native form, as "e" with a combining acute accent has).
bool NativeCodeOfOneCharacter(ZnExecContext& context, ZnStringRef text, uint32_t* r_code, bool* r_one) {
  *r_one = true;
  uint32_t length = ZnStringGetLength(text);
  if (length == 0) {
    *r_code = 0;
    return true;
  }
  // A single unit is converted directly, without the allocation that normalizing needs. The cast
  // to uint8_t keeps the code within 0 to 255 even where native characters are signed.
  if (length == 1) {
    *r_code = static_cast<uint8_t>(ZnUnicodeUnitToNativeOrQuestion(ZnStringGetCharAtIndex(text, 0)));
    return true;
  }
  ZnNativeChar* chars = nullptr;
  uint32_t count = 0;
  // Normalizing comes first so that a composed character can count as one. "ab" still gives two
  // native characters, which sets *r_one to false.
  if (!ZnStringNormalizeAndConvertToNative(text, &chars, &count)) {
    // Two outcomes are kept apart: false means that the context has failed already and the caller
    // just returns, while *r_one being false leaves the caller to throw its own error.
    ZnRuntimeFail(context);
    return false;
  }
  *r_one = count == 1;
  *r_code = count == 1 ? static_cast<uint8_t>(chars[0]) : 0;
  ZnMemoryDeallocate(chars);
  return true;
}

void CreateNativeChar(ZnExecContext& context, ZnNativeChar nchar, ZnStringRef* r_result) {
  if (!ZnStringCreateWithNativeChars(&nchar, 1, r_result)) ZnRuntimeFail(context);
}

}  // namespace

void ZnStringsEvalToLower(ZnExecContext& context, ZnStringRef text, ZnStringRef* r_result) {
  MapCase(context, text, ZnStringLowercase, r_result);
}

void ZnStringsEvalToUpper(ZnExecContext& context, ZnStringRef text, ZnStringRef* r_result) {
  MapCase(context, text, ZnStringUppercase, r_result);
}

void ZnStringsEvalNumToChar(ZnExecContext& context, uint32_t number, ZnValueRef* r_result) {
  if (UsesUnicode(context)) {
    // Only the low 16 bits count: 65601 (0x10041) gives the unit 0x0041. The result is data, two
    // bytes in the machine's own order, which chartonum reads back in the same order.
    uint16_t unit = static_cast<uint16_t>(number);
    if (!ZnDataCreateWithBytes(&unit, sizeof unit, r_result)) ZnRuntimeFail(context);
    return;
  }
  // Here the low 8 bits count, so 321 gives the character 65, "A".
  CreateNativeChar(context, static_cast<ZnNativeChar>(number & 0xFF), r_result);
}

void ZnStringsEvalNumToNativeChar(ZnExecContext& context, uint32_t number, ZnStringRef* r_result) {
  // Unlike numtochar without the Unicode flag, a number above 255 does not wrap: 321 gives "?".
  CreateNativeChar(context, number <= 0xFF ? static_cast<ZnNativeChar>(number) : '?', r_result);
}

void ZnStringsEvalNumToCodepoint(ZnExecContext& context, uint32_t number, ZnStringRef* r_result) {
  ZnCodepoint codepoint = number < kCodepointLimit ? number : kReplacementCharacter;
  ZnChar units[2];
  uint32_t count = codepoint < 0x10000 ? 1 : 2;
  if (count == 1) {
    units[0] = static_cast<ZnChar>(codepoint);
  } else {
    // The usual split into surrogates, with the subtraction of 0x10000 folded into the constant:
    // 55232 is 0xD800 less 0x40. For 0x1F600 the upper part is 125, giving 0xD83D, and the low ten
    // bits are 512, giving 0xDE00.
    units[0] = static_cast<ZnChar>((codepoint >> 10) + 55232);
    units[1] = static_cast<ZnChar>((codepoint & 1023) | 56320);
  }
  if (!ZnStringCreateWithChars(units, count, r_result)) ZnRuntimeFail(context);
}

void ZnStringsEvalCharToNum(ZnExecContext& context, ZnValueRef value, ZnValueRef* r_result) {
  ZnDataRef data = nullptr;
  if (!ZnExecConvertToData(context, value, &data)) {
    ZnRuntimeFail(context);
    return;
  }
  uint32_t length = ZnDataGetLength(data);
  bool made;
  // Empty data gives the empty string and not a number, which is why the result is a general
  // value.
  if (length == 0) {
    made = true;
    *r_result = ZnValueRetain(kZnEmptyString);
  } else if (UsesUnicode(context)) {
    // Stays as it is for a single byte, which is too short for a unit: the result is then
    // 4294967295.
    uint32_t number = 0xFFFFFFFFu;
    if (length >= 2) {
      uint16_t unit;
      // Copied rather than read through a cast pointer, since the bytes need not be aligned for a
      // 16-bit read. Bytes after the second are ignored.
      std::memcpy(&unit, ZnDataGetBytePtr(data), sizeof unit);
      number = unit;
    }
    made = ZnNumberCreateWithUnsignedInteger(number, r_result);
  } else {
    made = ZnNumberCreateWithInteger(ZnDataGetByteAtIndex(data, 0), r_result);
  }
  // `made` is looked at only after this, so the data is released whether or not the result could
  // be created.
  ZnValueRelease(data);
  if (!made) ZnRuntimeFail(context);
}

void ZnStringsEvalNativeCharToNum(ZnExecContext& context, ZnStringRef text, uint32_t* r_result) {
  uint32_t code = 0;
  bool one = false;
  if (!NativeCodeOfOneCharacter(context, text, &code, &one)) return;
  if (!one) {
    ZnRuntimeThrow(context, kZnExecErrorStringsNotOneCharacter);
    return;
  }
  *r_result = code;
}

// Empty text gives 0 and a single unit its own value, even if it is half of a surrogate pair.
// Anything longer than one code point throws, with no normalizing as in the native form.
void ZnStringsEvalCodepointToNum(ZnExecContext& context, ZnStringRef text, uint32_t* r_result) {
  uint32_t length = ZnStringGetLength(text);
  if (length == 0) {
    *r_result = 0;
  } else if (length == 1) {
    *r_result = ZnStringGetCharAtIndex(text, 0);
  } else if (length == 2 && ZnStringIsValidSurrogatePair(text, 0)) {
    *r_result = ZnStringGetCodepointAtIndex(text, 0);
  } else {
    ZnRuntimeThrow(context, kZnExecErrorStringsNotOneCharacter);
  }
}

void ZnStringsEvalNumToByte(ZnExecContext& context, int32_t number, ZnDataRef* r_result) {
  // The cast wraps modulo 256: 256 gives the byte 0 and -1 the byte 255.
  uint8_t byte = static_cast<uint8_t>(number);
  if (!ZnDataCreateWithBytes(&byte, 1, r_result)) ZnRuntimeFail(context);
}

// Takes the same path as the native character form, and so also gives 0 for empty text; it differs
// in the error it throws and in its signed result.
void ZnStringsEvalByteToNum(ZnExecContext& context, ZnStringRef text, int32_t* r_result) {
  uint32_t code = 0;
  bool one = false;
  if (!NativeCodeOfOneCharacter(context, text, &code, &one)) return;
  if (!one) {
    ZnRuntimeThrow(context, kZnExecErrorStringsByteToNum);
    return;
  }
  *r_result = static_cast<int32_t>(code);
}

// Counts graphemes and not units: "e" followed by a combining acute accent is two units long but
// has the length 1.
void ZnStringsEvalLength(ZnExecContext& context, ZnStringRef text, int32_t* r_result) {
  (void)context;
  *r_result = static_cast<int32_t>(ZnChunkCountGraphemes(text, 0, ZnStringGetLength(text)));
}
