// URL encoding of native or UTF-8 bytes, and UTF-16 conversion with and
// without a language.
#include "engine/exec_context.h"
#include "engine/text_encoding.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/filters_codecs.h"

// Converts text for URLs and to and from UTF-16. The two URL workers report success as a bool, and
// the Eval entry points turn a false into a failed context. The URL entry points pass false for
// use_utf8 and so work on native characters. The forms with a language turn it into a charset
// number and go from data to data, while the plain forms convert between a string and data.
bool ZnUrlEncode(ZnStringRef string, bool use_utf8, ZnStringRef* r_string) {
  if (use_utf8) return ZnUrlEncode(string, r_string);
  uint32_t length = 0;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(string, &length);
  if (chars == nullptr) return false;
  return ZnUrlEncodeBytes(reinterpret_cast<const uint8_t*>(chars), length, r_string);
}

// The text is unescaped to bytes first and only then read as characters, because one UTF-8
// character can be spread over several escapes: %C3%A9 gives the bytes C3 A9, which are one
// character in UTF-8 but two native ones.
bool ZnUrlDecode(ZnStringRef string, bool use_utf8, ZnStringRef* r_string) {
  uint32_t length = 0;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(string, &length);
  if (chars == nullptr) return false;
  char* bytes = nullptr;
  uint32_t count = 0;
  if (!ZnUrlDecodeBytes(chars, length, true, &bytes, &count)) return false;
  bool made = use_utf8 ? ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(bytes), count,
                                                 kZnStringEncodingUTF8, false, r_string)
                       : ZnStringCreateWithNativeChars(bytes, count, r_string);
  // The bytes are freed whether or not the string was made, so the result is kept until after this
  // call.
  ZnMemoryDeallocate(bytes);
  return made;
}

void ZnFiltersEvalUrlEncode(ZnExecContext& context, ZnStringRef text, ZnStringRef* r_result) {
  if (!ZnUrlEncode(text, false, r_result)) ZnRuntimeFail(context);
}

void ZnFiltersEvalUrlDecode(ZnExecContext& context, ZnStringRef text, ZnStringRef* r_result) {
  if (!ZnUrlDecode(text, false, r_result)) ZnRuntimeFail(context);
}

void ZnFiltersEvalUniEncode(ZnExecContext& context, ZnStringRef text, ZnDataRef* r_result) {
  if (!ZnStringEncode(text, kZnStringEncodingUTF16, false, r_result)) ZnRuntimeFail(context);
}

void ZnFiltersEvalUniDecode(ZnExecContext& context, ZnDataRef data, ZnStringRef* r_result) {
  // A trailing odd byte holds no whole code unit and is left out.
  if (!ZnStringDecode(data, kZnStringEncodingUTF16, false, r_result)) ZnRuntimeFail(context);
}

void ZnFiltersEvalUniEncodeFromEncoding(ZnExecContext& context, ZnDataRef data, ZnNameRef language,
                                        ZnDataRef* r_result) {
  if (!ZnUtilDataToWide(data, ZnUtilCharsetNumber(language), r_result)) ZnRuntimeFail(context);
}

void ZnFiltersEvalUniDecodeFromEncoding(ZnExecContext& context, ZnDataRef data, ZnNameRef language,
                                        ZnDataRef* r_result) {
  if (!ZnUtilWideToData(data, ZnUtilCharsetNumber(language), r_result)) ZnRuntimeFail(context);
}
