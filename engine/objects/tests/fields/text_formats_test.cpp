// The text formats on a field: an HTML set while another import runs is
// refused with the reason in the result and changes nothing; an RTF set
// goes ahead; the import guard is released after a set, also of a range.
// Stores into a range of an open, focused and scrolled field keep its
// scroll and its selection, whether they lay the field out again, only
// redraw it, or fail; a read over runs skips an empty run between them.
// A text size read from RTF is written so that it reads back the same.
#include <string>

#include "engine/exec_context.h"
#include "fields/formats/format_properties.h"
#include "fields/formats/text_formats.h"
#include "fields_test_support.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/property_values.h"
#include "script/text_chunks.h"

namespace {

using fields_test::MakeParagraph;
using fields_test::OpenFieldTest;
using fields_test::Runs;
using fields_test::Utf8;
using fields_test::ValueText;

class TextFormatsTest : public OpenFieldTest {
 protected:
  std::string Text() {
    ZnStringRef text = nullptr;
    EXPECT_TRUE(field_->ExportPlainText(0, 0, kZnTextNone, &text));
    std::string bytes = Utf8(text);
    ZnValueRelease(text);
    return bytes;
  }
  void SetFormat(ZnTextFormat format, const char* value) {
    Held string(MakeString(value));
    ZnExecContext context;
    ZnFieldSetFormattedText(context, field_, 0, true, 0, 0, format, static_cast<ZnValueRef>(string.get()));
    EXPECT_FALSE(context.IsFailedStatus());
  }
};

TEST_F(TextFormatsTest, AnHtmlSetDuringAnImportIsRefusedWithTheReason) {
  SetFormat(ZnTextFormat::kHtml, "<p>kept</p>");
  ZnResultClear();
  // An import in progress (its images loading).
  field_->SetStateBits(true, kZnFieldStateImporting);
  SetFormat(ZnTextFormat::kHtml, "<p>new</p>");
  EXPECT_EQ(Text(), "kept");
  ZnValueRef result = ZnResultGetValue();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(ValueText(result), "can't set HTMLtext while images are loading");
  // An RTF set goes ahead.
  SetFormat(ZnTextFormat::kRtf, "{\\rtf1 rtf}");
  EXPECT_EQ(Text(), "rtf");
  // An HTML set of a range is refused the same way.
  field_->SetStateBits(true, kZnFieldStateImporting);
  ZnResultClear();
  {
    Held string(MakeString("<b>x</b>"));
    ZnExecContext context;
    ZnFieldSetFormattedText(context, field_, 0, false, 0, 1, ZnTextFormat::kHtml,
                            static_cast<ZnValueRef>(string.get()));
    EXPECT_FALSE(context.IsFailedStatus());
  }
  EXPECT_EQ(Text(), "rtf");
  ASSERT_NE(ZnResultGetValue(), nullptr);
  EXPECT_EQ(ValueText(ZnResultGetValue()), "can't set HTMLtext while images are loading");
  field_->SetStateBits(false, kZnFieldStateImporting);
  SetFormat(ZnTextFormat::kHtml, "<p>now</p>");
  EXPECT_EQ(Text(), "now");
  EXPECT_EQ(field_->GetState() & kZnFieldStateImporting, 0u);
}

// The RTF that a field's text writes, read from RTF.
std::string RtfOfRead(ZnField* field, const std::string& rtf) {
  bool complete = false;
  ZnParagraph* ring =
      ZnFieldImportRtfBytes(field, reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size(), &complete);
  EXPECT_TRUE(complete);
  ZnStringRef text = nullptr;
  std::string written;
  if (ZnRtfExport(field, ring, 0, kZnTextNone, &text)) {
    uint32_t length = 0;
    const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(text, &length);
    written.assign(chars, length);
  }
  ZnValueRelease(text);
  ZnParagraphRingDelete(ring);
  return written;
}

TEST_F(TextFormatsTest, EveryRtfTextSizeSettlesAtTheFirstWrite) {
  // A size in half-points reads as a size in pixels; what is written of
  // that reads back to the same size, even or odd.
  for (int half_points = 2; half_points <= 400; ++half_points) {
    const std::string first = RtfOfRead(field_, "{\\rtf1\\ansi \\fs" + std::to_string(half_points) + " x}");
    EXPECT_EQ(RtfOfRead(field_, first), first) << half_points;
  }
}

class RangePropertyTest : public OpenFieldTest {
 protected:
  // Sets a property of the units start..finish; whether it succeeded.
  bool SetRange(uint32_t property, int32_t start, int32_t finish, bool lines, const char* value) {
    ZnExecValue stored = ZnExecValueMakeNone();
    ZnExecValueSetValue(stored, MakeString(value));
    ZnTextChunkRef chunk = {lines ? kZnChunkTypeLine : kZnChunkTypeChar, nullptr, start, finish, 0, lines};
    ZnExecContext context;
    const bool ok = field_->SetTextRangeProperty(context, 0, chunk, property, nullptr, false, stored);
    ZnExecValueRelease(stored);
    ZnExecDropPendingError();
    return ok && !context.IsFailedStatus();
  }
  std::string GetRange(uint32_t property, int32_t start, int32_t finish) {
    ZnTextChunkRef chunk = {kZnChunkTypeChar, nullptr, start, finish, 0, false};
    ZnExecContext context;
    ZnExecValue value = ZnExecValueMakeNone();
    EXPECT_TRUE(field_->GetTextRangeProperty(context, 0, chunk, property, nullptr, false, value));
    ZnValueRef ref = nullptr;
    EXPECT_TRUE(ZnExecValueToValueRef(context, value, &ref));
    std::string text = ref != nullptr ? ValueText(ref) : "";
    if (ref != nullptr) ZnValueRelease(ref);
    return text;
  }
  void ExpectSelection(int32_t start, int32_t end) {
    int32_t from = -1;
    int32_t to = -1;
    ASSERT_TRUE(field_->GetSelectionRange(false, &from, &to, true, false));
    EXPECT_EQ(from, start);
    EXPECT_EQ(to, end);
  }
};

constexpr uint32_t kTextAlign = 296;
constexpr uint32_t kTextSize = 299;
constexpr uint32_t kTextStyle = 658;
constexpr uint32_t kListDepth = 595;

TEST_F(RangePropertyTest, StoresKeepTheScrollAndTheSelectionOfAFocusedField) {
  std::u16string text;
  for (int i = 0; i < 30; ++i) text += u"line\n";
  Show(text);
  field_->SetStateBits(true, kZnObjectStateFocused);
  ASSERT_TRUE(field_->VScroll(45, false));
  const int32_t scroll = field_->GetVScroll();
  ASSERT_GT(scroll, 0);
  // A selection, then a caret, through changes of each kind: one that lays
  // the field out again, one that redraws it, and one that fails.
  field_->SelectRange(6, 13, false, false);
  EXPECT_TRUE(SetRange(kTextAlign, 0, 4, true, "center"));
  EXPECT_EQ(field_->GetVScroll(), scroll);
  ExpectSelection(6, 13);
  EXPECT_TRUE(SetRange(kTextSize, 5, 9, false, "20"));
  EXPECT_EQ(field_->GetVScroll(), scroll);
  ExpectSelection(6, 13);
  field_->SelectRange(8, 8, false, false);
  EXPECT_TRUE(SetRange(kTextStyle, 0, 14, false, "bold"));
  EXPECT_EQ(field_->GetVScroll(), scroll);
  ExpectSelection(8, 8);
  EXPECT_TRUE(SetRange(kTextAlign, 0, 14, true, "right"));
  ExpectSelection(8, 8);
  EXPECT_FALSE(SetRange(kListDepth, 0, 14, true, "20"));
  EXPECT_EQ(field_->GetVScroll(), scroll);
  ExpectSelection(8, 8);
}

TEST_F(RangePropertyTest, AReadOverRunsSkipsAnEmptyRunBetweenThem) {
  ASSERT_TRUE(field_->SetTextParagraphs(MakeParagraph({"*abcd"}), 0, false));
  // An unstyled empty run between two italic ones.
  ZnBlock* block = field_->GetView()->GetBlocks();
  ASSERT_NE(block->SplitAt(2), nullptr);
  ZnBlock* empty = block->SplitAt(2);
  ASSERT_NE(empty, nullptr);
  empty->SetTextStyleValue(0);
  ASSERT_EQ(Runs(*field_->GetView()), "ab*||cd*");
  EXPECT_EQ(GetRange(kTextStyle, 0, 4), "italic");
  EXPECT_EQ(GetRange(kTextStyle, 1, 3), "italic");
}

}  // namespace
