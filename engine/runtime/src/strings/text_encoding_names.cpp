// The text encoding names and their reduction.
#include "runtime/text_encoding_names.h"

#include <cstring>
#include <string>

#include "foundation/foundation.h"

// Maps the encoding names that scripts write to the foundation's encoding codes. A name is first
// reduced to lower-case letters and digits, then compared with the rows, so each row must be
// spelled in that reduced form.
const ZnTextEncodingName kZnTextEncodingNames[kZnTextEncodingNameCount] = {
    {"ascii", kZnStringEncodingASCII},      {"native", kZnStringEncodingNative},
    {"cp1252", kZnStringEncodingNative},    {"macroman", kZnStringEncodingMacRoman},
    {"iso88591", kZnStringEncodingISO8859_1}, {"utf8", kZnStringEncodingUTF8},
    {"utf16le", kZnStringEncodingUTF16LE},  {"utf16be", kZnStringEncodingUTF16BE},
    {"utf32le", kZnStringEncodingUTF32LE},  {"utf32be", kZnStringEncodingUTF32BE},
    {"utf16", kZnStringEncodingUTF16},      {"utf32", kZnStringEncodingUTF32},
};

bool ZnStringEncodingFromName(ZnStringRef name, uint32_t* r_encoding) {
  // No row is longer than this: a longer reduction matches none.
  constexpr size_t kLongestName = 8;
  std::string reduced;
  bool digit_since_letter = false;
  uint32_t length = ZnStringGetLength(name);
  // Stops once nine characters are gathered, which is enough to rule out every row.
  for (uint32_t i = 0; i < length && reduced.size() <= kLongestName; ++i) {
    ZnChar unit = ZnStringGetCharAtIndex(name, i);
    if ((unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z')) {
      reduced += static_cast<char>(unit | 0x20);
      digit_since_letter = false;
    } else if (unit >= '1' && unit <= '9') {
      reduced += static_cast<char>(unit);
      digit_since_letter = true;
    } else if (unit == '0') {
      // A zero counts only after another digit: "UTF-016" reduces to "utf16", while "utf-160"
      // becomes "utf160" and matches nothing. Hyphens and spaces are skipped without ending the
      // run of digits.
      if (digit_since_letter) reduced += '0';
    } else if (unit > 128) {
      digit_since_letter = false;
    }
  }
  for (const ZnTextEncodingName& row : kZnTextEncodingNames) {
    if (reduced == row.name) {
      *r_encoding = row.encoding;
      return true;
    }
  }
  return false;
}
