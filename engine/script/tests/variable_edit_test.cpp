// Edits of variables made through a context: stores, appends, ranges and
// the after-change step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "put_test_support.h"
#include "script/error_list.h"
#include "script/variable.h"
#include "script/literal.h"
#include "script/variable_ref.h"
#include "test_values.h"

namespace {

using put_test::Text;

// Runs edits on a variable of its own or on globals created by name. The context and variable are
// new for each test, but the globals, the error lists and Znnoui are shared by the whole process
// and have to be put back in TearDown.
class VariableEditTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no edit runs without error lists;
  // TearDown still runs.
  void SetUp() override { ASSERT_TRUE(ZnErrorListsInitialize()); }
  void TearDown() override {
    // Reset here rather than in the test that sets it, because a failed ASSERT would leave that
    // test before its last line.
    Znnoui = false;
    // Globals go before the error lists, the reverse of the order in which they came into being.
    ZnGlobalVariablesFinalize();
    ZnErrorListsFinalize();
  }
  // Takes a reference of its own, because the caller releases the result with ZnExecValueRelease
  // while its Held separately lets go of the original.
  static ZnExecValue Typed(ZnValueRef value) {
    ZnExecValue typed = ZnExecValueMakeNone();
    ZnExecValueSetValue(typed, ZnValueRetain(value));
    return typed;
  }
  // The count is passed in and not measured, so the bytes need not be text or end in zero. The
  // caller owns the result, which stays null when creation fails.
  static ZnDataRef Bytes(const char* bytes, uint32_t count) {
    ZnDataRef data = nullptr;
    EXPECT_TRUE(ZnDataCreateWithBytes(bytes, count, &data));
    return data;
  }
  ZnExecContext context_;
  ZnVariable variable_;
};

// A string has no elements, so storing at key "1" drops "abc" and starts an array; the count of 1
// shows that nothing of the old text was kept as an element.
TEST_F(VariableEditTest, StoringIntoAnElementOfAStringMakesAnArray) {
  Held text(MakeString("abc"));
  ASSERT_TRUE(variable_.Set(context_, text.get(), kZnVariableSetInto));
  Held one(MakeName("1"));
  ZnNameRef key = static_cast<ZnNameRef>(one.get());
  Held element(MakeString("e"));
  ZnExecValue typed = Typed(element.get());
  // A path is a pointer to names plus their number, so a single key is passed as its address and
  // 1.
  ASSERT_TRUE(variable_.SetTypedOnPath(context_, typed, &key, 1, kZnVariableSetInto));
  ZnExecValueRelease(typed);
  ASSERT_TRUE(variable_.IsArray());
  EXPECT_EQ(ZnArrayGetCount(variable_.value.arrayref), 1u);
  EXPECT_EQ(Text(variable_.GetValueOnPath(&key, 1, true)), "e");
}

// A whole-variable store keeps the double as a double, with no conversion to text or to a number
// object.
TEST_F(VariableEditTest, TypedStoreKeepsPlainValuesPlain) {
  ZnExecValue number = ZnExecValueMakeNone();
  number.double_value = 2.5;
  number.type = kZnExecTypeDouble;
  ASSERT_TRUE(variable_.SetTyped(context_, number, kZnVariableSetInto));
  EXPECT_EQ(variable_.value.type, kZnExecTypeDouble);
  // Into an element the value becomes a foundation value.
  Held k(MakeName("k"));
  ZnNameRef key = static_cast<ZnNameRef>(k.get());
  ASSERT_TRUE(variable_.SetTypedOnPath(context_, number, &key, 1, kZnVariableSetInto));
  EXPECT_EQ(ZnValueGetTypeCode(variable_.GetValueOnPath(&key, 1, true)), kZnValueTypeCodeNumber);
  // After a number its text is extended.
  ZnVariable other;
  other.SetNumber(1);
  // After joins texts and does not add: "1" followed by "2.5" is "12.5", not 3.5.
  ASSERT_TRUE(other.SetTyped(context_, number, kZnVariableSetAfter));
  EXPECT_EQ(Text(other.GetValue()), "12.5");
}

TEST_F(VariableEditTest, AppendingBytesToNativeTextGivesData) {
  Held text(MakeString("ab"));
  ASSERT_TRUE(variable_.Set(context_, text.get(), kZnVariableSetInto));
  Held bytes(Bytes("\x01\x02", 2));
  ASSERT_TRUE(variable_.Set(context_, bytes.get(), kZnVariableSetAfter));
  // Fatal, because the checks below read dataref, which has meaning only while the type says data.
  ASSERT_EQ(variable_.value.type, kZnExecTypeDataRef);
  ASSERT_EQ(ZnDataGetLength(variable_.value.dataref), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ZnDataGetBytePtr(variable_.value.dataref)), 4), "ab\x01\x02");
  // Prepending goes in front.
  Held front(Bytes("z", 1));
  ASSERT_TRUE(variable_.Set(context_, front.get(), kZnVariableSetBefore));
  EXPECT_EQ(ZnDataGetByteAtIndex(variable_.value.dataref, 0), 'z');
}

// Text with a character such as U+0416 does not fit in bytes, so here the variable stays a string
// and each appended byte becomes one character: 1 + 2 = 3.
TEST_F(VariableEditTest, AppendingBytesToWideTextAppendsTheirText) {
  Held wide(MakeUnicodeString(u"\u0416"));
  ASSERT_TRUE(variable_.Set(context_, wide.get(), kZnVariableSetInto));
  Held bytes(Bytes("hi", 2));
  ASSERT_TRUE(variable_.Set(context_, bytes.get(), kZnVariableSetAfter));
  ASSERT_EQ(variable_.value.type, kZnExecTypeStringRef);
  ASSERT_EQ(ZnStringGetLength(variable_.value.stringref), 3u);
  EXPECT_EQ(ZnStringGetCharAtIndex(variable_.value.stringref, 0), u'\u0416');
  // The first character is not ASCII and was compared by itself above, so it is left out here.
  EXPECT_EQ(AsciiText(variable_.value.stringref).substr(1), "hi");
}

// Only the wide text refuses bytes. An empty variable, native text, data and a number all accept
// them, in line with the two append tests above.
TEST_F(VariableEditTest, CanHoldBytesByTarget) {
  Held native(MakeString("x"));
  Held wide(MakeUnicodeString(u"\u0416"));
  Held bytes(Bytes("b", 1));
  ZnVariable empty;
  EXPECT_TRUE(empty.CanHoldBytes(context_, nullptr, 0));
  struct Case {
    ZnValueRef value;
    bool expected;
  } cases[] = {{native.get(), true}, {wide.get(), false}, {bytes.get(), true}, {kZnTrueString, true}};
  for (const Case& c : cases) {
    ZnVariable v;
    ASSERT_TRUE(v.SetValue(c.value));
    EXPECT_EQ(v.CanHoldBytes(context_, nullptr, 0), c.expected) << Text(c.value);
  }
  ZnVariable number;
  number.SetNumber(4);
  EXPECT_TRUE(number.CanHoldBytes(context_, nullptr, 0));
  // A missing element reads as the (native) empty string.
  Held k(MakeName("k"));
  ZnNameRef key = static_cast<ZnNameRef>(k.get());
  EXPECT_TRUE(number.CanHoldBytes(context_, &key, 1));
}

// The first store finds no element and starts from empty, giving "a"; the second puts "b" in front
// of it.
TEST_F(VariableEditTest, AppendingToAnElement) {
  Held k(MakeName("k"));
  ZnNameRef key = static_cast<ZnNameRef>(k.get());
  Held a(MakeString("a"));
  Held b(MakeString("b"));
  ASSERT_TRUE(variable_.SetOnPath(context_, a.get(), &key, 1, kZnVariableSetAfter));
  ASSERT_TRUE(variable_.SetOnPath(context_, b.get(), &key, 1, kZnVariableSetBefore));
  EXPECT_EQ(Text(variable_.GetValueOnPath(&key, 1, true)), "ba");
  // 7 is not accepted as the way to set, and the call reports that by returning false.
  EXPECT_FALSE(variable_.AppendString(context_, static_cast<ZnStringRef>(a.get()), &key, 1, 7));
}

// Ranges are a start counted from 0 and a length, not an end: (1, 2) in "abcdef" replaces "bc".
// Data keeps its type when bytes are cut out of it, and each form also works on an element through
// a path.
TEST_F(VariableEditTest, RangesOfTextAndData) {
  Held text(MakeString("abcdef"));
  ASSERT_TRUE(variable_.Set(context_, text.get(), kZnVariableSetInto));
  Held x(MakeString("XY"));
  ASSERT_TRUE(variable_.ReplaceRange(context_, x.get(), 1, 2, nullptr, 0));
  EXPECT_EQ(Text(variable_.GetValue()), "aXYdef");
  ASSERT_TRUE(variable_.DeleteRange(context_, 0, 3));
  EXPECT_EQ(Text(variable_.GetValue()), "def");

  Held bytes(Bytes("12345", 5));
  ZnVariable data;
  ASSERT_TRUE(data.SetValue(bytes.get()));
  ASSERT_TRUE(data.DeleteRange(context_, 1, 2));
  ASSERT_EQ(data.value.type, kZnExecTypeDataRef);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ZnDataGetBytePtr(data.value.dataref)), 3), "145");

  Held k(MakeName("k"));
  ZnNameRef key = static_cast<ZnNameRef>(k.get());
  ASSERT_TRUE(variable_.StoreOnPath(&key, 1, true, text.get()));
  // The length is cut at the end of the element: from 2 only four characters are left, not ten.
  ASSERT_TRUE(variable_.DeleteRangeOnPath(context_, 2, 10, &key, 1));
  EXPECT_EQ(Text(variable_.GetValueOnPath(&key, 1, true)), "ab");
  // A length of 0 replaces nothing, so this is a plain insertion at the front.
  ASSERT_TRUE(variable_.ReplaceRange(context_, x.get(), 0, 0, &key, 1));
  EXPECT_EQ(Text(variable_.GetValueOnPath(&key, 1, true)), "XYab");
}

// The variable itself changes type while its text stays the same: the number 3 becomes the mutable
// string "3". An empty variable becomes data of length 0 and not a failure.
TEST_F(VariableEditTest, ConversionsInPlace) {
  variable_.SetNumber(3);
  ASSERT_TRUE(variable_.ConvertToMutableString(context_));
  ASSERT_EQ(variable_.value.type, kZnExecTypeStringRef);
  EXPECT_TRUE(ZnStringIsMutable(variable_.value.stringref));
  EXPECT_EQ(Text(variable_.GetValue()), "3");
  ZnVariable empty;
  ASSERT_TRUE(empty.ConvertToMutableData(context_));
  ASSERT_EQ(empty.value.type, kZnExecTypeDataRef);
  EXPECT_TRUE(ZnDataIsMutable(empty.value.dataref));
  EXPECT_EQ(ZnDataGetLength(empty.value.dataref), 0u);
}

TEST_F(VariableEditTest, EnvironmentGlobalsFollowTheProcessEnvironment) {
  // Must come before the global is created, since that is when the global picks up its starting
  // value. The last argument overwrites a value left in the process environment.
  ASSERT_EQ(setenv("KESTROVA_EDIT_TEST", "start", 1), 0);
  ZnVariable* env = nullptr;
  ASSERT_TRUE(ZnGlobalVariableFindOrCreate(ZnNAME("$KESTROVA_EDIT_TEST"), &env));
  EXPECT_EQ(Text(env->GetValue()), "start");
  Held changed(MakeString("changed"));
  ASSERT_TRUE(env->Set(context_, changed.get(), kZnVariableSetInto));
  ASSERT_NE(std::getenv("KESTROVA_EDIT_TEST"), nullptr);
  EXPECT_STREQ(std::getenv("KESTROVA_EDIT_TEST"), "changed");
  Held more(MakeString("!"));
  // After an append the whole joined value is exported, not just the added part.
  ASSERT_TRUE(env->Set(context_, more.get(), kZnVariableSetAfter));
  EXPECT_STREQ(std::getenv("KESTROVA_EDIT_TEST"), "changed!");

  // Deleting the global removes the environment variable.
  ASSERT_TRUE(env->RemoveOnPath(context_, nullptr, 0));
  EXPECT_EQ(std::getenv("KESTROVA_EDIT_TEST"), nullptr);
}

TEST_F(VariableEditTest, ArgumentGlobalsNeverReachTheEnvironment) {
  // Cleared first, so a value found below could only have come from the stores in this test.
  unsetenv("1");
  unsetenv("#");
  const char* names[] = {"$1", "$#"};
  for (const char* name : names) {
    Held held_name(MakeName(name));
    ZnVariable* argument = nullptr;
    ASSERT_TRUE(ZnGlobalVariableFindOrCreate(static_cast<ZnNameRef>(held_name.get()), &argument));
    Held value(MakeString("arg"));
    ASSERT_TRUE(argument->Set(context_, value.get(), kZnVariableSetInto));
    EXPECT_EQ(Text(argument->GetValue()), "arg");
    // name + 1 steps over the "$", which is not part of an environment name.
    EXPECT_EQ(std::getenv(name + 1), nullptr) << name;
  }
}

TEST_F(VariableEditTest, MessageVariableShowsEachChange) {
  ZnVariable* message = nullptr;
  ASSERT_TRUE(ZnGlobalVariableFindOrCreate(ZnNAME("msg"), &message));
  // An ordinary global behaves as the message variable once it has this flag.
  message->flags |= kZnVariableFlagMessage;
  Znnoui = true;
  testing::internal::CaptureStdout();
  Held a(MakeString("one"));
  Held b(MakeString("two\n"));
  ASSERT_TRUE(message->Set(context_, a.get(), kZnVariableSetInto));
  // Each change shows the whole value, not the part added. A line feed is supplied only if the
  // value does not end in one: "one" prints as "one\n", while "onetwo\n" gets no second one.
  ASSERT_TRUE(message->Set(context_, b.get(), kZnVariableSetAfter));
  // A store without a context does not show anything.
  ASSERT_TRUE(message->SetValue(a.get()));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "one\nonetwo\n");
}

TEST_F(VariableEditTest, ReferenceWritesIntoElementsAndRanges) {
  ZnVariable* g = nullptr;
  ASSERT_TRUE(ZnGlobalVariableFindOrCreate(ZnNAME("g"), &g));
  Held k(MakeString("k"));
  ZnVariableRef element(g);
  ASSERT_TRUE(element.AppendKey(new ZnValueLiteral(k.get())));
  Held text(MakeString("hello"));
  ASSERT_TRUE(element.SetValue(context_, text.get(), kZnVariableSetInto));
  // Replacing the first character of "hello" with "hello" gives "helloello"; the delete then cuts
  // everything from offset 4 and leaves "hell".
  ASSERT_TRUE(element.ReplaceRange(context_, text.get(), 0, 1));
  ASSERT_TRUE(element.DeleteRange(context_, 4, 100));
  ZnExecValue read = ZnExecValueMakeNone();
  // Eval returns nothing, so the context's status is the only sign of failure and is checked
  // before the value is read.
  element.Eval(context_, read);
  ASSERT_EQ(context_.status, kZnExecStatusNormal);
  EXPECT_EQ(Text(read.valueref), "hell");
  ZnExecValueRelease(read);

  // A reference that resolves to nothing writes nothing and fails.
  ZnVariableRef nothing(nullptr);
  ZnExecValue number = ZnExecValueMakeNone();
  number.type = kZnExecTypeDouble;
  // Unlike an element that does not exist yet, a reference without a variable has nowhere to
  // create one.
  EXPECT_FALSE(nothing.Set(context_, number, kZnVariableSetInto));
  EXPECT_EQ(context_.status, kZnExecStatusError);
}

}  // namespace
