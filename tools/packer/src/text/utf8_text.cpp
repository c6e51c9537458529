/*
 * Decodes one sequence from its lead byte, its continuation bytes and a final range check; whole
 * texts are checked by repeating that, with ASCII bytes stepped over. Outputs change only on
 * success.
 */
#include "text/utf8_text.h"

bool DecodeUtf8Sequence(const std::string& text, size_t* x_at, uint32_t* r_codepoint) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const size_t at = *x_at;
  if (at >= text.size()) return false;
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
  // Since at is below size, the subtraction cannot wrap; a cut sequence stops here.
  if (text.size() - at < length) return false;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return false;
    codepoint = codepoint << 6 | (byte(at + i) & 0x3F);
  }
  // Indexed by length: E0 80 AF decodes to 0x2F, below the 0x800 that three bytes must reach, and
  // is refused as overlong.
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codepoint < kSmallest[length] || codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF))
    return false;
  *x_at = at + length;
  *r_codepoint = codepoint;
  return true;
}

bool IsUtf8(const std::string& text) {
  uint32_t codepoint;
  for (size_t at = 0; at < text.size();) {
    // ASCII runs are the common case.
    if (static_cast<uint8_t>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    if (!DecodeUtf8Sequence(text, &at, &codepoint)) return false;
  }
  return true;
}
