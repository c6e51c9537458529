// Normalisation to the four Unicode forms with ICU's normaliser instances.
#include <unicode/unorm2.h>

#include "unicode_private.h"

namespace {

using NormalizerGetter = const UNormalizer2* (*)(UErrorCode*);

// Checks the length, fetches ICU's shared instance through the getter and leaves allocation to
// ZnUnicodeRunTransform; the two outputs are written only on success.
bool Normalize(NormalizerGetter getter, const ZnChar* chars, uint32_t count, ZnChar** r_chars, uint32_t* r_count) {
  // ICU lengths are int32_t. Without this test a count of 0xFFFFFFFF would become -1 in the cast
  // below, which ICU reads as "NUL-terminated".
  if (count > static_cast<uint32_t>(INT32_MAX)) return false;
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* normalizer = getter(&status);
  if (U_FAILURE(status)) return false;
  // ICU wants a real pointer even for empty text.
  static const ZnChar kEmpty[1] = {0};
  const ZnChar* source = count == 0 ? kEmpty : chars;
  // The lambda runs twice, first with a null buffer to measure and then to fill, so the source
  // text must not change between the two calls.
  return ZnUnicodeRunTransform(
      [&](ZnChar* dest, int32_t capacity, UErrorCode* x_status) {
        return unorm2_normalize(normalizer, source, static_cast<int32_t>(count), dest, capacity, x_status);
      },
      r_chars, r_count);
}

}  // namespace

bool ZnUnicodeNormalizeNFC(const ZnChar* chars, uint32_t count, ZnChar** r_chars, uint32_t* r_count) {
  return Normalize(unorm2_getNFCInstance, chars, count, r_chars, r_count);
}

bool ZnUnicodeNormalizeNFD(const ZnChar* chars, uint32_t count, ZnChar** r_chars, uint32_t* r_count) {
  return Normalize(unorm2_getNFDInstance, chars, count, r_chars, r_count);
}

// The compatibility forms lose distinctions: U+FB01 (the fi ligature) becomes the two letters "fi"
// here, while NFC leaves it alone.
bool ZnUnicodeNormalizeNFKC(const ZnChar* chars, uint32_t count, ZnChar** r_chars, uint32_t* r_count) {
  return Normalize(unorm2_getNFKCInstance, chars, count, r_chars, r_count);
}

bool ZnUnicodeNormalizeNFKD(const ZnChar* chars, uint32_t count, ZnChar** r_chars, uint32_t* r_count) {
  return Normalize(unorm2_getNFKDInstance, chars, count, r_chars, r_count);
}
