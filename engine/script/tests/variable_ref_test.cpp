// Variable references: resolution by kind, evaluation, key paths and their
// parse errors.
#include "script/variable_ref.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/literal.h"
#include "script/script_cursor.h"
#include "test_values.h"

namespace {

// Variables the references below are bound to (the address also serves as
// a handler that is compared but never followed).
struct FakeHandler {
  // Tests bind references straight to these slots by address, so the handler has to outlive them.
  // It does, as a fixture member, while the references are locals of the test bodies.
  ZnVariable locals[2];
  ZnVariable parameters[2];
  ZnVariable script_locals[2];
};

// Turns a list into a std::string so tests can look for error numbers in it. The result is empty
// when the text cannot be converted.
std::string ListText(ZnErrorList* list) {
  ZnStringRef text = nullptr;
  EXPECT_TRUE(list->CopyText(&text));
  char* native = nullptr;
  std::string result;
  if (ZnStringConvertToCString(text, &native)) {
    // Copied before the buffer is freed; the buffer belongs to this function and goes back through
    // ZnMemoryDeallocate, not free or delete.
    result = native;
    ZnMemoryDeallocate(native);
  }
  ZnValueRelease(text);
  return result;
}

// Compares contents, so a different object with equal text passes. Where the very same object is
// meant, a test compares pointers instead.
bool TextIs(ZnValueRef value, const char* text) {
  Held expected(MakeString(text));
  return ZnValueIsEqualTo(value, expected.get());
}

// Binds references to the slots of handler_ or to local variables, never to globals, which is why
// TearDown has only the error lists to finalize.
class VariableRefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ZnErrorListsInitialize());
  }
  void TearDown() override {
    ZnErrorListsFinalize();
  }
  // Makes a key node for AppendKey. The local Held lets go on return, so the text lives on only
  // through the node.
  static ZnExpression* Literal(const char* text) {
    Held value(MakeString(text));
    return new ZnValueLiteral(value.get());
  }
  // Stores text at the path a/b of the variable.
  static void StoreAB(ZnVariable& variable, const char* text) {
    Held a(MakeName("a")), b(MakeName("b"));
    ZnNameRef path[] = {static_cast<ZnNameRef>(a.get()), static_cast<ZnNameRef>(b.get())};
    Held value(MakeString(text));
    // The outer key comes first. A failed ASSERT leaves only this helper and not the calling test,
    // though the test is still marked as failed.
    ASSERT_TRUE(variable.StoreOnPath(path, 2, false, value.get()));
  }
  ZnExecContext context_;
  FakeHandler handler_;
};

TEST_F(VariableRefTest, EvaluatesIntoExecValueKeepingPlainTypes) {
  ZnVariable direct;
  direct.SetNumber(7);
  ZnVariableRef given(&direct);
  ZnExecValue value = ZnExecValueMakeNone();
  given.Eval(context_, value);
  EXPECT_EQ(context_.status, kZnExecStatusNormal);
  ASSERT_EQ(value.type, kZnExecTypeDouble);
  EXPECT_EQ(value.double_value, 7);
  // Evaluation must not convert the variable it reads: it still holds a double afterwards.
  EXPECT_EQ(direct.value.type, kZnExecTypeDouble);
}

// Code that wants to work on the variable itself gets a pointer only for a plain reference. A
// parameter gives null, so a caller needs another way for that case.
TEST_F(VariableRefTest, EvalVariableOnlyForPlainNonParameter) {
  ZnVariableRef local(&handler_.locals[0]);
  ZnVariableRef parameter(&handler_, kZnVariableRefKindHandlerParameter, 0);
  EXPECT_EQ(local.EvalVariable(context_), &handler_.locals[0]);
  EXPECT_EQ(parameter.EvalVariable(context_), nullptr);
  EXPECT_EQ(local.GetRootVariableRef(), &local);
}

TEST_F(VariableRefTest, UnresolvedVariableLeavesStatusError) {
  // A handler local outside any running handler has no variable.
  ZnVariableRef missing(nullptr, kZnVariableRefKindHandlerLocal, 9);
  ZnExecValue value = ZnExecValueMakeNone();
  missing.Eval(context_, value);
  EXPECT_EQ(context_.status, kZnExecStatusError);
  EXPECT_EQ(value.type, kZnExecTypeNone);
  // The error status is the only signal: nothing is added to the error list, and the value stays
  // without a type.
  EXPECT_EQ(Znexecerrors->Count(), 0);
}

TEST_F(VariableRefTest, KeysReadElementAndMissingIsEmpty) {
  StoreAB(handler_.locals[0], "deep");
  ZnVariableRef ref(&handler_.locals[0]);
  ASSERT_TRUE(ref.AppendKey(Literal("a")));
  ASSERT_TRUE(ref.AppendKey(Literal("b")));
  ZnExecValue value = ZnExecValueMakeNone();
  ref.Eval(context_, value);
  ASSERT_EQ(context_.status, kZnExecStatusNormal);
  EXPECT_EQ(value.type, kZnExecTypeValueRef);
  EXPECT_TRUE(TextIs(value.valueref, "deep"));
  ZnExecValueRelease(value);

  // A second reference is needed because keys add up: "zz" appended to ref would name a/b/zz.
  ZnVariableRef other(&handler_.locals[0]);
  ASSERT_TRUE(other.AppendKey(Literal("zz")));
  other.Eval(context_, value);
  EXPECT_TRUE(TextIs(value.valueref, ""));
  ZnExecValueRelease(value);
}

// An array whose keys run 1, 2 stands for a path with its values as the keys in order. One
// appended key therefore becomes two, a then b, and reaches the same element as two separate keys.
TEST_F(VariableRefTest, SequenceKeyNamesWholePath) {
  StoreAB(handler_.locals[0], "deep");
  Held a(MakeString("a")), b(MakeString("b"));
  Held one(MakeName("1")), two(MakeName("2"));
  ZnNameRef keys[] = {static_cast<ZnNameRef>(one.get()), static_cast<ZnNameRef>(two.get())};
  ZnValueRef values[] = {a.get(), b.get()};
  Held sequence;
  ASSERT_TRUE(ZnArrayCreate(false, keys, values, 2, reinterpret_cast<ZnArrayRef*>(sequence.out())));
  ZnVariableRef ref(&handler_.locals[0]);
  ASSERT_TRUE(ref.AppendKey(new ZnValueLiteral(sequence.get())));
  ZnContainer* container = nullptr;
  ASSERT_TRUE(ref.EvalContainer(context_, container));
  EXPECT_EQ(container->variable, &handler_.locals[0]);
  EXPECT_EQ(container->key_count, 2u);
  // The caller owns the container and gives it back through its own Delete.
  ZnContainer::Delete(container);
  ZnExecValue value = ZnExecValueMakeNone();
  ref.Eval(context_, value);
  EXPECT_TRUE(TextIs(value.valueref, "deep"));
  ZnExecValueRelease(value);
}

// The keys a and b do not form a numbered sequence, so the array has no order to serve as a path.
TEST_F(VariableRefTest, NonSequenceArrayKeyRaises620) {
  Held a(MakeName("a")), b(MakeName("b"));
  ZnNameRef keys[] = {static_cast<ZnNameRef>(a.get()), static_cast<ZnNameRef>(b.get())};
  ZnValueRef values[] = {kZnTrue, kZnTrue};
  Held array;
  ASSERT_TRUE(ZnArrayCreate(false, keys, values, 2, reinterpret_cast<ZnArrayRef*>(array.out())));
  ZnVariableRef ref(&handler_.locals[0]);
  ASSERT_TRUE(ref.AppendKey(new ZnValueLiteral(array.get())));
  Held stored(MakeString("kept"));
  // Stored before the failing write, so the last check can show that the error is found before the
  // variable is touched.
  ASSERT_TRUE(handler_.locals[0].SetValue(stored.get()));
  EXPECT_FALSE(ref.SetValue(context_, kZnTrue));
  EXPECT_EQ(context_.status, kZnExecStatusError);
  EXPECT_EQ(ListText(Znexecerrors).substr(0, 4), "620,");
  EXPECT_TRUE(TextIs(handler_.locals[0].GetValue(), "kept"));
}

// Spreading an empty array out would give a path of no keys, which would name the whole variable.
// It counts as one key instead, so a write through it cannot replace everything.
TEST_F(VariableRefTest, EmptyArrayKeyIsOneKey) {
  ZnVariableRef ref(&handler_.locals[0]);
  ASSERT_TRUE(ref.AppendKey(new ZnValueLiteral(kZnEmptyArray)));
  ZnContainer* container = nullptr;
  ASSERT_TRUE(ref.EvalContainer(context_, container));
  EXPECT_EQ(container->key_count, 1u);
  ZnContainer::Delete(container);
}

TEST_F(VariableRefTest, SetValueIntoElementAndClear) {
  ZnVariableRef ref(&handler_.script_locals[0]);
  ASSERT_TRUE(ref.AppendKey(Literal("k")));
  Held value(MakeString("v"));
  ASSERT_TRUE(ref.SetValue(context_, value.get()));
  EXPECT_TRUE(handler_.script_locals[0].IsArray());
  ASSERT_TRUE(ref.Clear(context_));
  // Clearing through a key removes just that element. The variable stays an array, now with no
  // elements.
  EXPECT_EQ(ZnArrayGetCount(handler_.script_locals[0].value.arrayref), 0u);
}

// An undeclared word reads as its own name for as long as the flag is set. ClearLiteral takes away
// both the flag and that value, so a later store or read deals with an ordinary variable.
TEST_F(VariableRefTest, ClearLiteralDropsOwnNameThenReadsStoredValue) {
  Held name(MakeName("undeclared"));
  ZnVariable* variable = nullptr;
  ASSERT_TRUE(ZnVariable::CreateWithName(static_cast<ZnNameRef>(name.get()), &variable));
  ASSERT_TRUE(variable->SetValue(name.get()));
  variable->flags |= kZnVariableFlagUnquotedLiteral;
  ZnVariableRef* ref = variable->CreateRef();
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->EvalVariable(context_), variable);
  // The same name object and not merely equal text.
  EXPECT_EQ(variable->GetValue(), name.get());
  ref->ClearLiteral(context_);
  EXPECT_EQ(variable->flags, 0);
  EXPECT_TRUE(variable->IsEmpty());
  Held empty(MakeString(""));
  ASSERT_TRUE(ref->SetValue(context_, empty.get()));
  EXPECT_TRUE(TextIs(variable->GetValue(), ""));
  // The reference goes first, since it refers to the variable.
  delete ref;
  delete variable;
}

// References made from a handler are the same when handler, kind and index agree: local 0 and
// parameter 0 share the index but differ in kind. Those given a variable are compared by that
// variable, and the two sorts do not match each other.
TEST_F(VariableRefTest, IsSameVariable) {
  ZnVariable direct;
  ZnVariableRef a(&direct), b(&direct);
  ZnVariableRef l0(&handler_, kZnVariableRefKindHandlerLocal, 0);
  ZnVariableRef l0b(&handler_, kZnVariableRefKindHandlerLocal, 0);
  ZnVariableRef p0(&handler_, kZnVariableRefKindHandlerParameter, 0);
  EXPECT_TRUE(a.IsSameVariable(b));
  EXPECT_TRUE(l0.IsSameVariable(l0b));
  EXPECT_FALSE(l0.IsSameVariable(p0));
  EXPECT_FALSE(l0.IsSameVariable(a));
}

// The end of the path shows only when the token after the last "]" is not another "[". That token
// has to be given back, or the caller would miss the "+".
TEST_F(VariableRefTest, ParsePathReadsKeysAndStepsBack) {
  Held text(MakeString("[\"a\"][\"b\"] + 1"));
  ZnScriptCursor cursor(static_cast<ZnStringRef>(text.get()));
  ZnVariableRef ref(&handler_.locals[0]);
  ASSERT_EQ(ref.ParsePath(cursor), kZnParseNormal) << ListText(Znparseerrors);
  EXPECT_EQ(ref.KeyCount(), 2u);
  uint32_t type = 0;
  ASSERT_EQ(cursor.NextToken(&type), kZnParseNormal);
  EXPECT_TRUE(cursor.TokenIs("+"));
}

TEST_F(VariableRefTest, ParsePathErrors) {
  std::string too_many;
  // 256 keys are more than one path may have; the text is otherwise well formed, so the number
  // alone causes the error.
  for (int i = 0; i < 256; ++i) too_many += "[1]";
  struct Case {
    std::string text;
    const char* code;
  } cases[] = {{"[1", "443,"}, {"[]", "442,"}, {too_many, "442,"}};
  for (const Case& c : cases) {
    // Errors collect in one list, so without this a code left by an earlier case could satisfy a
    // later one.
    Znparseerrors->Clear();
    Held text(MakeString(c.text));
    ZnScriptCursor cursor(static_cast<ZnStringRef>(text.get()));
    ZnVariableRef ref(&handler_.locals[0]);
    EXPECT_EQ(ref.ParsePath(cursor), kZnParseError) << c.text;
    // The key parser may add its own error before the path's.
    EXPECT_NE(("\n" + ListText(Znparseerrors)).find(std::string("\n") + c.code), std::string::npos)
        << c.text << ": " << ListText(Znparseerrors);
  }
}

}  // namespace
