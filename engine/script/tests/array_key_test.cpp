// Array keys under the context's settings: letter case counts only while
// "caseSensitive" is on, and a computed number names the element of its text
// under the number format, so that whole numbers, the texts that look like
// them ("2", "02", "2.00") and the other keys stay distinct or equal exactly
// as their texts are.
#include "engine/number_format.h"
#include "script/exec_context_ops.h"

#include "core_statements_test_support.h"

namespace {

using core_statements_test::ScriptFixture;

class ArrayKeyTest : public ScriptFixture {
 protected:
  // Runs the handler "t" with the given case sensitivity and number format.
  int32_t RunWith(bool case_sensitive, const char* number_format) {
    ZnHandler* handler = nullptr;
    Held name(MakeName("t"));
    if (list_.FindHandler(kZnHandlerKindMessage, static_cast<ZnNameRef>(name.get()), &handler) != 1) return -1;
    ZnExecContext context(nullptr, &list_, handler);
    if (case_sensitive)
      context.string_options &= ~kZnExecStringOptionCaseInsensitive;
    else
      context.string_options |= kZnExecStringOptionCaseInsensitive;
    Held pattern(MakeString(number_format));
    ZnUtilParseNumberFormat(static_cast<ZnStringRef>(pattern.get()), &context.number_format_width,
                            &context.number_format_trailing, &context.number_format_forced);
    return handler->Execute(context, nullptr);
  }
};

TEST_F(ArrayKeyTest, KeysFollowCaseSensitivityAndTheNumberFormat) {
  ASSERT_TRUE(Load("global g\n"
                   "on t\n"
                   "  put \"lower\" into a[\"k1\"]\n"
                   "  put \"upper\" into a[\"K1\"]\n"
                   "  put \"one\" into a[1]\n"
                   "  put \"computed\" into a[3 - 1]\n"
                   "  put \"text\" into a[\"2\"]\n"
                   "  add 5 to n[10 / 2]\n"
                   "  add 1 to n[\"5\"]\n"
                   "  add 7 to n[\"5.00\"]\n"
                   "  put a[\"k1\"] & \",\" & a[\"K1\"] & \",\" & a[\"1\"] & \",\" & a[0 + 1] & \",\" & a[2] & \",\" & "
                   "a[4 / 2] & \",\" & a[\"02\"] & \",\" & a[\"2.00\"] & \",\" & n[5] & \",\" & n[\"5.00\"] into g\n"
                   "end t\n"));
  struct Case {
    bool case_sensitive;
    const char* number_format;
    const char* expected;
  };
  const Case cases[] = {
      {false, "0.######", "upper,upper,one,one,text,text,,,6,7"},
      {true, "0.######", "lower,upper,one,one,text,text,,,6,7"},
      {false, "0.00", "upper,upper,one,,text,computed,,computed,1.00,12.00"},
      {true, "0.00", "lower,upper,one,,text,computed,,computed,1.00,12.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunWith(c.case_sensitive, c.number_format), kZnExecStatusNormal);
    EXPECT_EQ(Global("g"), c.expected) << c.case_sensitive << " " << c.number_format;
  }
}

// Keys computed as text (not written as literals) reach the same elements,
// under the same sensitivity, as the literal names of the same texts.
TEST_F(ArrayKeyTest, ComputedTextKeysMatchLiteralKeys) {
  const char* script =
      "global g\n"
      "on t\n"
      "  put \"lit\" into a[\"Key1\"]\n"
      "  put \"made\" into a[\"key\" & 2]\n"
      "  add 3 to a[\"N\" & \"um\"]\n"
      "  add 4 to a[\"num\"]\n"
      "  put a[\"KEY\" & 1] & \",\" & a[\"Key\" & 1] & \",\" & a[\"Key2\"] & \",\" & a[\"key2\"] & \",\" & "
      "a[\"Num\"] & \",\" & a[\"num\"] & \",\" & a[\"0\" & 7] & \",\" & a[\"\"] into g\n"
      "end t\n";
  struct Case {
    bool case_sensitive;
    const char* expected;
  };
  const Case cases[] = {{false, "lit,lit,made,made,7,7,,"}, {true, ",lit,,made,3,4,,"}};
  for (const Case& c : cases) {
    ZnGlobalVariablesFinalize();
    ASSERT_TRUE(Load(script));
    EXPECT_EQ(RunWith(c.case_sensitive, "0.######"), kZnExecStatusNormal);
    EXPECT_EQ(Global("g"), c.expected) << c.case_sensitive;
  }
}

// Joined keys too long for the characters of a key take the string; keys
// with characters beyond ASCII and joins that give an index text reach the
// same elements as their literal texts.
TEST_F(ArrayKeyTest, LongAndWideJoinedKeys) {
  std::string long_text(70, 'x');
  ASSERT_TRUE(Load("global g\n"
                   "on t\n"
                   "  put \"long\" into a[\"" + long_text + "\" & 1]\n"
                   "  put \"wide\" into a[\"\u4E00\" & 2]\n"
                   "  put \"seven\" into a[\"\" & 7]\n"
                   "  put a[\"" + long_text + "1\"] & \",\" & a[\"\u4E00\" & \"2\"] & \",\" & a[7] & \",\" & a[\"7\" & \"\"] into g\n"
                   "end t\n"));
  EXPECT_EQ(RunWith(false, "0.######"), kZnExecStatusNormal);
  EXPECT_EQ(Global("g"), "long,wide,seven,seven");
}

}  // namespace
