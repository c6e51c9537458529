#include "payload/member_names.h"

#include <cstdint>

#include "foundation/native_charset.h"

namespace {

constexpr size_t kLongestName = 0xFFFF;

// One strict UTF-8 sequence at `at`: no overlong forms, no surrogates,
// nothing past U+10FFFF.
bool DecodeUtf8(const std::string& text, size_t* x_at, uint32_t* r_codepoint) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const size_t at = *x_at;
  const uint8_t lead = byte(at);
  size_t length;
  uint32_t codepoint;
  if (lead < 0x80) {
    length = 1;
    codepoint = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codepoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codepoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codepoint = lead & 0x07;
  } else {
    return false;
  }
  if (text.size() - at < length) return false;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return false;
    codepoint = codepoint << 6 | (byte(at + i) & 0x3F);
  }
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codepoint < kSmallest[length] || codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF))
    return false;
  *x_at = at + length;
  *r_codepoint = codepoint;
  return true;
}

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
    if (c == '\\') return Refuse("name contains \"\\\"", r_reason);
    if (c == ':') return Refuse("name contains a colon (a drive or stream name)", r_reason);
    uint32_t codepoint;
    ZnNativeChar nchar;
    if (!DecodeUtf8(utf8_path, &at, &codepoint) || codepoint > 0xFFFF ||
        !ZnUnicodeUnitToNative(static_cast<ZnChar>(codepoint), &nchar))
      return Refuse("name is not representable in Windows-1252", r_reason);
    native += nchar;
  }
  if (native.size() > kLongestName) return Refuse("name is longer than 65,535 bytes", r_reason);
  *r_native = native;
  return true;
}

std::string MemberNameToUtf8(const std::string& native) {
  std::string utf8;
  for (char c : native) {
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
