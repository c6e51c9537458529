// What another program hands over for a selection target: the first byte
// picks the format, the rest is the target's bytes. Each conversion stays
// inside the bytes, and a file list made of a URI list reads back.
#include <cstdint>
#include <string>

#include "engine/raw_clipboard.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "windows/desktop_clipboard.h"

namespace {

struct Format {
  const char* type;
  const char* target;
};
constexpr Format kFormats[] = {
    {"CF_UNICODETEXT", "UTF8_STRING"}, {"CF_TEXT", "STRING"},     {"Rich Text Format", "text/rtf"},
    {"HTML Format", "text/html"},      {"PNG", "image/png"},      {"CF_DIBV5", "image/bmp"},
    {"CF_HDROP", "text/uri-list"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size < 1 || size > (1u << 20)) return 0;
  const Format& format = kFormats[data[0] % (sizeof kFormats / sizeof kFormats[0])];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string converted;
  const bool made = ZnClipboardTypeDataOfTarget(format.type, format.target, bytes, &converted);
  FuzzDropPendingError();
  if (made && std::string(format.type) == "CF_HDROP") {
    ZnStringRef paths = ZnClipboardDecodeFileList(reinterpret_cast<const uint8_t*>(converted.data()),
                                                  static_cast<uint32_t>(converted.size()));
    FuzzCheck(paths != nullptr, "the file list made reads");
    ZnValueRelease(paths);
  }
  return 0;
}
