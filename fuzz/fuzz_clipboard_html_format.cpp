// HTML another program put on the clipboard ("HTML Format"): the offsets of
// its header never reach outside the data, and a fragment wrapped by the
// writer reads back as the whole document around it.
#include <cstdint>
#include <cstring>

#include "engine/raw_clipboard.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size > (1u << 20)) return 0;
  ZnDataRef html = ZnClipboardDecodeHtml(data, static_cast<uint32_t>(size));
  FuzzCheck(html != nullptr, "any data reads");
  const uint32_t length = ZnDataGetLength(html);
  FuzzCheck(length <= size, "the document lies inside the data");
  if (length > 0)
    FuzzCheck(memmem(data, size, ZnDataGetBytePtr(html), length) != nullptr, "the document is a slice of the data");
  ZnValueRelease(html);

  ZnDataRef wrapped = ZnClipboardEncodeHtmlFragment(data, static_cast<uint32_t>(size));
  FuzzCheck(wrapped != nullptr, "a fragment is wrapped");
  ZnDataRef document = ZnClipboardDecodeHtml(ZnDataGetBytePtr(wrapped), ZnDataGetLength(wrapped));
  FuzzCheck(document != nullptr && ZnDataGetLength(document) == size + 66, "the wrapped document reads back whole");
  ZnValueRelease(document);
  ZnValueRelease(wrapped);
  return 0;
}
