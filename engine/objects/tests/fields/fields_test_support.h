// What the field and text tests share: the libraries and the message-path
// fixture around each test (objects_test.h), the fixed-advance test font
// for stable measures, and small makers of strings and names.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fixed_test_font.h"
#include "objects/field.h"
#include "objects/paragraph.h"
#include "objects_test_support.h"

namespace fields_test {

using objects_test::ValueText;

// The fixture with the test font installed: every font is 7 pixels a unit,
// ascent 10, descent 3, leading 2.
class FixedFontTest : public objects_test::ObjectsTest {
 protected:
  void SetUp() override {
    font_ = std::make_unique<fixture::FixedTestFontScope>();
    ObjectsTest::SetUp();
  }
  void TearDown() override {
    ObjectsTest::TearDown();
    font_.reset();
  }

 private:
  std::unique_ptr<fixture::FixedTestFontScope> font_;
};

// A field on the fixture's card, open, with no border and no margins, so
// that its wrap width is its width.
class OpenFieldTest : public FixedFontTest {
 protected:
  void SetUp() override {
    FixedFontTest::SetUp();
    field_ = path().AddField(path().card, 2000, "f");
    field_->SetMarginsRaw(0, 0, 0, 0);
    field_->SetBorderWidthRaw(0);
    SetWidth(200);
    field_->Open();
  }
  void TearDown() override {
    field_ = nullptr;
    FixedFontTest::TearDown();
  }
  void SetWidth(uint16_t width) {
    ZnRectangle rect = field_->GetRect();
    rect.x = 0;
    rect.y = 0;
    rect.width = width;
    rect.height = 100;
    field_->SetRectRaw(rect);
    if (field_->IsOpen()) field_->RecomputeLayout(true);
  }
  // The field's text as one paragraph (line feeds make more), laid out.
  ZnParagraph* Show(std::u16string_view text) {
    Held string(MakeUnicode(text));
    EXPECT_TRUE(field_->SetText(0, static_cast<ZnStringRef>(string.get()), kZnFieldTextLines));
    field_->RecomputeLayout(true);
    return field_->GetView();
  }
  static ZnStringRef MakeUnicode(std::u16string_view text) {
    ZnStringRef made = nullptr;
    EXPECT_TRUE(ZnStringCreateWithChars(reinterpret_cast<const ZnChar*>(text.data()),
                                        static_cast<uint32_t>(text.size()), &made));
    return made;
  }

  ZnField* field_ = nullptr;
};

// The texts of the paragraph's laid-out lines.
inline std::vector<std::u16string> Lines(const ZnParagraph* paragraph) {
  std::vector<std::u16string> lines;
  ZnLine* first = paragraph->GetLines();
  if (first == nullptr) return lines;
  ZnLine* line = first;
  do {
    int32_t start = 0;
    int32_t length = 0;
    line->GetRange(&start, &length);
    std::u16string text;
    for (int32_t i = start; i < start + length; ++i)
      text += static_cast<char16_t>(ZnStringGetCharAtIndex(paragraph->GetTextRef(), static_cast<uint32_t>(i)));
    lines.push_back(text);
    line = line->NextLine();
  } while (line != first);
  return lines;
}

// The runs of a paragraph: each run's text, "*" after a run with a text
// style and "@" after an image run, joined by "|".
inline std::string Runs(const ZnParagraph& paragraph) {
  std::string runs;
  ZnBlock* first = paragraph.GetBlocks();
  if (first == nullptr) return "<none>";
  ZnBlock* block = first;
  do {
    if (block != first) runs += "|";
    for (int32_t i = block->GetStart(); i < block->GetEnd(); ++i)
      runs += static_cast<char>(ZnStringGetCharAtIndex(paragraph.GetTextRef(), static_cast<uint32_t>(i)));
    uint16_t style = 0;
    if (block->GetTextStyle(&style)) runs += "*";
    if (block->HasImageSource()) runs += "@";
    block = block->NextBlock();
  } while (block != first);
  return runs;
}

// A paragraph of runs: each piece a run of its own; a piece starting with
// "*" gets the bold style, one starting with "@" an image source.
inline ZnParagraph* MakeParagraph(std::initializer_list<std::string_view> pieces) {
  auto* paragraph = new ZnParagraph;
  for (std::string_view piece : pieces) {
    const bool bold = !piece.empty() && piece[0] == '*';
    const bool image = !piece.empty() && piece[0] == '@';
    if (bold || image) piece.remove_prefix(1);
    Held text(MakeString(piece));
    ZnBlock* block = paragraph->AppendText(static_cast<ZnStringRef>(text.get()));
    if (bold) block->SetTextStyleValue(0x0100 | 85);
    if (image) block->SetImageSourceValue(ZnSTR("picture"));
  }
  return paragraph;
}

// The text of a string value as UTF-8 bytes.
inline std::string Utf8(ZnStringRef text) {
  char* bytes = nullptr;
  if (text == nullptr || !ZnStringConvertToUTF8String(text, &bytes)) return "<none>";
  std::string result(bytes);
  ZnMemoryDeallocate(bytes);
  return result;
}

}  // namespace fields_test
