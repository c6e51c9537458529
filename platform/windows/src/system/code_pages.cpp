// Text in a Windows code page converted to UTF-16, through the C library's
// iconv. Bytes the code page does not define become U+FFFD, as the
// system's conversion does by default.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "system/win32_system.h"

namespace {

constexpr uint32_t kEngineEncodingBase = 1024;
constexpr uint32_t kEngineEncodingOffset = 8976;
constexpr uint32_t kWindowsCodePageBase = 0x10000;

struct CodePageName {
  uint32_t code_page;
  const char* name;
};

// The code pages whose iconv name is not "CP" and the number.
constexpr CodePageName kNames[] = {
    {1200, "UTF-16LE"},     {1201, "UTF-16BE"},      {10000, "MACINTOSH"},  {10007, "MAC-CYRILLIC"},
    {12000, "UTF-32LE"},    {12001, "UTF-32BE"},     {20127, "ASCII"},      {20866, "KOI8-R"},
    {21866, "KOI8-U"},      {28591, "ISO-8859-1"},   {28592, "ISO-8859-2"}, {28593, "ISO-8859-3"},
    {28594, "ISO-8859-4"},  {28595, "ISO-8859-5"},   {28596, "ISO-8859-6"}, {28597, "ISO-8859-7"},
    {28598, "ISO-8859-8"},  {28599, "ISO-8859-9"},   {28603, "ISO-8859-13"}, {28605, "ISO-8859-15"},
    {50220, "ISO-2022-JP"}, {51932, "EUC-JP"},       {51936, "EUC-CN"},     {51949, "EUC-KR"},
    {54936, "GB18030"},     {65000, "UTF-7"},        {65001, "UTF-8"},
};

std::string IconvName(uint32_t code_page) {
  for (const CodePageName& entry : kNames)
    if (entry.code_page == code_page) return entry.name;
  char name[16];
  std::snprintf(name, sizeof name, "CP%u", code_page);
  return name;
}

// The UTF-16 units of the bytes; false when iconv has no such code page.
bool Decode(uint32_t code_page, const char* input, size_t length, std::vector<char>* r_output) {
  iconv_t converter = iconv_open("UTF-16LE", IconvName(code_page).c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  r_output->assign(length * 4 + 16, 0);
  char* in = const_cast<char*>(input);
  size_t in_left = length;
  size_t produced = 0;
  while (in_left > 0) {
    char* out = r_output->data() + produced;
    size_t out_left = r_output->size() - produced;
    size_t done = iconv(converter, &in, &in_left, &out, &out_left);
    produced = r_output->size() - out_left;
    if (done != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      r_output->resize(r_output->size() * 2);
    } else {
      // A byte the code page does not define (or a sequence cut short):
      // the replacement character stands for one byte.
      if (r_output->size() - produced < 2) r_output->resize(r_output->size() * 2);
      (*r_output)[produced] = static_cast<char>(0xFD);
      (*r_output)[produced + 1] = static_cast<char>(0xFF);
      produced += 2;
      ++in;
      --in_left;
    }
  }
  iconv_close(converter);
  r_output->resize(produced);
  return true;
}

}  // namespace

bool ZnWin32System::ConvertCodePage(uint32_t code_page, const void* input, uint32_t length, void* r_output,
                                    uint32_t* x_size, uint32_t* r_produced) {
  *r_produced = 0;
  if (length == 0) return true;
  uint32_t windows_code_page;
  if (code_page >= kWindowsCodePageBase) {
    windows_code_page = code_page - kWindowsCodePageBase;
  } else {
    // An engine text encoding: from 1024 on it names a code page.
    if (code_page < kEngineEncodingBase) return true;
    windows_code_page = code_page + kEngineEncodingOffset;
  }
  std::vector<char> units;
  if (!Decode(windows_code_page, static_cast<const char*>(input), length, &units)) {
    SetErrno(EINVAL);
    return false;
  }
  uint32_t needed = static_cast<uint32_t>(units.size());
  if (r_output == nullptr || needed > *x_size) {
    *x_size = needed;
    return false;
  }
  if (needed > 0) std::memcpy(r_output, units.data(), needed);
  *r_produced = needed;
  return true;
}
