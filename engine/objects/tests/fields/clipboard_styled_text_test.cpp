// Styled text on a clipboard, converted through the template field: the
// representations a styled copy writes and their order, the forms it reads
// back as, and the paragraphs a paste into a field takes.
#include <string>
#include <vector>

#include "engine/clipboard.h"
#include "engine/engine_globals.h"
#include "fields/clipboard_styled_text.h"
#include "fields_test_support.h"
#include "objects/paragraph.h"

namespace {

using fields_test::OpenFieldTest;
using fields_test::Utf8;

// The test field serves both as the template field that conversions go through and as the field
// that pastes are made for.
class ClipboardStyledTextTest : public OpenFieldTest {
 protected:
  void SetUp() override {
    OpenFieldTest::SetUp();
    // The template table is global, so the former entry is kept here and put back in TearDown.
    saved_template_ = Zntemplates[kZnTemplateField];
    Zntemplates[kZnTemplateField] = field_;
    ZnObjectsInstallClipboardHooks();
    clipboard_ = ZnClipboard::CreateSystemClipboard(nullptr);
    ASSERT_NE(clipboard_, nullptr);
  }
  void TearDown() override {
    clipboard_->Release();
    Zntemplates[kZnTemplateField] = saved_template_;
    OpenFieldTest::TearDown();
  }
  // Lists the type names of the first item in index order, or nothing when the clipboard has no
  // item. The item is released here once its names are copied.
  std::vector<std::string> Types() {
    std::vector<std::string> types;
    ZnRawClipboardItem* item = clipboard_->GetRawClipboard()->GetItemAtIndex(0);
    if (item == nullptr) return types;
    for (uint32_t i = 0; i < item->GetRepresentationCount(); ++i) types.push_back(Utf8(item->GetTypeAtIndex(i)));
    item->Release();
    return types;
  }
  // Paragraphs form a circular list, so the walk ends on coming back to its start. The test comes
  // after the body, which lets a ring of one paragraph give one text; the ring must not be null.
  std::vector<std::string> ParagraphTexts(ZnParagraph* ring) {
    std::vector<std::string> texts;
    ZnParagraph* paragraph = ring;
    do {
      texts.push_back(Utf8(paragraph->GetTextRef()));
      paragraph = paragraph->NextParagraph();
    } while (paragraph != ring);
    return texts;
  }

  ZnObjectBase* saved_template_ = nullptr;
  ZnClipboard* clipboard_ = nullptr;
};

TEST_F(ClipboardStyledTextTest, AStyledCopyWritesEveryFormInOrderAndReadsBack) {
  Held html(MakeString("<p><b>bold</b> plain</p><p>two</p>"));
  ASSERT_TRUE(clipboard_->AddHtmlAsStyledText(static_cast<ZnStringRef>(html.get())));
  // Comparing whole vectors checks the order as well as the presence of each form.
  EXPECT_EQ(Types(), (std::vector<std::string>{"com.vantor.quorvane.text/styled/1", "Rich Text Format", "HTML Format",
                                                "CF_UNICODETEXT", "CF_TEXT", "CF_LOCALE"}));
  // Each copy call below hands over a reference that the test releases itself.
  ZnStringRef text = nullptr;
  ASSERT_TRUE(clipboard_->CopyAsText(&text));
  EXPECT_EQ(Utf8(text), "bold plain\ntwo");
  ZnValueRelease(text);
  ZnDataRef rtf = nullptr;
  ASSERT_TRUE(clipboard_->CopyAsRtfText(&rtf));
  // The length is passed explicitly because the data is bytes with a count, not a terminated
  // string.
  const std::string rtf_text(reinterpret_cast<const char*>(ZnDataGetBytePtr(rtf)), ZnDataGetLength(rtf));
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(rtf_text.rfind("{\\rtf1", 0), 0u);
  // The bytes looked for are bold\b0: bold is switched off directly after the word, before "
  // plain".
  EXPECT_NE(rtf_text.find("bold\\b0"), std::string::npos) << rtf_text;
  ZnValueRelease(rtf);
  ZnStringRef copied_html = nullptr;
  ASSERT_TRUE(clipboard_->CopyAsHtmlText(&copied_html));
  EXPECT_NE(Utf8(copied_html).find("<b>bold</b>"), std::string::npos) << Utf8(copied_html);
  ZnValueRelease(copied_html);
  // A paste into the field takes the styled paragraphs.
  ZnParagraph* ring = ZnClipboardCopyAsParagraphs(*clipboard_, field_);
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ParagraphTexts(ring), (std::vector<std::string>{"bold plain", "two"}));
  // The caller owns the returned ring and deletes it as a whole.
  ZnParagraphRingDelete(ring);
}

TEST_F(ClipboardStyledTextTest, RtfFromAnotherFormReadsAsStyledTextAndPlainTextLast) {
  ZnDataRef rtf = nullptr;
  // 19 counts the characters of the RTF without the closing null: 7 up to the first space, 3 for
  // "one", 5 for "\par" and its space, 3 for "two" and 1 for the brace. The space after \par only
  // ends the control word, so the second paragraph is "two" with no leading blank.
  ASSERT_TRUE(ZnDataCreateWithBytes(reinterpret_cast<const uint8_t*>("{\\rtf1 one\\par two}"), 19, &rtf));
  ASSERT_TRUE(clipboard_->AddRtfText(rtf));
  ZnValueRelease(rtf);
  ZnParagraph* ring = ZnClipboardCopyAsParagraphs(*clipboard_, field_);
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ParagraphTexts(ring), (std::vector<std::string>{"one", "two"}));
  ZnParagraphRingDelete(ring);

  // Without this the RTF would still be there, and the plain text would not be the only source for
  // the second paste.
  clipboard_->Clear();
  Held plain(MakeString("a\nb"));
  ASSERT_TRUE(clipboard_->AddText(static_cast<ZnStringRef>(plain.get())));
  ring = ZnClipboardCopyAsParagraphs(*clipboard_, field_);
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ParagraphTexts(ring), (std::vector<std::string>{"a", "b"}));
  ZnParagraphRingDelete(ring);
}

TEST_F(ClipboardStyledTextTest, DamagedStyledTextPastesNothingEvenBesidePlainText) {
  Held plain(MakeString("plain"));
  ASSERT_TRUE(clipboard_->AddText(static_cast<ZnStringRef>(plain.get())));
  // The damaged form joins the clipboard beside the plain text added above, so a paste has both to
  // choose from.
  ZnRawClipboardItem* item = clipboard_->GetOrCreateItem();
  ASSERT_NE(item, nullptr);
  ZnDataRef damaged = nullptr;
  ASSERT_TRUE(ZnDataCreateWithBytes(reinterpret_cast<const uint8_t*>("\x19\x0c\xff"), 3, &damaged));
  ASSERT_TRUE(item->AddRepresentation("com.vantor.quorvane.text/styled/1", damaged));
  ZnValueRelease(damaged);
  item->Release();
  // A null ring, not one holding "plain", shows that the failed styled form is not replaced by the
  // text next to it.
  EXPECT_EQ(ZnClipboardCopyAsParagraphs(*clipboard_, field_), nullptr);
}

}  // namespace
