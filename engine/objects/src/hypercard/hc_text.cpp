/*
 * Converts stack text byte by byte through the Mac OS Roman table, apart from a few special
 * characters, and maps style bits to the engine's.
 */
#include "hypercard/hc_text.h"

#include "engine/mac_roman.h"

// One byte in gives one byte out, so the offsets of style runs stay valid; a script may grow.
std::string ZnHCConvertText(const std::string& mac_text) {
  std::string native;
  native.reserve(mac_text.size());
  for (char byte : mac_text) {
    uint8_t mac = uint8_t(byte);
    native += mac == 13 ? '\n' : char(ZnMacRomanToNative(mac));
  }
  return native;
}

std::string ZnHCConvertScript(const std::string& mac_text) {
  std::string native;
  native.reserve(mac_text.size());
  for (char byte : mac_text) {
    switch (uint8_t(byte)) {
      case 0xAD: native += "<>"; break;
      case 0xB2: native += "<="; break;
      case 0xB3: native += ">="; break;
      case 0xC2: native += '\\'; break;
      case 13: native += '\n'; break;
      default: native += char(ZnMacRomanToNative(uint8_t(byte))); break;
    }
  }
  return native;
}

uint16_t ZnHCConvertTextStyle(uint16_t style) {
  if (style == 0xFFFF) return 0x55;
  // A style of 0x0300 gives 0x57 plus 0x100, so 0x157.
  uint16_t result = (style & 0x100) != 0 ? 0x57 : 0x55;
  if ((style & 0x200) != 0) result += 0x100;
  if ((style & 0x400) != 0) result += 0x1000;
  if ((style & 0x8000) != 0) result += 0x4000;
  return result;
}
