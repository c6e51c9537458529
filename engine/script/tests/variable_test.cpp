// Script variables: stores and reads, element paths, flags, the global chain.
#include "script/variable.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "test_values.h"

namespace {

// The tests drive a ZnVariable through its own calls and check the type tag in its record, the
// text it reads as, retain counts and its place in the global chain. The fixture gives each test
// its own context_ for EvalOnPath and RemoveOnPath, and finalizes the globals afterwards, so a
// chain built by one test is not met by the next. Stored values and path names come from
// MakeString and MakeName and sit in Held objects, which have to outlive the raw get() pointers
// placed in the path arrays. Text results are compared through TextIs.
class VariableTest : public ::testing::Test {
 protected:
  // Runs also when an ASSERT ends a test early. The tests do not delete variables from
  // ZnGlobalVariableFindOrCreate, whereas those from ZnVariableCreate and CreateWithName are
  // deleted by the test itself.
  void TearDown() override { ZnGlobalVariablesFinalize(); }
  ZnExecContext context_;
};

// The type code is tested as well as equality, so a name with the same characters does not pass
// for a string.
bool TextIs(ZnValueRef value, const char* text) {
  Held expected(MakeString(text));
  return ZnValueGetTypeCode(value) == kZnValueTypeCodeString && ZnValueIsEqualTo(value, expected.get());
}

TEST_F(VariableTest, NewVariableIsEmptyWithClearFlags) {
  ZnVariable* variable = nullptr;
  ASSERT_TRUE(ZnVariableCreate(&variable));
  EXPECT_TRUE(variable->IsEmpty());
  EXPECT_EQ(variable->flags, 0);
  EXPECT_EQ(variable->name, nullptr);
  // Reading an empty record still yields a string value, not null.
  EXPECT_TRUE(TextIs(variable->GetValue(), ""));
  delete variable;
}

TEST_F(VariableTest, StoredValueTakesTypeFromTypeCode) {
  Held string(MakeString("abc"));
  Held name(MakeName("nm"));
  Held array;
  ASSERT_TRUE(ZnArrayCreateMutable(reinterpret_cast<ZnArrayRef*>(array.out())));
  struct Case {
    ZnValueRef value;
    uint32_t type;
  } cases[] = {{string.get(), kZnExecTypeStringRef}, {name.get(), kZnExecTypeNameRef},
               {array.get(), kZnExecTypeArrayRef}, {kZnTrue, kZnExecTypeBooleanRef}};
  for (const Case& c : cases) {
    // A fresh variable for each case keeps a tag left by the previous store from satisfying the
    // check.
    ZnVariable variable;
    ASSERT_TRUE(variable.SetValue(c.value));
    EXPECT_EQ(variable.value.type, c.type);
    EXPECT_TRUE(ZnValueIsEqualTo(variable.GetValue(), c.value));
  }
}

TEST_F(VariableTest, PlainNumberStaysPlainWhenStoredAndEvaluated) {
  ZnVariable variable;
  variable.SetNumber(2.5);
  EXPECT_EQ(variable.value.type, kZnExecTypeDouble);
  // A read that converted the record would show its effect only on the following read, hence
  // several passes.
  for (int i = 0; i < 3; ++i) {
    ZnExecValue read = ZnExecValueMakeNone();
    // A null path of length 0 means the whole variable. A plain double holds no reference, so read
    // needs no release.
    ASSERT_TRUE(variable.EvalOnPath(context_, nullptr, 0, read));
    EXPECT_EQ(read.type, kZnExecTypeDouble);
    EXPECT_EQ(read.double_value, 2.5);
  }
  // The record still holds the plain double: nothing was allocated.
  EXPECT_EQ(variable.value.type, kZnExecTypeDouble);
}

// The copy a parameter's variable takes: a value that is its own copy is
// shared (one more reference), a mutable text is copied, so that the
// callee's changes never reach the caller's text and the caller's never the
// callee's.
TEST_F(VariableTest, TypedStoreSharesOwnCopiesAndCopiesMutableText) {
  Held string(MakeString("abc"));
  Held name(MakeName("nm"));
  Held number;
  ASSERT_TRUE(ZnNumberCreateWithReal(1.5, reinterpret_cast<ZnNumberRef*>(number.out())));
  for (ZnValueRef shared : {string.get(), name.get(), number.get()}) {
    ZnExecValue source = ZnExecValueMakeNone();
    // source gets a reference of its own through the extra retain; ZnExecValueRelease at the end
    // of the pass gives it back.
    ZnExecValueSetValue(source, ZnValueRetain(shared));
    // Counted after source took its reference, so the later before + 1 measures the variable's
    // share alone.
    uint32_t before = ZnValueGetRetainCount(shared);
    {
      // The inner block ends the variable's life before the last count, which shows that its
      // destructor drops the shared reference.
      ZnVariable variable;
      ASSERT_TRUE(variable.SetTyped(source));
      EXPECT_EQ(variable.value.valueref, shared);
      EXPECT_EQ(variable.value.type, source.type);
      EXPECT_EQ(ZnValueGetRetainCount(shared), before + 1);
    }
    EXPECT_EQ(ZnValueGetRetainCount(shared), before);
    ZnExecValueRelease(source);
  }

  ZnStringRef grown = nullptr;
  ASSERT_TRUE(ZnStringCreateMutable(0, &grown));
  Held held_grown(grown);
  ASSERT_TRUE(ZnStringAppendNativeChars(grown, reinterpret_cast<const ZnNativeChar*>("ab"), 2));
  ZnExecValue source = ZnExecValueMakeNone();
  ZnExecValueSetValue(source, ZnValueRetain(grown));
  ZnVariable variable;
  ASSERT_TRUE(variable.SetTyped(source));
  // Different pointers prove the copy; the append that follows turns the caller's text into "abc"
  // while the variable keeps "ab".
  EXPECT_NE(variable.value.valueref, static_cast<ZnValueRef>(grown));
  ASSERT_TRUE(ZnStringAppendNativeChars(grown, reinterpret_cast<const ZnNativeChar*>("c"), 1));
  EXPECT_TRUE(TextIs(variable.GetValue(), "ab"));
  ZnExecValueRelease(source);
}

TEST_F(VariableTest, GetValueConvertsPlainTypeOnceInPlace) {
  ZnVariable variable;
  variable.SetNumber(7);
  // Unlike EvalOnPath, GetValue has to return a value object, so the plain double is turned into a
  // number object and the record is retagged.
  ZnValueRef first = variable.GetValue();
  EXPECT_EQ(variable.value.type, kZnExecTypeValueRef);
  EXPECT_EQ(ZnValueGetTypeCode(first), kZnValueTypeCodeNumber);
  // The same pointer again: the number object made by the first call is kept in the record, not
  // built anew.
  EXPECT_EQ(variable.GetValue(), first);
}

TEST_F(VariableTest, CStringSetters) {
  ZnVariable variable;
  ASSERT_TRUE(variable.SetCString("hello"));
  EXPECT_EQ(variable.value.type, kZnExecTypeStringRef);
  EXPECT_TRUE(TextIs(variable.GetValue(), "hello"));
  ASSERT_TRUE(variable.SetCStringChecked("x"));
  EXPECT_TRUE(TextIs(variable.GetValue(), "x"));
  variable.Clear();
  EXPECT_TRUE(variable.IsEmpty());
}

TEST_F(VariableTest, StoreOnPathCreatesNestedLevels) {
  ZnVariable variable;
  Held a(MakeName("a")), b(MakeName("b"));
  ZnNameRef path[] = {static_cast<ZnNameRef>(a.get()), static_cast<ZnNameRef>(b.get())};
  Held value(MakeString("v"));
  // The variable starts empty, so this one store makes an array in the variable, a second array
  // under "a", and puts "v" under "b" in that one.
  ASSERT_TRUE(variable.StoreOnPath(path, 2, false, value.get()));
  EXPECT_TRUE(variable.IsArray());
  EXPECT_TRUE(TextIs(variable.GetValueOnPath(path, 2, false), "v"));
  // With length 1 the same path stops at "a" and gives the inner array.
  EXPECT_EQ(ZnValueGetTypeCode(variable.GetValueOnPath(path, 1, false)), kZnValueTypeCodeArray);
}

TEST_F(VariableTest, StoringIntoStringReplacesItByArray) {
  ZnVariable variable;
  ASSERT_TRUE(variable.SetCString("text"));
  Held one(MakeName("1"));
  ZnNameRef path[] = {static_cast<ZnNameRef>(one.get())};
  Held value(MakeString("e"));
  ASSERT_TRUE(variable.StoreOnPath(path, 1, false, value.get()));
  // An ASSERT, because the next line reads arrayref, which is meaningful only while the record
  // holds an array.
  ASSERT_TRUE(variable.IsArray());
  // A count of 1 shows that nothing of "text" was carried over as an element.
  EXPECT_EQ(ZnArrayGetCount(variable.value.arrayref), 1u);
  EXPECT_TRUE(TextIs(variable.GetValueOnPath(path, 1, false), "e"));
}

TEST_F(VariableTest, StoringThroughStringInTheMiddleReplacesIt) {
  ZnVariable variable;
  Held a(MakeName("a")), b(MakeName("b"));
  ZnNameRef path[] = {static_cast<ZnNameRef>(a.get()), static_cast<ZnNameRef>(b.get())};
  Held middle(MakeString("plain"));
  ASSERT_TRUE(variable.StoreOnPath(path, 1, false, middle.get()));
  Held value(MakeString("deep"));
  // The path now has to go through "a", which holds the string "plain"; that string gives way to
  // an array with "deep" under "b".
  ASSERT_TRUE(variable.StoreOnPath(path, 2, false, value.get()));
  EXPECT_TRUE(TextIs(variable.GetValueOnPath(path, 2, false), "deep"));
}

TEST_F(VariableTest, PathReadsIntoNonArrayOrMissingAreEmpty) {
  ZnVariable variable;
  ASSERT_TRUE(variable.SetCString("text"));
  Held one(MakeName("1")), two(MakeName("2"));
  ZnNameRef path[] = {static_cast<ZnNameRef>(one.get())};
  // The key "1" is not taken as a character position in "text".
  EXPECT_TRUE(TextIs(variable.GetValueOnPath(path, 1, false), ""));
  Held value(MakeString("e"));
  ASSERT_TRUE(variable.StoreOnPath(path, 1, false, value.get()));
  // By now the variable is an array holding only "1", so this miss is an absent key, not a read
  // into a string.
  ZnNameRef missing[] = {static_cast<ZnNameRef>(two.get())};
  EXPECT_TRUE(TextIs(variable.GetValueOnPath(missing, 1, false), ""));
}

TEST_F(VariableTest, EvalOnPathGivesElementAsTypeOne) {
  ZnVariable variable;
  Held k(MakeName("k"));
  ZnNameRef path[] = {static_cast<ZnNameRef>(k.get())};
  Held value(MakeString("e"));
  ASSERT_TRUE(variable.StoreOnPath(path, 1, false, value.get()));
  ZnExecValue read = ZnExecValueMakeNone();
  ASSERT_TRUE(variable.EvalOnPath(context_, path, 1, read));
  // The element is a string, yet it arrives with the general tag, where storing a string in a
  // whole variable gives kZnExecTypeStringRef.
  EXPECT_EQ(read.type, kZnExecTypeValueRef);
  EXPECT_TRUE(TextIs(read.valueref, "e"));
  // The evaluated element carries a reference that the reader has to give back.
  ZnExecValueRelease(read);
}

TEST_F(VariableTest, RemoveOnPathRemovesElementOrEmpties) {
  ZnVariable variable;
  Held k(MakeName("k"));
  ZnNameRef path[] = {static_cast<ZnNameRef>(k.get())};
  Held value(MakeString("e"));
  ASSERT_TRUE(variable.StoreOnPath(path, 1, false, value.get()));
  ASSERT_TRUE(variable.RemoveOnPath(context_, path, 1));
  ASSERT_TRUE(variable.IsArray());
  // Removing the last element leaves an empty array; only the call with no path empties the
  // variable itself.
  EXPECT_EQ(ZnArrayGetCount(variable.value.arrayref), 0u);
  ASSERT_TRUE(variable.RemoveOnPath(context_, nullptr, 0));
  EXPECT_TRUE(variable.IsEmpty());
}

TEST_F(VariableTest, UnquotedLiteralReadsAsItsName) {
  Held name(MakeName("undeclared"));
  ZnVariable* variable = nullptr;
  ASSERT_TRUE(ZnVariable::CreateWithName(static_cast<ZnNameRef>(name.get()), &variable));
  variable->flags |= kZnVariableFlagUnquotedLiteral;
  // Pointer equality: nothing was stored, and the flag makes the read return the very name object
  // the variable was created with.
  EXPECT_EQ(variable->GetValue(), name.get());
  // The operator ~ widens the flag to int, so the cast brings the mask back to the width of flags.
  variable->flags &= static_cast<uint8_t>(~kZnVariableFlagUnquotedLiteral);
  EXPECT_TRUE(TextIs(variable->GetValue(), ""));
  delete variable;
}

TEST_F(VariableTest, GlobalChainHoldsNewestFirstAndFindsCaselessly) {
  Held a(MakeName("gA")), b(MakeName("gB")), a_upper(MakeName("GA"));
  ZnVariable* first = nullptr;
  ZnVariable* second = nullptr;
  ASSERT_TRUE(ZnGlobalVariableFindOrCreate(static_cast<ZnNameRef>(a.get()), &first));
  ASSERT_TRUE(ZnGlobalVariableFindOrCreate(static_cast<ZnNameRef>(b.get()), &second));
  // New globals go in at the head: after gA and then gB the chain runs gB, gA.
  EXPECT_EQ(ZnGlobalVariableGetChain(), second);
  EXPECT_EQ(second->next, first);
  EXPECT_EQ(first->flags, kZnVariableFlagGlobal);
  ZnVariable* again = nullptr;
  ASSERT_TRUE(ZnGlobalVariableFindOrCreate(static_cast<ZnNameRef>(a_upper.get()), &again));
  // "GA" finds the variable made as "gA", so no second one is created.
  EXPECT_EQ(again, first);
  EXPECT_EQ(ZnGlobalVariableFind(static_cast<ZnNameRef>(a_upper.get())), first);
  EXPECT_EQ(ZnGlobalVariableFindByCString("gb"), second);
  // The find calls report a miss with null and, unlike FindOrCreate, add nothing.
  EXPECT_EQ(ZnGlobalVariableFindByCString("no such global name zz"), nullptr);
}

TEST_F(VariableTest, DollarGlobalReadsEnvironment) {
  ASSERT_EQ(setenv("KESTROVA_SV_TEST", "from env", 1), 0);
  // The leading $ belongs to the variable's name only; the environment entry is looked up without
  // it.
  Held name(MakeName("$KESTROVA_SV_TEST"));
  ZnVariable* variable = nullptr;
  ASSERT_TRUE(ZnGlobalVariableFindOrCreate(static_cast<ZnNameRef>(name.get()), &variable));
  EXPECT_EQ(variable->flags, kZnVariableFlagGlobal | kZnVariableFlagEnvironment);
  EXPECT_TRUE(TextIs(variable->GetValue(), "from env"));
  // Deleting the whole variable removes it from the environment too.
  ASSERT_TRUE(variable->RemoveOnPath(context_, nullptr, 0));
  EXPECT_EQ(std::getenv("KESTROVA_SV_TEST"), nullptr);
}

TEST_F(VariableTest, ArgumentGlobalDeleteLeavesEnvironment) {
  // An environment entry really named "1" is set up, so that a delete reaching the environment
  // would be noticed.
  ASSERT_EQ(setenv("1", "kept", 1), 0);
  Held name(MakeName("$1"));
  ZnVariable* variable = nullptr;
  ASSERT_TRUE(ZnGlobalVariableFindOrCreate(static_cast<ZnNameRef>(name.get()), &variable));
  ASSERT_TRUE(variable->RemoveOnPath(context_, nullptr, 0));
  ASSERT_NE(std::getenv("1"), nullptr);
  EXPECT_STREQ(std::getenv("1"), "kept");
  // The environment belongs to the whole process, so the entry is taken out here to keep it from
  // later tests.
  unsetenv("1");
}

}  // namespace
