// Running handlers: calls between handlers without native recursion,
// overload resolution, properties, out parameters, handler values,
// conditions and the backtrace of an error.
#include <gtest/gtest.h>

#include "vm_test_support.h"

using Interpreter = VmModules;

// Down calls itself with one less until the depth is no longer above 0, then returns that 0
// through all the callers. Down(2) calls Down(1) and that Down(0). For 100000 there are 100001
// calls open at once, which would use up a native stack if each call took a native frame.
TEST_F(Interpreter, DeepRecursionRunsOnHeapFrames) {
  ZnScriptInstanceRef instance = Instance(TestModule(
      "test.deep",
      "import handler ZnArithmeticEvalNumberMinusNumber from com.kestrova.arithmetic\n"
      "import handler ZnArithmeticEvalNumberIsGreaterThanNumber from com.kestrova.arithmetic\n"
      "use com.kestrova.arithmetic\n"
      "handler Down(in pDepth as Number) returns Number\n"
      "  local tMore as Boolean\n  local tNext as Number\n"
      "  assign_constant %0 0\n"
      "  invoke ZnArithmeticEvalNumberIsGreaterThanNumber %1 pDepth %0 tMore\n"
      "  jump_if_false tMore Bottom\n"
      "  assign_constant %0 1\n"
      "  invoke ZnArithmeticEvalNumberMinusNumber %1 pDepth %0 tNext\n"
      "  invoke Down %2 tNext\n"
      "  return %2\n"
      "Bottom:\n  return pDepth\nend handler\n"));
  ASSERT_NE(instance, nullptr);
  Held depth(Number(100000));
  Held result(Call(instance, "Down", {depth.get()}));
  ASSERT_NE(result.get(), nullptr);
  EXPECT_EQ(ZnNumberFetchAsReal(result.get()), 0);
}

// The arguments arrive as "any", so the member of a group has to be chosen at run time from the
// value itself. F has a number and a string member, G adds an "any" member to compete with the
// string one, and O has a single optional member.
TEST_F(Interpreter, GroupsPickTheBestScoringHandler) {
  ZnScriptInstanceRef instance = Instance(TestModule(
      "test.overloads",
      "private handler FNumber(in pValue as Number) returns String\n  assign_constant %0 \"number\"\n  return %0\n"
      "end handler\n"
      "private handler FString(in pValue as String) returns String\n  assign_constant %0 \"string\"\n  return %0\n"
      "end handler\n"
      "private handler FAny(in pValue as any) returns String\n  assign_constant %0 \"any\"\n  return %0\n"
      "end handler\n"
      "private handler FOptional(in pValue as optional Number) returns String\n  assign_constant %0 \"optional\"\n"
      "  return %0\nend handler\n"
      "group F of FNumber, FString\n"
      "group G of FAny, FString\n"
      "group O of FOptional\n"
      "handler CallF(in pValue as any) returns String\n  invoke F %0 pValue\n  return %0\nend handler\n"
      "handler CallG(in pValue as any) returns String\n  invoke G %0 pValue\n  return %0\nend handler\n"
      "handler CallONull() returns String\n  assign_constant %0 null\n  invoke O %1 %0\n  return %1\nend handler\n"
      "handler CallOUnassigned() returns String\n  invoke O %1 %0\n  return %1\nend handler\n"));
  ASSERT_NE(instance, nullptr);
  Held text(MakeString("x"));
  Held number(Number(2));
  Held picked(Call(instance, "CallF", {text.get()}));
  EXPECT_EQ(Utf8Text(picked.get()), "string");
  // Emptied first, because writing through out() replaces the pointer and the value held before
  // would not be released.
  picked.reset();
  *picked.out() = Call(instance, "CallF", {number.get()});
  EXPECT_EQ(Utf8Text(picked.get()), "number");
  // A string fits both members of G; the exact one scores lower.
  picked.reset();
  *picked.out() = Call(instance, "CallG", {text.get()});
  EXPECT_EQ(Utf8Text(picked.get()), "string");
  picked.reset();
  *picked.out() = Call(instance, "CallONull", {});
  // Null is an assigned value and fits "optional Number", so the only member of O takes it.
  EXPECT_EQ(Utf8Text(picked.get()), "optional");
  std::string error;
  // Here %0 has not been assigned at all, which is not the same as null: even an optional
  // parameter does not accept it.
  EXPECT_EQ(Call(instance, "CallOUnassigned", {}, &error), nullptr);
  EXPECT_EQ(error.rfind("Variables must be assigned before being used", 0), 0u) << error;
  Held data;
  // Data is neither a number nor a string, so no member of F fits. The message names the type of
  // the argument and then the members that were tried.
  ASSERT_TRUE(ZnDataCreateWithBytes("a", 1, data.out()));
  EXPECT_EQ(Call(instance, "CallF", {data.get()}, &error), nullptr);
  EXPECT_EQ(error,
            "No matching handler for arguments with types (kestrova.lang.data) - possible handlers (FNumber,FString)");
}

// Value and ReadOnly share the variable gValue, so a number set through the one can be read
// through the other. WriteOnly has no getter, and the handler Hidden reads its variable instead.
TEST_F(Interpreter, PropertiesReadAndWriteThroughTheirAccessors) {
  ZnScriptInstanceRef instance = Instance(TestModule(
      "test.properties",
      "variable gValue as Number\nvariable gHidden as Number\n"
      "property Value get gValue set gValue\nproperty ReadOnly get gValue\nproperty WriteOnly set gHidden\n"
      "handler Hidden() returns Number\n  fetch %0 gHidden\n  return %0\nend handler\n"));
  ASSERT_NE(instance, nullptr);
  Held seven(Number(7));
  ASSERT_TRUE(ZnScriptInstanceSetProperty(instance, ZnNAME("Value"), seven.get()));
  Held value;
  ASSERT_TRUE(ZnScriptInstanceGetProperty(instance, ZnNAME("ReadOnly"), value.out()));
  EXPECT_EQ(ZnNumberFetchAsReal(value.get()), 7);
  // The property has no setter; the variable behind it can still be changed through Value.
  EXPECT_FALSE(ZnScriptInstanceSetProperty(instance, ZnNAME("ReadOnly"), seven.get()));
  EXPECT_EQ(TakeErrorMessage(), "Cannot set read-only property test.properties.ReadOnly");
  ASSERT_TRUE(ZnScriptInstanceSetProperty(instance, ZnNAME("WriteOnly"), seven.get()));
  Held hidden(Call(instance, "Hidden", {}));
  EXPECT_EQ(ZnNumberFetchAsReal(hidden.get()), 7);
  // A boolean is not a Number, so the variable's type is enforced for writes that come from
  // outside the script too.
  EXPECT_FALSE(ZnScriptInstanceSetProperty(instance, ZnNAME("Value"), kZnTrue));
  EXPECT_EQ(TakeErrorMessage().rfind("Value is not of correct type for setting property", 0), 0u);
  EXPECT_FALSE(ZnScriptInstanceGetProperty(instance, ZnNAME("Missing"), value.out()));
  EXPECT_EQ(TakeErrorMessage(), "No property Missing in module test.properties");
}

// Goes through the checks around a call: the result's type, out parameters on return, in
// parameters on entry, the number of arguments and the existence of the handler.
TEST_F(Interpreter, ReturnsAndParametersAreChecked) {
  ZnScriptInstanceRef instance = Instance(TestModule(
      "test.checks",
      "handler Nothing() returns Number\n  return\nend handler\n"
      "handler Unset(out rValue as Number) returns nothing\n  return\nend handler\n"
      "handler Set(out rValue as Number, inout xCount as Number) returns nothing\n  assign_constant rValue 5\n"
      "  assign_constant xCount 6\n  return\nend handler\n"
      "handler Wants(in pValue as Number) returns nothing\n  return\nend handler\n"));
  ASSERT_NE(instance, nullptr);
  std::string error;
  // A bare return leaves the result unset, which does not satisfy a handler declared to return a
  // Number.
  EXPECT_EQ(Call(instance, "Nothing", {}, &error), nullptr);
  EXPECT_EQ(error, "Value is not of correct type for return - expected type kestrova.lang.number when returning from "
                   "test.checks.Nothing");
  // A nullptr argument stands for an unassigned variable. That is fine on entry for an out
  // parameter, but the handler must have filled it by the time it returns.
  EXPECT_EQ(Call(instance, "Unset", {nullptr}, &error), nullptr);
  EXPECT_EQ(error, "Out parameters must be assigned before returning - parameter rValue of test.checks.Unset");
  // The first slot is out and may start empty; the second is inout and needs a value. The call
  // writes its results back into this array.
  ZnValueRef arguments[2] = {nullptr, Number(1)};
  Held result;
  ASSERT_TRUE(ZnScriptInstanceCallHandler(instance, ZnNAME("Set"), arguments, 2, result.out()));
  EXPECT_EQ(ZnNumberFetchAsReal(arguments[0]), 5);
  EXPECT_EQ(ZnNumberFetchAsReal(arguments[1]), 6);
  // Both slots now hold the values the handler left, 5 and 6, and the array owns them, so they are
  // released by hand.
  ZnValueRelease(arguments[0]);
  ZnValueRelease(arguments[1]);
  // The same nullptr is refused for an in parameter, this time before the handler runs.
  EXPECT_EQ(Call(instance, "Wants", {nullptr}, &error), nullptr);
  EXPECT_EQ(error, "In parameters must be assigned before calling - parameter pValue of test.checks.Wants");
  EXPECT_EQ(Call(instance, "Wants", {kZnTrue}, &error), nullptr);
  EXPECT_EQ(error.rfind("Value is not of correct type for passing as argument", 0), 0u);
  EXPECT_EQ(Call(instance, "Wants", {}, &error), nullptr);
  EXPECT_EQ(error, "Wrong number of arguments passed to handler test.checks.Wants");
  EXPECT_EQ(Call(instance, "Missing", {}, &error), nullptr);
  EXPECT_EQ(error, "No handler Missing in module test.checks");
  Held none;
  // A missing handler counts as success here and gives null, whereas the plain call above reports
  // an error.
  ASSERT_TRUE(ZnScriptInstanceCallHandlerIfPresent(instance, ZnNAME("Missing"), nullptr, 0, none.out()));
  EXPECT_EQ(none.get(), kZnNull);
}

// When the jump is not taken, execution falls through to "no". The condition is declared "any", so
// its type is checked by the jump and not when the argument is passed.
TEST_F(Interpreter, ConditionsTakeBooleansAndCBools) {
  ZnScriptInstanceRef instance = Instance(TestModule(
      "test.conditions",
      "handler Choose(in pCondition as any) returns String\n  jump_if_true pCondition Yes\n"
      "  assign_constant %0 \"no\"\n  return %0\nYes:\n  assign_constant %0 \"yes\"\n  return %0\nend handler\n"));
  ASSERT_NE(instance, nullptr);
  Held yes(Call(instance, "Choose", {kZnTrue}));
  EXPECT_EQ(Utf8Text(yes.get()), "yes");
  // A C bool arrives as a foreign value holding one byte. The jump has to look inside it: 1 takes
  // the branch and 0 does not, although the value exists in both cases.
  for (uint8_t byte : {uint8_t{1}, uint8_t{0}}) {
    Held flag;
    ASSERT_TRUE(ZnForeignValueCreate(kZnBoolTypeInfo, &byte, flag.out()));
    Held chosen(Call(instance, "Choose", {flag.get()}));
    EXPECT_EQ(Utf8Text(chosen.get()), byte != 0 ? "yes" : "no");
  }
  Held text(MakeString("true"));
  std::string error;
  // Text is not converted, so even the string "true" is an error and not a true condition.
  EXPECT_EQ(Call(instance, "Choose", {text.get()}, &error), nullptr);
  EXPECT_EQ(error, "Value is not a boolean");
}

// The "at" lines set the source row for the instructions after them. Outer calls Middle, Middle
// calls Inner, and Inner calls Fail, which is bound to the native throw function.
TEST_F(Interpreter, AnErrorThreeCallsDeepUnwindsWithThreePositions) {
  ZnScriptInstanceRef instance = Instance(TestModule(
      "test.backtrace",
      "source \"deep.source\"\n"
      "handler Inner() returns nothing\n  at 30\n  assign_constant %0 \"failed here\"\n"
      "  invoke Fail %1 %0\n  return\nend handler\n"
      "handler Middle() returns nothing\n  at 20\n  invoke Inner %0\n  at 21\n  return\nend handler\n"
      "handler Outer() returns nothing\n  at 10\n  invoke Middle %0\n  at 11\n  return\nend handler\n"
      "import handler Throw from __builtin__\nprivate foreign handler Fail(in pReason as String) returns nothing "
      "binds \"ZnScriptBuiltinThrow\"\n"));
  ASSERT_NE(instance, nullptr);
  ZnValueRef result = nullptr;
  // Called directly and not through the Call helper, because the test needs the whole error object
  // and not just its message.
  ASSERT_FALSE(ZnScriptInstanceCallHandler(instance, ZnNAME("Outer"), nullptr, 0, &result));
  ZnErrorRef error = nullptr;
  ASSERT_TRUE(ZnErrorCatch(&error));
  EXPECT_EQ(Utf8Text(ZnErrorGetMessage(error)), "failed here");
  // Outer, Middle and Inner give one level each; the foreign handler Fail adds none.
  ASSERT_EQ(ZnErrorGetDepth(error), 3u);
  // Innermost first; a waiting caller is at the instruction after its call.
  EXPECT_EQ(ZnErrorGetRowAtLevel(error, 0), 30u);
  // Middle made its call on row 20, but its next instruction follows "at 21", so row 21 is
  // reported. Outer gives 11 instead of 10 for the same reason.
  EXPECT_EQ(ZnErrorGetRowAtLevel(error, 1), 21u);
  EXPECT_EQ(ZnErrorGetRowAtLevel(error, 2), 11u);
  EXPECT_EQ(Utf8Text(ZnNameGetString(ZnErrorGetTargetAtLevel(error, 0))), "deep.source");
  // Catching the error passed it to the test, which has to release it.
  ZnValueRelease(error);
}

// Reverse returns right minus left. For 1 and 3 that is 2, a positive result, so the sort puts 3
// before 1.
TEST_F(Interpreter, HandlerValuesCallBackIntoTheirInstance) {
  // A sort compare handler reverses numbers; the foreign sort calls it
  // through its handler value.
  ZnScriptInstanceRef instance = Instance(TestModule(
      "test.values",
      "use com.kestrova.sort\nuse com.kestrova.arithmetic\n"
      "import handler ZnSortExecSortListUsingHandler from com.kestrova.sort\n"
      "import handler ZnArithmeticEvalNumberMinusNumber from com.kestrova.arithmetic\n"
      "handler Reverse(in pLeft as any, in pRight as any) returns Number\n"
      "  invoke ZnArithmeticEvalNumberMinusNumber %0 pRight pLeft %1\n  return %1\nend handler\n"
      "handler Sort(inout xList as List) returns nothing\n  fetch %0 Reverse\n"
      "  invoke ZnSortExecSortListUsingHandler %1 xList %0\n  return\nend handler\n"
      "handler Indirect(in pValue as Number) returns Number\n  fetch %0 Reverse\n  assign_constant %1 10\n"
      "  invoke_indirect %0 %2 pValue %1\n  return %2\nend handler\n"));
  ASSERT_NE(instance, nullptr);
  ZnValueRef elements[3] = {Number(1), Number(3), Number(2)};
  ZnValueRef list = nullptr;
  ASSERT_TRUE(ZnProperListCreate(elements, 3, &list));
  // The list keeps its elements alive by itself, so the references made by Number can go.
  for (ZnValueRef element : elements) ZnValueRelease(element);
  // The list is passed as inout, so the slot may hold another list after the call. From here on
  // arguments[0] is the reference to read and release, not the variable list.
  ZnValueRef arguments[1] = {list};
  Held result;
  ASSERT_TRUE(ZnScriptInstanceCallHandler(instance, ZnNAME("Sort"), arguments, 1, result.out())) << TakeErrorMessage();
  ASSERT_EQ(ZnProperListGetLength(arguments[0]), 3u);
  // The first and last elements are enough: with 3 in front and 1 at the end, 2 must be in the
  // middle.
  EXPECT_EQ(ZnNumberFetchAsReal(ZnProperListFetchElementAtIndex(arguments[0], 0)), 3);
  EXPECT_EQ(ZnNumberFetchAsReal(ZnProperListFetchElementAtIndex(arguments[0], 2)), 1);
  ZnValueRelease(arguments[0]);
  Held four(Number(4));
  Held difference(Call(instance, "Indirect", {four.get()}));
  // The handler value is called with 4 on the left and the constant 10 on the right, and 10 - 4 is
  // 6.
  EXPECT_EQ(ZnNumberFetchAsReal(difference.get()), 6);
}
