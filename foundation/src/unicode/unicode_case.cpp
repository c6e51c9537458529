// Case mapping: the full, locale-sensitive lower- and uppercase mappings,
// and the foundation's own folding of UTF-16 text (each code point replaced
// by its simple uppercase mapping).
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "unicode_private.h"

namespace {

using CaseMapper = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

bool MapCase(CaseMapper mapper, ZnLocaleRef locale, const ZnChar* chars, uint32_t count, ZnChar** r_chars,
             uint32_t* r_count) {
  if (count > static_cast<uint32_t>(INT32_MAX)) return false;
  static const ZnChar kEmpty[1] = {0};
  const ZnChar* source = count == 0 ? kEmpty : chars;
  const char* locale_id = ZnUnicodeLocaleId(locale);
  return ZnUnicodeRunTransform(
      [&](ZnChar* dest, int32_t capacity, UErrorCode* x_status) {
        return mapper(dest, capacity, source, static_cast<int32_t>(count), locale_id, x_status);
      },
      r_chars, r_count);
}

}  // namespace

bool ZnUnicodeLowercase(ZnLocaleRef locale, const ZnChar* chars, uint32_t count, ZnChar** r_chars,
                        uint32_t* r_count) {
  return MapCase(u_strToLower, locale, chars, count, r_chars, r_count);
}

bool ZnUnicodeUppercase(ZnLocaleRef locale, const ZnChar* chars, uint32_t count, ZnChar** r_chars,
                        uint32_t* r_count) {
  return MapCase(u_strToUpper, locale, chars, count, r_chars, r_count);
}

bool ZnUnicodeFold(const ZnChar* chars, uint32_t count, ZnChar** r_chars, uint32_t* r_count) {
  // Simple mappings are one code point each, but a BMP letter may map to a
  // supplementary one, so allow two units per input unit.
  if (count > static_cast<uint32_t>(INT32_MAX) / 2) return false;
  ZnChar* folded;
  if (!ZnUnicodeAllocateUnits(count * 2, &folded)) return false;
  uint32_t length = 0;
  uint32_t i = 0;
  while (i < count) {
    uint32_t width;
    ZnCodepoint cp = zn_unicode::CodepointAt(chars, count, i, &width);
    ZnCodepoint upper = static_cast<ZnCodepoint>(u_toupper(static_cast<UChar32>(cp)));
    length += zn_unicode::PutCodepoint(folded, length, upper);
    i += width;
  }
  folded[length] = 0;
  *r_chars = folded;
  *r_count = length;
  return true;
}
