// The format operation's limits: widths, precisions and "*" arguments past
// 2^31 - 1 are error 218 whatever their digits, a result that would pass
// 2^31 - 1 characters fails with the out-of-memory error before it is
// made, and the escapes at the end of the format never read past it.
#include "runtime/strings_format.h"

#include <string>
#include <vector>

#include "runtime_test_support.h"
#include "test_values.h"

namespace {

class StringsFormatTest : public RuntimeTest {
 protected:
  // The result's units, or "<failed>" with the status failed.
  std::u16string Format(const std::u16string& format, const std::vector<ZnValueRef>& arguments = {}) {
    Held text(MakeUnicodeString(format));
    Held result;
    ZnStringsEvalFormat(context, text.get(), arguments.data(), static_cast<uint32_t>(arguments.size()),
                        result.out());
    for (ZnValueRef argument : arguments) ZnValueRelease(argument);
    if (context.IsFailedStatus()) {
      EXPECT_EQ(result.get(), nullptr);
      return u"<failed>";
    }
    std::u16string units;
    for (uint32_t i = 0; i < ZnStringGetLength(result.get()); ++i) units += ZnStringGetCharAtIndex(result.get(), i);
    return units;
  }
};

TEST_F(StringsFormatTest, LimitsOfWidthsAndPrecisions) {
  struct Case {
    const char* name;
    std::u16string format;
    std::vector<const char*> arguments;
  };
  const Case cases[] = {
      {"width 2^31", u"%2147483648d", {"1"}},
      {"width of many digits", u"%99999999999999999999d", {"1"}},
      {"precision 2^31", u"%.2147483648f", {"1"}},
      {"string width 2^31", u"%2147483648s", {"a"}},
      {"* width 2^31", u"%*d", {"2147483648", "1"}},
      {"* width -2^31", u"%*d", {"-2147483648", "1"}},
      {"* precision 2^31", u"%.*f", {"2147483648", "1"}},
      {"* precision that is not a number", u"%.*f", {"x", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ZnValueRef> arguments;
    for (const char* argument : c.arguments) arguments.push_back(MakeString(argument));
    EXPECT_EQ(Format(c.format, arguments), u"<failed>");
    EXPECT_EQ(FirstErrorNumber(), kZnExecErrorFormat);
    EXPECT_FALSE(ZnErrorIsPending());
    if (ZnErrorIsPending()) TakePendingErrorMessage();
    Reset();
  }
}

TEST_F(StringsFormatTest, AResultPastTheLongestTextFailsBeforeItIsMade) {
  const std::u16string formats[] = {u"x%2147483647s", u"x%2147483647d", u"x%.2147483647f"};
  for (const std::u16string& format : formats) {
    EXPECT_EQ(Format(format, {MakeString("1")}), u"<failed>");
    // Not a format error: memory, with the foundation's error pending.
    EXPECT_EQ(ExecErrors(), "");
    EXPECT_EQ(TakePendingErrorMessage().empty(), false);
    Reset();
  }
}

TEST_F(StringsFormatTest, EscapesAtTheEndStayInsideTheFormat) {
  EXPECT_EQ(Format(u"a\\"), std::u16string(u"a") + u'\0');
  EXPECT_EQ(Format(u"\\x"), std::u16string(1, u'\0'));
  EXPECT_EQ(Format(u"\\x7"), std::u16string(1, u'\x07'));
  EXPECT_EQ(Format(u"\\x41"), u"A");
  EXPECT_EQ(Format(u"\\x414"), u"A4");
  EXPECT_EQ(Format(u"\\1"), std::u16string(1, u'\x01'));
  // The escaped value is one native character.
  EXPECT_EQ(Format(u"\\x80\\200"), u"\u20ac\u20ac");
  EXPECT_EQ(Format(u"%"), u"<failed>");
  Reset();
  EXPECT_EQ(Format(u"%5"), u"<failed>");
  Reset();
  EXPECT_EQ(Format(u"%.h"), u"<failed>");
}

TEST_F(StringsFormatTest, TextAroundConversionsKeepsEveryUnit) {
  EXPECT_EQ(Format(u"\u263a%s\u00e9", {MakeString("x")}), u"\u263ax\u00e9");
  EXPECT_EQ(Format(u"%c", {MakeString("0")}), std::u16string(1, u'\0'));
  EXPECT_EQ(Format(u"%3s|", {MakeUnicodeString(u"\U0001F600")}), u"  \U0001F600|");
  EXPECT_EQ(Format(u"%----5d|", {MakeString("7")}), u"7    |");
}

}  // namespace
