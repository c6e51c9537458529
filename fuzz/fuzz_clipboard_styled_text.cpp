// Styled text data from the clipboard: the reader keeps the paragraph
// invariants or reads nothing, what it reads converts to HTML, and what it
// reads, written as styled text data again, reads back with the same code
// units. The data carries a paragraph's units as they were stored (a
// surrogate without its partner included), so the text is compared unit
// for unit rather than checked for pairs.
#include <cstdint>
#include <string>
#include <vector>

#include "fields/clipboard_styled_text.h"
#include "fuzz_text_formats_support.h"
#include "objects/object_blobs.h"
#include "objects/objects_startup.h"
#include "objects/styled_text.h"

namespace {

std::vector<std::u16string> TextsOf(const ZnParagraph* ring) {
  std::vector<std::u16string> texts;
  const ZnParagraph* paragraph = ring;
  do {
    texts.push_back(FuzzUnitsOf(paragraph->GetTextRef()));
    paragraph = paragraph->NextParagraph();
  } while (paragraph != ring);
  return texts;
}

// The ring (taken) written as styled text data and read back for the field.
ZnParagraph* WrittenAndRead(ZnParagraph* ring, ZnField* field) {
  ZnDataRef data = nullptr;
  {
    ZnStyledText styled;
    styled.SetParagraphs(ring);
    FuzzCheck(ZnObjectsToData(&styled, 0, &data), "styled text read can be written");
  }
  ZnStyledText* again = ZnStyledTextFromData(data, field);
  ZnValueRelease(data);
  FuzzCheck(again != nullptr, "styled text written can be read");
  ZnParagraph* result = again->TakeParagraphs(field);
  delete again;
  return result;
}

}  // namespace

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
    FuzzCheck(ring != nullptr, "an import gives a ring");
    FuzzCheck(FuzzCheckRing(ring) >= 1, "the ring holds a paragraph");
    FuzzHtmlOf(field, ring);
    const std::vector<std::u16string> texts = TextsOf(ring);
    ZnParagraph* again = WrittenAndRead(ring, &field);
    FuzzCheckRing(again);
    FuzzCheck(TextsOf(again) == texts, "styled text comes back with the same text");
    ZnParagraphRingDelete(again);
    delete text;
  }
  ZnValueRelease(bytes);
  return 0;
}
