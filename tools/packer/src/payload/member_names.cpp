/*
 * Converts member names between the file system's UTF-8 and the archive's Windows-1252, and makes
 * paths fit for one-line messages. MemberNameFromPath walks a path once, checking each
 * "/"-separated part and converting character by character, and it stops at the first reason to
 * refuse. The other two functions cannot fail and serve messages: one turns a stored name back
 * into UTF-8, the other escapes control characters. No state is kept between calls.
 */
#include "payload/member_names.h"

#include <cstdint>
#include <cstdio>

#include "foundation/native_charset.h"
#include "text/utf8_text.h"

namespace {

// The largest length that the 16-bit name field of a ZIP header can hold.
constexpr size_t kLongestName = 0xFFFF;

// U+0000-U+001F and U+007F: a tab or a line end in a name would break the
// manifest's lines, and none of them is a name anyone means to install.
bool IsControl(char c) { return static_cast<uint8_t>(c) < 0x20 || c == '\x7F'; }

// Returns false in every case, so that a check can store its reason and leave in one statement.
bool Refuse(const std::string& reason, std::string* r_reason) {
  *r_reason = reason;
  return false;
}

}  // namespace

bool MemberNameFromPath(const std::string& utf8_path, std::string* r_native, std::string* r_reason) {
  if (utf8_path.empty()) return Refuse("empty name", r_reason);
  if (utf8_path.front() == '/') return Refuse("name begins with \"/\"", r_reason);
  std::string native;
  size_t part_start = 0;
  // Runs one step past the last character so that the final part is checked like the others: "a/"
  // ends with an empty part and is refused, as is "a//b".
  for (size_t at = 0; at <= utf8_path.size();) {
    if (at == utf8_path.size() || utf8_path[at] == '/') {
      const std::string part = utf8_path.substr(part_start, at - part_start);
      if (part.empty()) return Refuse("name has an empty part", r_reason);
      if (part == "." || part == "..") return Refuse("name has \"" + part + "\" as a part", r_reason);
      if (at == utf8_path.size()) break;
      native += '/';
      part_start = ++at;
      continue;
    }
    const char c = utf8_path[at];
    if (c == '\0') return Refuse("name contains NUL", r_reason);
    if (IsControl(c)) {
      char code[8];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(static_cast<uint8_t>(c)));
      return Refuse(std::string("name contains a control character (") + code + ")", r_reason);
    }
    if (c == '\\') return Refuse("name contains \"\\\"", r_reason);
    if (c == ':') return Refuse("name contains a colon (a drive or stream name)", r_reason);
    uint32_t codepoint;
    ZnNativeChar nchar;
    // This call is what moves `at` past an ordinary character; the loop has no step of its own.
    // Code points above U+FFFF are turned away before the cast to a single unit.
    if (!DecodeUtf8Sequence(utf8_path, &at, &codepoint) || codepoint > 0xFFFF ||
        !ZnUnicodeUnitToNative(static_cast<ZnChar>(codepoint), &nchar))
      return Refuse("name is not representable in Windows-1252", r_reason);
    native += nchar;
  }
  // Measured after conversion, because the archive stores these bytes: an "é" takes two bytes in
  // UTF-8 but counts as one here.
  if (native.size() > kLongestName) return Refuse("name is longer than 65,535 bytes", r_reason);
  *r_native = native;
  return true;
}

std::string MemberNameToUtf8(const std::string& native) {
  std::string utf8;
  for (char c : native) {
    // The unit decides the length: byte 0xE9 is U+00E9 and becomes C3 A9, while byte 0x80 is
    // U+20AC and becomes E2 82 AC.
    const uint32_t unit = ZnUnicodeNativeToUnit(c);
    if (unit < 0x80) {
      utf8 += static_cast<char>(unit);
    } else if (unit < 0x800) {
      utf8 += static_cast<char>(0xC0 | unit >> 6);
      utf8 += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | unit >> 12);
      utf8 += static_cast<char>(0x80 | (unit >> 6 & 0x3F));
      utf8 += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return utf8;
}

std::string PrintableName(const std::string& utf8) {
  std::string shown;
  for (char c : utf8) {
    // Bytes of multi-byte UTF-8 characters are 0x80 or above and pass unchanged. So does a
    // backslash, which makes the result fit for display but not for turning back into a path.
    if (!IsControl(c)) {
      shown += c;
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(static_cast<uint8_t>(c)));
      shown += code;
    }
  }
  return shown;
}
