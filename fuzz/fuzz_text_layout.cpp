// Line layout with widths from the input: the first 16 bytes give the
// widths of code units (by their low bits), the next two the field's width
// and two switches (tab stops, no wrapping, right to left), the rest is
// UTF-16 text. Every paragraph laid out keeps its invariants, every unit
// of it lies on exactly one line, and every line holds at least one code
// point (only an empty paragraph, or a line separator at the end, leaves an
// empty line).
#include <cstdint>

#include "foundation/foundation.h"
#include "fuzz_text_support.h"
#include "objects/dispatch.h"
#include "objects/field.h"
#include "objects/font.h"
#include "objects/objects_startup.h"
#include "objects/text_line.h"

namespace {

constexpr size_t kHeader = 20;
constexpr size_t kMaximumInput = 1 << 14;

void CheckLines(const ZnParagraph* paragraph) {
  FuzzCheckParagraph(paragraph);
  const ZnLine* first = paragraph->GetLines();
  FuzzCheck(first != nullptr, "a laid-out paragraph has lines");
  const int32_t length = paragraph->GetLength();
  int32_t at = 0;
  const ZnLine* line = first;
  do {
    int32_t start = 0;
    int32_t count = 0;
    line->GetRange(&start, &count);
    FuzzCheck(start == at, "each unit is on one line: the lines follow one another");
    // Only a line separator at the very end leaves a last line of nothing.
    const bool after_separator =
        count == 0 && start == length && length > 0 &&
        ZnStringGetCharAtIndex(paragraph->GetTextRef(), static_cast<uint32_t>(length - 1)) == 0x000B;
    FuzzCheck(count > 0 || length == 0 || after_separator, "every line holds a code point");
    if (count == 1) {
      const ZnChar unit = ZnStringGetCharAtIndex(paragraph->GetTextRef(), static_cast<uint32_t>(start));
      FuzzCheck(unit < 0xDC00 || unit > 0xDFFF || start == 0 ||
                    ZnStringGetCharAtIndex(paragraph->GetTextRef(), static_cast<uint32_t>(start - 1)) < 0xD800 ||
                    ZnStringGetCharAtIndex(paragraph->GetTextRef(), static_cast<uint32_t>(start - 1)) > 0xDBFF,
                "a line does not hold half of a pair");
    }
    at += count;
    line = line->NextLine();
  } while (line != first);
  FuzzCheck(at == length, "the lines cover the paragraph");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  static const bool started = [] {
    ZnObjectsInitialize();
    ZnDispatch::DeleteFontTable();
    ZnFontSetPlatform(&kFuzzFontPlatform);
    return true;
  }();
  (void)started;
  if (size < kHeader || size > kMaximumInput) return 0;
  for (int i = 0; i < 16; ++i) g_fuzz_unit_widths[i] = data[i];
  const uint16_t width = static_cast<uint16_t>(1 + ((data[16] << 8 | data[17]) % 4000));
  const uint8_t switches = data[18];
  const uint8_t stop = data[19];
  std::vector<ZnChar> units;
  for (size_t i = kHeader; i + 1 < size; i += 2) units.push_back(static_cast<ZnChar>(data[i] << 8 | data[i + 1]));
  ZnStringRef text = nullptr;
  FuzzCheck(ZnStringCreateWithChars(units.data(), static_cast<uint32_t>(units.size()), &text), "the text");

  ZnField field;
  field.SetMarginsRaw(0, 0, 0, 0);
  field.SetBorderWidthRaw(0);
  field.SetRectRaw({0, 0, width, 200});
  if ((switches & 1) != 0) {
    const uint16_t stops[] = {static_cast<uint16_t>(stop + 1), static_cast<uint16_t>(stop * 3 + 2)};
    field.SetTabStops(stops, 2);
  }
  if ((switches & 2) != 0) field.SetFlagBits(true, kZnFieldFlagDontWrap);
  if ((switches & 4) != 0) field.SetFlagBits(true, kZnFieldFlagVGrid);
  if ((switches & 8) != 0) field.SetTextDirection(1);
  if ((switches & 16) != 0) field.SetFlagBits(true, 0x400);
  field.Open();
  FuzzCheck(field.SetText(0, text, kZnFieldTextLines), "the text is set");
  ZnValueRelease(text);
  field.RecomputeLayout(true);
  ZnParagraph* ring = field.GetView();
  ZnParagraph* paragraph = ring;
  do {
    CheckLines(paragraph);
    paragraph = paragraph->NextParagraph();
  } while (paragraph != ring);
  // A narrower field wraps the same text again.
  ZnRectangle narrower = field.GetRect();
  narrower.width = static_cast<uint16_t>(narrower.width / 2 + 1);
  field.SetRectRaw(narrower);
  field.RecomputeLayout(true);
  paragraph = ring;
  do {
    CheckLines(paragraph);
    paragraph = paragraph->NextParagraph();
  } while (paragraph != ring);
  field.Close();
  FuzzCheckNoPendingError("layout leaves nothing pending");
  return 0;
}
