// Styled text data from the clipboard: the reader keeps the paragraph
// invariants or reads nothing, and what it reads converts to plain text.
#include <cstdint>

#include "fields/clipboard_styled_text.h"
#include "fuzz_text_formats_support.h"
#include "objects/objects_startup.h"
#include "objects/styled_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  static const bool started = (ZnObjectsInitialize(), true);
  (void)started;
  if (size > (1u << 16)) return 0;
  ZnDataRef bytes = nullptr;
  FuzzCheck(ZnDataCreateWithBytes(data, static_cast<uint32_t>(size), &bytes), "the data is made");
  ZnField field;
  ZnStyledText* text = ZnStyledTextFromData(bytes, &field);
  FuzzDropPendingError();
  if (text != nullptr) {
    ZnParagraph* ring = text->TakeParagraphs(&field);
    FuzzCheckImportedRing(ring);
    FuzzHtmlOf(field, ring);
    ZnParagraphRingDelete(ring);
    delete text;
  }
  ZnValueRelease(bytes);
  return 0;
}
