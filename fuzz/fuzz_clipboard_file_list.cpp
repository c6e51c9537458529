// The file list another program put on the clipboard (the DROPFILES form):
// whatever the header says, the reader stays inside the data, and a list it
// reads comes back the same through the writer (unless a name held a line
// feed, which the form cannot tell from the end of a name).
#include <cstdint>

#include "engine/raw_clipboard.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size > (1u << 20)) return 0;
  ZnStringRef list = ZnClipboardDecodeFileList(data, static_cast<uint32_t>(size));
  FuzzDropPendingError();
  if (list == nullptr) return 0;
  const uint32_t length = ZnStringGetLength(list);
  bool plain_lines = length > 0;
  for (uint32_t i = 0; i < length; ++i) {
    if (ZnStringGetCharAtIndex(list, i) != '\n') continue;
    if (i == 0 || i + 1 == length || ZnStringGetCharAtIndex(list, i + 1) == '\n') plain_lines = false;
  }
  ZnDataRef encoded = ZnClipboardEncodeFileList(list);
  FuzzCheck(encoded != nullptr, "a list read is written");
  ZnStringRef again = ZnClipboardDecodeFileList(ZnDataGetBytePtr(encoded), ZnDataGetLength(encoded));
  FuzzCheck(again != nullptr, "a written list reads");
  if (plain_lines) FuzzCheck(ZnStringIsEqualTo(again, list, kZnStringOptionExact), "the list reads back the same");
  ZnValueRelease(again);
  ZnValueRelease(encoded);
  ZnValueRelease(list);
  return 0;
}
