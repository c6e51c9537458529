// The text formats on a field: an HTML set while another import runs is
// refused with the reason in the result and changes nothing; an RTF set
// goes ahead; the import guard is released after a set.
#include <string>

#include "engine/exec_context.h"
#include "fields/formats/format_properties.h"
#include "fields_test_support.h"
#include "script/exec_context_ops.h"

namespace {

using fields_test::OpenFieldTest;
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
  field_->SetStateBits(false, kZnFieldStateImporting);
  SetFormat(ZnTextFormat::kHtml, "<p>now</p>");
  EXPECT_EQ(Text(), "now");
  EXPECT_EQ(field_->GetState() & kZnFieldStateImporting, 0u);
}

}  // namespace
