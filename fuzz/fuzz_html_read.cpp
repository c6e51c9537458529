// The HTML reader: the first input byte picks how the rest is read (native
// bytes, UTF-8 bytes, or UTF-16 text, which reads as UTF-8 that no meta tag
// changes). The ring read keeps the paragraph invariants and no lone
// surrogate, and writing it, reading that back and writing again gives the
// same HTML.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_text_formats_support.h"
#include "objects/objects_startup.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  static const bool started = (ZnObjectsInitialize(), true);
  (void)started;
  if (size < 1 || size > kMaximumInput) return 0;
  ZnField field;
  ZnParagraph* ring = nullptr;
  const uint8_t mode = data[0] % 3;
  if (mode == 2) {
    // The units are copied out of the input, which need not be aligned.
    std::u16string units((size - 1) / 2, u'\0');
    std::memcpy(units.data(), data + 1, units.size() * sizeof(char16_t));
    ZnStringRef text = nullptr;
    FuzzCheck(ZnStringCreateWithChars(reinterpret_cast<const ZnChar*>(units.data()), static_cast<uint32_t>(units.size()),
                                      &text),
              "the text is made");
    ring = ZnHtmlImport(&field, text);
    ZnValueRelease(text);
  } else {
    ring = ZnHtmlImportBytes(&field, data + 1, size - 1, mode == 1, false);
  }
  FuzzDropPendingError();
  FuzzCheckImportedRing(ring);
  const std::string first = FuzzHtmlOf(field, ring);
  ZnParagraph* again = ZnHtmlImportBytes(&field, reinterpret_cast<const uint8_t*>(first.data()), first.size(), false, false);
  FuzzCheckImportedRing(again);
  FuzzCheck(FuzzHtmlOf(field, again) == first, "written HTML reads back to the same HTML");
  ZnParagraphRingDelete(ring);
  ZnParagraphRingDelete(again);
  FuzzCheckNoPendingError("a read leaves nothing pending");
  return 0;
}
