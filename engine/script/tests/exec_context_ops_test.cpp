// Execution-context operations: errors, result and "it", guards, formatting
// and conversions.
#include "script/exec_context_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "test_values.h"

namespace {

// Calls the context operations directly, with no handler running, and checks the returned value,
// the context's status and the global state they share: the error list, the result with its mode,
// the security flags and the suppression counter. That state outlives a context, so the fixture
// sets it up before each test and puts it back afterwards. Throws and guards set the status and
// add to the list, while the conversions tested here report failure by their return value and
// leave the status normal. Created values are kept in Held objects, whose out() slot receives new
// references.
class ExecContextOpsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The list has to exist before a test reads Znexecerrors; a failure here keeps the test body
    // from running.
    ASSERT_TRUE(ZnErrorListsInitialize());
    saved_flags_ = Znsecurityflags;
    // With no bit set no category is forbidden, so a test of the guards turns on just the bits it
    // needs.
    Znsecurityflags = 0;
  }
  // Runs even when a test stops at a failed ASSERT, so suppression, flags or a result mode left
  // behind do not reach the next test.
  void TearDown() override {
    Znsecurityflags = saved_flags_;
    Znerrorsuppression = 0;
    ZnResultReset();
    ZnErrorListsFinalize();
  }
  // Gives the whole list as text, one "code,line,column" entry per line with the hint, if there is
  // one, as a fourth part. The list itself is left as it was.
  static std::string ExecErrors() {
    Held text;
    EXPECT_TRUE(Znexecerrors->CopyText(text.out()));
    return AsciiText(static_cast<ZnStringRef>(text.get()));
  }
  // A new context for each test, as the test framework builds the fixture anew. Its line and
  // column start at 0, which is why some expected entries end in "0,0".
  ZnExecContext context_;
  uint32_t saved_flags_ = 0;
};

// Returns a reference the caller has to release, in practice by wrapping it in Held. A failed
// creation is reported but still returns null.
ZnNumberRef MakeReal(double value) {
  ZnNumberRef number = nullptr;
  EXPECT_TRUE(ZnNumberCreateWithReal(value, &number));
  return number;
}

ZnNumberRef MakeInteger(int32_t value) {
  ZnNumberRef number = nullptr;
  EXPECT_TRUE(ZnNumberCreateWithInteger(value, &number));
  return number;
}

ZnDataRef MakeData(std::string_view bytes) {
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &data));
  return data;
}

// Sets are used below as the value that has no text form, to reach the failing side of throws and
// conversions.
ZnSetRef MakeSet() {
  ZnSetRef set = nullptr;
  EXPECT_TRUE(ZnSetCreateSingleton(3, &set));
  return set;
}

// The cast is unchecked, so the value must be a string; a name has to go through ZnNameGetString
// first.
std::string Text(ZnValueRef value) { return AsciiText(static_cast<ZnStringRef>(value)); }

// ---- Errors ------------------------------------------------------------------

TEST_F(ExecContextOpsTest, FailedStatusesAreZeroTenAndEleven) {
  // Runs through the values between the failed ones too, so 1 to 9 must not count as failed. Zero
  // does, so a zeroed status reads as a failure.
  for (int32_t status = 0; status <= 11; ++status) {
    context_.status = status;
    bool failed = status == 0 || status == 10 || status == 11;
    EXPECT_EQ(context_.IsFailedStatus(), failed) << status;
  }
}

TEST_F(ExecContextOpsTest, ThrowAddsCodeLineColumnAndHint) {
  context_.line = 12;
  context_.column = 5;
  // Only "first" may reach the list: entries are separated by newlines, so the rest of the hint
  // would read as an entry of its own.
  Held hint(MakeString("first\nsecond"));
  ZnExecContextThrow(context_, 219, hint.get());
  EXPECT_EQ(context_.status, kZnExecStatusError);

  context_.status = kZnExecStatusNormal;
  // The position moves between throws to show that each entry records the line and column current
  // at its own throw.
  context_.line = 13;
  context_.column = 1;
  ZnExecContextThrow(context_, 350, nullptr);
  // Too large for a signed 32-bit integer, where it would print as -294967296, so the hint must be
  // formatted as unsigned.
  ZnExecContextThrowWithNumber(context_, 351, 4000000000u);
  Held number(MakeInteger(42));
  ZnExecContextThrow(context_, 352, number.get());
  // A value without a text form is no hint.
  Held set(MakeSet());
  ZnExecContextThrow(context_, 353, set.get());
  EXPECT_EQ(ExecErrors(), "219,12,5,first\n350,13,1\n351,13,1,4000000000\n352,13,1,42\n353,13,1");
}

TEST_F(ExecContextOpsTest, ThrowSetsStatusEvenWhenTheListRefuses) {
  // While this is nonzero the list takes no entry, yet the status must still change, or execution
  // would carry on past the error.
  Znerrorsuppression = 1;
  ZnExecContextThrow(context_, 100, nullptr);
  EXPECT_EQ(context_.status, kZnExecStatusError);
  EXPECT_EQ(Znexecerrors->Count(), 0u);
  Znerrorsuppression = 0;

  // Goes five throws beyond the maximum. The status is set back before each one, so a throw that
  // meets a full list must set it again by itself.
  for (uint32_t i = 0; i < ZnErrorList::kMaximumLines + 5; ++i) {
    context_.status = kZnExecStatusNormal;
    ZnExecContextThrow(context_, 100, nullptr);
    EXPECT_EQ(context_.status, kZnExecStatusError);
  }
  // Written as a number and not through kMaximumLines, so a change in how many lines are kept
  // makes this fail.
  EXPECT_EQ(Znexecerrors->Count(), 1025u);
}

TEST_F(ExecContextOpsTest, UserErrorReplacesAndLocksTheList) {
  ZnExecContextThrow(context_, 100, nullptr);
  context_.status = kZnExecStatusNormal;
  Held text(MakeString("my own error"));
  // The text takes the place of the entry for 100 and stands alone, with no code or position
  // before it.
  ZnExecContextThrowUserError(context_, text.get());
  EXPECT_EQ(context_.status, kZnExecStatusError);
  // Both kinds of throw must be ignored now, or a follow-up error would bury the text the script
  // supplied.
  ZnExecContextThrow(context_, 101, nullptr);
  ZnExecContextThrowWithNumber(context_, 102, 7);
  EXPECT_EQ(ExecErrors(), "my own error");

  // Clearing also lifts the lock, so the next ordinary throw is recorded again.
  Znexecerrors->Clear();
  ZnExecContextThrow(context_, 103, nullptr);
  EXPECT_EQ(ExecErrors(), "103,0,0");
}

// ---- Result and "it" ---------------------------------------------------------

TEST_F(ExecContextOpsTest, ResultSettersResetTheMode) {
  Held text(MakeString("done"));
  ZnResultSetReturnValue(text.get());
  EXPECT_EQ(Znresultmode, kZnResultModeReturnedValue);
  EXPECT_EQ(Text(ZnResultGetValue()), "done");
  // A plain setter must also undo the mode left by the returned value; otherwise this text would
  // pass for something a handler returned.
  ZnResultSetToCString("socket is not open");
  EXPECT_EQ(Znresultmode, kZnResultModePlain);
  EXPECT_EQ(Text(ZnResultGetValue()), "socket is not open");
  EXPECT_TRUE(ZnResultSetToCStringChecked("checked"));
  EXPECT_EQ(Text(ZnResultGetValue()), "checked");

  ZnResultSetReturnError(text.get());
  EXPECT_EQ(Znresultmode, kZnResultModeReturnedError);
  ZnResultSetToNumber(2.5);
  EXPECT_EQ(Znresultmode, kZnResultModePlain);
  // The number is stored as a number and not as its text, so no digits are lost to formatting.
  ASSERT_EQ(ZnValueGetTypeCode(ZnResultGetValue()), kZnValueTypeCodeNumber);
  EXPECT_EQ(ZnNumberFetchAsReal(ZnResultGetValue()), 2.5);

  // Puts a mode other than plain in place first, so that ZnResultClear has both a value and a mode
  // to reset.
  ZnResultSetReturnValue(text.get());
  ZnResultClear();
  EXPECT_EQ(Znresultmode, kZnResultModePlain);
  EXPECT_EQ(Text(ZnResultGetValue()), "");
}

TEST_F(ExecContextOpsTest, FunctionCallValueFollowsTheMode) {
  Held text(MakeString("value"));
  struct Case {
    void (*set)(ZnValueRef);
    const char* call_value;
    const char* result_after;
  };
  // A returned value moves to the call and leaves the result empty. A returned error stays in the
  // result and the call yields empty. A plain result is given to the call and also stays where it
  // was.
  const Case cases[] = {{ZnResultSetReturnValue, "value", ""},
                        {ZnResultSetReturnError, "", "value"},
                        {ZnResultSetToValue, "value", "value"}};
  for (const Case& c : cases) {
    c.set(text.get());
    Held call;
    ZnExecTakeFunctionResult(call.out());
    EXPECT_EQ(Text(call.get()), c.call_value);
    EXPECT_EQ(Text(ZnResultGetValue()), c.result_after);
    // Taking the result ends the mode in all three cases, so the next call does not treat the same
    // value as returned again.
    EXPECT_EQ(Znresultmode, kZnResultModePlain);
  }
}

TEST_F(ExecContextOpsTest, ItNeedsARunningHandler) {
  Held text(MakeString("x"));
  EXPECT_EQ(ZnExecContextGetItRef(context_), nullptr);
  EXPECT_FALSE(ZnExecContextSetItToValue(context_, text.get()));
  EXPECT_FALSE(ZnExecContextSetItToEmpty(context_));
  // Having no "it" is reported by the return values alone; nothing is thrown.
  EXPECT_EQ(context_.status, kZnExecStatusNormal);

}

TEST_F(ExecContextOpsTest, EmptyContextIsNormalAndFindsNoVariables) {
  // Spoiled on purpose, so that InitEmpty has a failed status to undo.
  context_.status = kZnExecStatusError;
  context_.number_format_width = 1;
  context_.number_format_trailing = 2;
  context_.InitEmpty();
  EXPECT_FALSE(context_.IsFailedStatus());
  Held text;
  ASSERT_TRUE(ZnExecContextFormatReal(context_, 1.5, reinterpret_cast<ZnStringRef*>(text.out())));
  EXPECT_EQ(Text(text.get()), "1.5");
  Held name(MakeName("x"));
  ZnVariable* variable = nullptr;
  // With no handler there is nowhere to look, so the lookup returns false and leaves it to the
  // caller to go on without a variable.
  EXPECT_FALSE(ZnExecContextLookupVariable(context_, static_cast<ZnNameRef>(name.get()), &variable));
  EXPECT_EQ(ZnExecContextGetItRef(context_), nullptr);
}

// ---- Guards --------------------------------------------------------------------

TEST_F(ExecContextOpsTest, GuardsRefuseForbiddenCategoriesAtLineZero) {
  struct Case {
    bool (*guard)(ZnExecContext&);
    uint32_t bit;
    const char* error;
  };
  const Case cases[] = {{ZnExecContextEnsureDiskAccessIsAllowed, 1u << 0, "679,0,0"},
                        {ZnExecContextEnsureNetworkAccessIsAllowed, 1u << 1, "680,0,0"},
                        {ZnExecContextEnsureProcessIsAllowed, 1u << 2, "681,0,0"},
                        {ZnExecContextEnsurePrintingIsAllowed, 1u << 5, "684,0,0"},
                        {ZnExecContextEnsurePrivacyIsAllowed, 1u << 6, "685,0,0"}};
  // A position other than zero, so the "0,0" in the expected entries shows that the guards do not
  // use the context's own.
  context_.line = 9;
  context_.column = 3;
  for (const Case& c : cases) {
    // Entries would add up over the cases, and the comparisons below expect just this guard's
    // entry or none.
    Znexecerrors->Clear();
    // Every other category refused: this one still passes.
    Znsecurityflags = 1023u & ~c.bit;
    context_.status = kZnExecStatusNormal;
    EXPECT_TRUE(c.guard(context_)) << c.error;
    EXPECT_EQ(context_.status, kZnExecStatusNormal);
    EXPECT_EQ(ExecErrors(), "");

    // The reverse: only this guard's own bit is set, and it must return false, set the status and
    // add its entry.
    Znsecurityflags = c.bit;
    EXPECT_FALSE(c.guard(context_)) << c.error;
    EXPECT_EQ(context_.status, kZnExecStatusError);
    EXPECT_EQ(ExecErrors(), c.error);
  }
}

// ---- Formatting ----------------------------------------------------------------

TEST_F(ExecContextOpsTest, FormatRealFollowsTheNumberFormat) {
  struct Case {
    double value;
    uint16_t width, decimals, kept;
    const char* text;
  };
  // With six decimals 1/3 becomes "0.333333", and -1e-7 rounds to zero and must lose its sign too.
  // Trailing zeros go unless the kept count holds them: 1.5 with two decimals is "1.50" with kept
  // 2 but "1.5" with kept 0. A width of 8 adds no padding.
  const Case cases[] = {
      {1.5, 8, 6, 0, "1.5"},          {10.0, 8, 6, 0, "10"},       {1.0 / 3.0, 8, 6, 0, "0.333333"},
      {-1e-7, 8, 6, 0, "0"},          {2.5e-7, 8, 6, 0, "0"},      {-1e-16, 8, 6, 0, "0"},
      {1.5, 1, 2, 2, "1.50"},         {1.5, 1, 2, 0, "1.5"},       {-1.5, 8, 6, 0, "-1.5"},
      {-0.0, 8, 6, 0, "0"},           {2.0, 1, 0, 0, "2"},         {123.456, 8, 6, 0, "123.456"},
  };
  for (const Case& c : cases) {
    context_.number_format_width = c.width;
    context_.number_format_trailing = c.decimals;
    context_.number_format_forced = c.kept;
    Held text;
    ASSERT_TRUE(ZnExecContextFormatReal(context_, c.value, reinterpret_cast<ZnStringRef*>(text.out())));
    EXPECT_EQ(Text(text.get()), c.text) << c.value;
    // The text must also yield a numeric value. Only that it does is checked, not which number it
    // is.
    double cached = NAN;
    EXPECT_TRUE(ZnStringGetNumericValue(static_cast<ZnStringRef>(text.get()), &cached)) << c.value;
  }
}

TEST_F(ExecContextOpsTest, FormatIntegersAndColors) {
  Held text;
  ASSERT_TRUE(ZnExecContextFormatInteger(context_, -17, reinterpret_cast<ZnStringRef*>(text.out())));
  EXPECT_EQ(Text(text.get()), "-17");
  // Emptied before out() is used again, since the next call writes a new reference into the same
  // slot.
  text.reset();
  // The largest 32-bit value; formatted as signed it would come out as -1.
  ASSERT_TRUE(ZnExecContextFormatUnsigned(context_, 4294967295u, reinterpret_cast<ZnStringRef*>(text.out())));
  EXPECT_EQ(Text(text.get()), "4294967295");
  text.reset();
  // Components have 16 bits and the text shows the high byte of each: 0xFF00 gives 255 and 0x8000
  // gives 128. The fourth member is not printed.
  ZnColor color = {0xFF00, 0x8000, 0x0000, 0};
  ASSERT_TRUE(ZnExecContextFormatColor(context_, color, reinterpret_cast<ZnStringRef*>(text.out())));
  EXPECT_EQ(Text(text.get()), "255,128,0");
}

// ---- Conversions ---------------------------------------------------------------

TEST_F(ExecContextOpsTest, ConvertToStringByType) {
  Held array;
  ASSERT_TRUE(ZnArrayCreateMutable(reinterpret_cast<ZnArrayRef*>(array.out())));
  Held one(MakeInteger(1));
  Held key(MakeName("k"));
  // The array gets an element so that its empty text below cannot be put down to the array being
  // empty.
  ASSERT_TRUE(ZnArrayStoreValue(static_cast<ZnArrayRef>(array.get()), false, static_cast<ZnNameRef>(key.get()),
                                one.get()));
  Held integer(MakeInteger(42));
  Held real(MakeReal(2.25));
  Held name(MakeName("Abc"));
  Held data(MakeData("bytes"));
  Held string(MakeString("plain"));
  struct Case {
    ZnValueRef value;
    const char* text;
  };
  const Case cases[] = {{kZnNull, ""},         {kZnTrue, "true"},     {kZnFalse, "false"},
                        {array.get(), ""},     {integer.get(), "42"}, {real.get(), "2.25"},
                        {name.get(), "Abc"},   {data.get(), "bytes"}, {string.get(), "plain"}};
  for (const Case& c : cases) {
    Held text;
    ASSERT_TRUE(ZnExecConvertToString(context_, c.value, reinterpret_cast<ZnStringRef*>(text.out()))) << c.text;
    EXPECT_EQ(Text(text.get()), c.text);
  }
  Held set(MakeSet());
  ZnStringRef text = nullptr;
  EXPECT_FALSE(ZnExecConvertToString(context_, set.get(), &text));
  // The failed conversion throws nothing, which leaves the choice of error code to the caller.
  EXPECT_EQ(context_.status, kZnExecStatusNormal);

  Held mutable_text;
  // Starts from a shared constant, yet the caller must receive a string that it may edit.
  ASSERT_TRUE(ZnExecConvertToMutableString(context_, kZnTrue, reinterpret_cast<ZnStringRef*>(mutable_text.out())));
  EXPECT_TRUE(ZnStringIsMutable(static_cast<ZnStringRef>(mutable_text.get())));
  EXPECT_EQ(Text(mutable_text.get()), "true");
}

TEST_F(ExecContextOpsTest, ConvertTextToNumbers) {
  struct Case {
    const char* text;
    bool octals;
    bool ok;
    double value;
  };
  // Empty text counts as 0. "010" is 10, or 8 with the octal flag, while "0x1F" is 31 either way.
  // A leading space is accepted; letters that form no number fail.
  const Case cases[] = {{"", false, true, 0},     {"abc", false, false, 0}, {"010", false, true, 10},
                        {"010", true, true, 8},   {"0x1F", false, true, 31}, {"0x1F", true, true, 31},
                        {" 2.5", false, true, 2.5}, {"-3", false, true, -3}};
  for (const Case& c : cases) {
    context_.flags = c.octals ? kZnExecFlagConvertOctals : 0;
    Held text(MakeString(c.text));
    Held number;
    bool ok = ZnExecConvertToNumber(context_, text.get(), reinterpret_cast<ZnNumberRef*>(number.out()));
    EXPECT_EQ(ok, c.ok) << c.text << " octals " << c.octals;
    // Looks at the number only when success was both expected and reported, as a failed conversion
    // may leave nothing to read.
    if (ok && c.ok) {
      // Text converts to a real even when it spells a whole number such as "010".
      EXPECT_FALSE(ZnNumberIsInteger(static_cast<ZnNumberRef>(number.get()))) << c.text;
      EXPECT_EQ(ZnNumberFetchAsReal(static_cast<ZnNumberRef>(number.get())), c.value) << c.text;
    }
    EXPECT_EQ(context_.status, kZnExecStatusNormal);
  }
  // Back to decimal reading for the conversions that follow on the same context.
  context_.flags = 0;

  // Names and data through their text; booleans and arrays fail.
  Held name(MakeName("12"));
  Held data(MakeData("7.5"));
  double real = 0;
  ASSERT_TRUE(ZnExecConvertToReal(context_, name.get(), &real));
  EXPECT_EQ(real, 12);
  ASSERT_TRUE(ZnExecConvertToReal(context_, data.get(), &real));
  EXPECT_EQ(real, 7.5);
  ASSERT_TRUE(ZnExecConvertToReal(context_, kZnNull, &real));
  EXPECT_EQ(real, 0);
  EXPECT_FALSE(ZnExecConvertToReal(context_, kZnTrue, &real));
  EXPECT_FALSE(ZnExecConvertToReal(context_, kZnEmptyArray, &real));
}

TEST_F(ExecContextOpsTest, ConvertToIntegersRoundsHalvesAwayFromZero) {
  struct Case {
    double value;
    int32_t integer;
    uint32_t unsigned_integer;
  };
  // 2.5 gives 3, where rounding to even would give 2, and -3.5 gives -4. The unsigned form turns
  // negative values into 0 instead of wrapping round.
  const Case cases[] = {{3.7, 4, 4}, {-3.5, -4, 0}, {1.5, 2, 2}, {-1.5, -2, 0}, {2.5, 3, 3}, {0.4, 0, 0}};
  for (const Case& c : cases) {
    Held number(MakeReal(c.value));
    int32_t integer = 0;
    // Starts at a value no case expects, so a 0 in the result must have been written by the
    // conversion.
    uint32_t unsigned_integer = 99;
    ASSERT_TRUE(ZnExecConvertToInteger(context_, number.get(), &integer));
    ASSERT_TRUE(ZnExecConvertToUnsignedInteger(context_, number.get(), &unsigned_integer));
    EXPECT_EQ(integer, c.integer) << c.value;
    EXPECT_EQ(unsigned_integer, c.unsigned_integer) << c.value;
  }
  Held text(MakeString("abc"));
  int32_t integer = 0;
  EXPECT_FALSE(ZnExecConvertToInteger(context_, text.get(), &integer));
}

TEST_F(ExecContextOpsTest, ConvertToBooleans) {
  struct Case {
    const char* text;
    bool ok;
    bool value;
  };
  // Letter case is ignored, but only the two words count. Empty text fails here, although it
  // converts to the number 0.
  const Case cases[] = {{"true", true, true}, {"TRUE", true, true}, {"False", true, false},
                        {"yes", false, false}, {"", false, false}};
  for (const Case& c : cases) {
    Held text(MakeString(c.text));
    // Starts as the opposite of the expected value, so a conversion that reports success without
    // writing is caught.
    bool value = !c.value;
    EXPECT_EQ(ZnExecConvertToBool(context_, text.get(), &value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  Held data(MakeData("true"));
  bool value = false;
  ASSERT_TRUE(ZnExecConvertToBool(context_, data.get(), &value));
  EXPECT_TRUE(value);
  ASSERT_TRUE(ZnExecConvertToBool(context_, kZnTrue, &value));
  EXPECT_TRUE(value);
  // Numbers are not taken as booleans, not even 1.
  Held one(MakeInteger(1));
  EXPECT_FALSE(ZnExecConvertToBool(context_, one.get(), &value));
}

TEST_F(ExecContextOpsTest, ConvertToArrayStrictAndNot) {
  Held text(MakeString("abc"));
  Held empty(MakeString(""));
  Held set(MakeSet());
  struct Case {
    ZnValueRef value;
    bool strict;
    bool ok;
  };
  // Strict refuses text with content, which otherwise becomes an empty array. Empty text and null
  // pass even when strict, and a set fails even when not.
  const Case cases[] = {{text.get(), false, true}, {text.get(), true, false}, {empty.get(), true, true},
                        {kZnNull, true, true},     {set.get(), false, false}};
  for (const Case& c : cases) {
    Held array;
    bool ok = ZnExecConvertToArray(context_, c.value, c.strict, reinterpret_cast<ZnArrayRef*>(array.out()));
    EXPECT_EQ(ok, c.ok);
    if (ok) {
      EXPECT_EQ(ZnArrayGetCount(static_cast<ZnArrayRef>(array.get())), 0u);
    }
  }
}

TEST_F(ExecContextOpsTest, ConvertToCharDataAndName) {
  Held two(MakeString("ab"));
  Held one(MakeString("a"));
  Held none(MakeString(""));
  // Starts as neither expected character, so both the "a" and the zero character for empty text
  // must be written.
  ZnNativeChar ch = 'x';
  EXPECT_FALSE(ZnExecConvertToChar(context_, two.get(), &ch));
  ASSERT_TRUE(ZnExecConvertToChar(context_, one.get(), &ch));
  EXPECT_EQ(ch, 'a');
  ASSERT_TRUE(ZnExecConvertToChar(context_, none.get(), &ch));
  EXPECT_EQ(ch, '\0');

  Held data;
  ASSERT_TRUE(ZnExecConvertToData(context_, kZnTrue, reinterpret_cast<ZnDataRef*>(data.out())));
  // The data holds the bytes of the text "true", hence four.
  EXPECT_EQ(ZnDataGetLength(static_cast<ZnDataRef>(data.get())), 4u);
  Held name;
  ASSERT_TRUE(ZnExecConvertToName(context_, two.get(), reinterpret_cast<ZnNameRef*>(name.out())));
  EXPECT_EQ(ZnValueGetTypeCode(name.get()), kZnValueTypeCodeName);
  EXPECT_EQ(Text(ZnNameGetString(static_cast<ZnNameRef>(name.get()))), "ab");
}

TEST_F(ExecContextOpsTest, ConvertToGeometry) {
  struct Case {
    const char* text;
    bool ok;
    ZnRectangle rectangle;
  };
  // The text gives left, top, right and bottom: "10,20,40,60" has width 40 - 10 = 30 and height 60
  // - 20 = 40. In "10,10,5,5" the differences are -5, and both sizes become 1. Three or five
  // numbers are refused.
  const Case cases[] = {{"10,10,5,5", true, {10, 10, 1, 1}},
                        {"10,20,40,60", true, {10, 20, 30, 40}},
                        {"1,2,3", false, {}},
                        {"1,2,3,4,5", false, {}}};
  for (const Case& c : cases) {
    Held text(MakeString(c.text));
    ZnRectangle rectangle = {};
    EXPECT_EQ(ZnExecConvertToRectangle(context_, text.get(), &rectangle), c.ok) << c.text;
    // After a failure the rectangle's contents are not specified by this test, so they are not
    // compared.
    if (!c.ok) continue;
    EXPECT_EQ(rectangle.x, c.rectangle.x) << c.text;
    EXPECT_EQ(rectangle.y, c.rectangle.y) << c.text;
    EXPECT_EQ(rectangle.width, c.rectangle.width) << c.text;
    EXPECT_EQ(rectangle.height, c.rectangle.height) << c.text;
  }
  Held point_text(MakeString("3,-4"));
  ZnPoint point = {};
  ASSERT_TRUE(ZnExecConvertToPoint(context_, point_text.get(), &point));
  EXPECT_EQ(point.x, 3);
  EXPECT_EQ(point.y, -4);
  Held bad(MakeString("3"));
  EXPECT_FALSE(ZnExecConvertToPoint(context_, bad.get(), &point));
}

TEST_F(ExecContextOpsTest, OptionalFormsNeverFail) {
  Held good(MakeString("12"));
  Held bad(MakeString("abc"));
  // Starts true so that the first call, on text that is no number, has to write false.
  bool found = true;
  uint32_t integer = 0;
  // Returns true although nothing was converted: in these forms the outcome is in the found flag,
  // and a caller that reads only the return value would use an unset number.
  EXPECT_TRUE(ZnExecConvertToOptionalUnsignedInteger(context_, bad.get(), &found, &integer));
  EXPECT_FALSE(found);
  EXPECT_TRUE(ZnExecConvertToOptionalUnsignedInteger(context_, good.get(), &found, &integer));
  EXPECT_TRUE(found);
  EXPECT_EQ(integer, 12u);
  double real = 0;
  EXPECT_TRUE(ZnExecConvertToOptionalReal(context_, good.get(), &found, &real));
  EXPECT_TRUE(found);
  EXPECT_EQ(real, 12);
  ZnPoint point;
  EXPECT_TRUE(ZnExecConvertToOptionalPoint(context_, bad.get(), &found, &point));
  EXPECT_FALSE(found);
  ZnRectangle rectangle;
  // The same "12" that is a good number is no rectangle, as that takes four numbers.
  EXPECT_TRUE(ZnExecConvertToOptionalRectangle(context_, good.get(), &found, &rectangle));
  EXPECT_FALSE(found);
  ZnColor color;
  Held set(MakeSet());
  EXPECT_TRUE(ZnExecConvertToOptionalColor(context_, set.get(), &found, &color));
  EXPECT_FALSE(found);
  EXPECT_EQ(context_.status, kZnExecStatusNormal);
}

TEST_F(ExecContextOpsTest, ElementFormsFailOnMissingElements) {
  Held array;
  ASSERT_TRUE(ZnArrayCreateMutable(reinterpret_cast<ZnArrayRef*>(array.out())));
  ZnArrayRef a = static_cast<ZnArrayRef>(array.get());
  Held flag_key(MakeName("flag"));
  Held size_key(MakeName("size"));
  Held missing_key(MakeName("missing"));
  Held flag(MakeString("TRUE"));
  // A negative half, which tests the rounding and the unsigned limit at once: -3 as an integer and
  // 0 as unsigned.
  Held size(MakeReal(-2.5));
  ASSERT_TRUE(ZnArrayStoreValue(a, false, static_cast<ZnNameRef>(flag_key.get()), flag.get()));
  ASSERT_TRUE(ZnArrayStoreValue(a, false, static_cast<ZnNameRef>(size_key.get()), size.get()));

  bool value = false;
  ASSERT_TRUE(ZnExecCopyElementAsBoolean(context_, a, false, static_cast<ZnNameRef>(flag_key.get()), &value));
  EXPECT_TRUE(value);
  int32_t integer = 0;
  ASSERT_TRUE(ZnExecCopyElementAsInteger(context_, a, false, static_cast<ZnNameRef>(size_key.get()), &integer));
  EXPECT_EQ(integer, -3);
  uint32_t unsigned_integer = 9;
  ASSERT_TRUE(ZnExecCopyElementAsUnsignedInteger(context_, a, false, static_cast<ZnNameRef>(size_key.get()),
                                                 &unsigned_integer));
  EXPECT_EQ(unsigned_integer, 0u);
  Held text;
  ASSERT_TRUE(ZnExecCopyElementAsString(context_, a, false, static_cast<ZnNameRef>(flag_key.get()),
                                        reinterpret_cast<ZnStringRef*>(text.out())));
  // The string form keeps the stored spelling, although the same element was read as a boolean
  // above.
  EXPECT_EQ(Text(text.get()), "TRUE");
  // A missing element is a failure and not a default, unlike null, which converts to 0 or to empty
  // text.
  EXPECT_FALSE(ZnExecCopyElementAsInteger(context_, a, false, static_cast<ZnNameRef>(missing_key.get()), &integer));
  ZnStringRef missing = nullptr;
  EXPECT_FALSE(ZnExecCopyElementAsString(context_, a, false, static_cast<ZnNameRef>(missing_key.get()), &missing));
}

}  // namespace
