// Bytes of a Windows code page as UTF-16. Windows-1252 (and any page the C
// library does not know) goes through the native table; the symbol set maps
// byte b to U+F000 + b; the Macintosh set goes through the engine's Mac
// Roman table into the native set, as stack files of that platform are
// read; the rest goes through the C library's iconv, with a byte it cannot
// convert taken as U+FFFD.
#include <iconv.h>

#include <cstdio>
#include <string>

#include "engine/mac_roman.h"
#include "fields/formats/text_formats.h"
#include "foundation/foundation.h"

namespace {

void AppendNative(const uint8_t* bytes, size_t count, std::u16string& x_units) {
  for (size_t i = 0; i < count; ++i) x_units += static_cast<char16_t>(ZnUnicodeNativeToUnit(static_cast<ZnNativeChar>(bytes[i])));
}

std::string IconvName(uint32_t code_page) {
  if (code_page == 1361) return "JOHAB";
  char name[16];
  std::snprintf(name, sizeof name, "CP%u", code_page);
  return name;
}

}  // namespace

void ZnCodePageBytesToUnits(uint32_t code_page, const uint8_t* bytes, size_t count, std::u16string& x_units) {
  if (count == 0) return;
  if (code_page == kZnCodePageSymbol) {
    for (size_t i = 0; i < count; ++i) x_units += static_cast<char16_t>(0xF000 + bytes[i]);
    return;
  }
  if (code_page == kZnCodePageMacintosh) {
    for (size_t i = 0; i < count; ++i)
      x_units += static_cast<char16_t>(ZnUnicodeNativeToUnit(static_cast<ZnNativeChar>(ZnMacRomanToNative(bytes[i]))));
    return;
  }
  if (code_page == 1252 || code_page == 0) {
    AppendNative(bytes, count, x_units);
    return;
  }
  iconv_t converter = iconv_open("UTF-16LE", IconvName(code_page).c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    AppendNative(bytes, count, x_units);
    return;
  }
  std::string out(count * 4 + 16, '\0');
  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
  size_t in_left = count;
  while (in_left > 0) {
    char* to = out.data();
    size_t to_left = out.size();
    const size_t result = iconv(converter, &in, &in_left, &to, &to_left);
    const size_t written = out.size() - to_left;
    for (size_t i = 0; i + 1 < written; i += 2)
      x_units += static_cast<char16_t>(static_cast<uint8_t>(out[i]) | (static_cast<uint8_t>(out[i + 1]) << 8));
    if (result == static_cast<size_t>(-1)) {
      // An undefined byte or a sequence cut short: one U+FFFD, then on.
      x_units += u'\uFFFD';
      in += 1;
      in_left -= 1;
      iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(converter);
}
