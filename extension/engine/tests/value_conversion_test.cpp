// Values crossing between scripts and extension modules.
#include <gtest/gtest.h>

#include "engine/exec_context.h"
#include "extension/value_conversion.h"
#include "test_values.h"

namespace {

// Converts a copy of the value to the type; the result (owned) or null
// when it does not convert (any pending error is taken).
ZnValueRef From(ZnTypeInfoRef type, ZnValueRef value) {
  // The conversion works in place on a slot, so the value is retained first and the caller's own
  // reference survives. There are two separate answers: a false return is an error and fails the
  // test, while converted being false only means that the value does not fit the type. In both
  // cases the slot is released here and null is returned.
  ZnExecContext context;
  ZnValueRef slot = ZnValueRetain(value);
  bool converted = false;
  bool ok = ZnExtensionTryConvertFromScriptValue(context, type, &slot, &converted);
  EXPECT_TRUE(ok);
  if (!ok || !converted) {
    ZnValueRelease(slot);
    return nullptr;
  }
  return slot;
}

// The caller owns the new type and has to release it.
ZnTypeInfoRef Optional(ZnTypeInfoRef base) {
  ZnTypeInfoRef optional = nullptr;
  EXPECT_TRUE(ZnOptionalTypeInfoCreate(base, &optional));
  return optional;
}

// Builds an array whose keys are names, even for digits such as "1". The caller owns the array and
// keeps its own references to the values.
ZnArrayRef ArrayOf(std::initializer_list<std::pair<const char*, ZnValueRef>> entries) {
  ZnArrayRef array = nullptr;
  EXPECT_TRUE(ZnArrayCreateMutable(&array));
  for (auto [key, value] : entries) {
    Held name(MakeName(key));
    EXPECT_TRUE(ZnArrayStoreValue(array, false, name.get(), value));
  }
  return array;
}

}  // namespace

TEST(ValueConversion, ListsAndRecordsReachScriptsAsArrays) {
  ZnExecContext context;
  Held a(MakeString("a")), b(MakeString("b"));
  ZnValueRef elements[2] = {a.get(), b.get()};
  ZnValueRef list = nullptr;
  ASSERT_TRUE(ZnProperListCreate(elements, 2, &list));
  // The slot is replaced by the converted value, so Held takes it over only after this call.
  ASSERT_TRUE(ZnExtensionConvertToScriptValue(context, &list));
  Held array(list);
  ASSERT_EQ(ZnValueGetTypeCode(array.get()), kZnValueTypeCodeArray);
  ZnValueRef second = nullptr;
  // Script arrays count from 1, so index 2 is the second element, "b".
  ASSERT_TRUE(ZnArrayFetchValueAtIndex(array.get(), 2, &second));
  EXPECT_EQ(Utf8Text(second), "b");

  ZnRecordTypeInfoField fields[2] = {{ZnNAME("x"), kZnNumberTypeInfo}, {ZnNAME("y"), kZnNumberTypeInfo}};
  Held record_type;
  ASSERT_TRUE(ZnRecordTypeInfoCreate(fields, 2, kZnNullTypeInfo, record_type.out()));
  ZnRecordRef record = nullptr;
  ASSERT_TRUE(ZnRecordCreateMutable(record_type.get(), &record));
  ASSERT_TRUE(ZnRecordStoreValue(record, ZnNAME("x"), kZnOne));
  ASSERT_TRUE(ZnExtensionConvertToScriptValue(context, &record));
  Held converted(record);
  ZnValueRef x = nullptr;
  // The field was declared as "x" but is fetched as "X": with false as the second argument, the
  // lookup ignores case.
  ASSERT_TRUE(ZnArrayFetchValue(converted.get(), false, ZnNAME("X"), &x));
  EXPECT_EQ(x, kZnOne);
  // No value was stored in y, yet its key must still be in the array. Only its presence is
  // checked.
  EXPECT_TRUE(ZnArrayFetchValue(converted.get(), false, ZnNAME("y"), &x));

  // Sets and handler values cannot reach scripts.
  ZnValueRef set = nullptr;
  ASSERT_TRUE(ZnSetCreateSingleton(1, &set));
  // After the refusal the slot still holds the set, which is why it is released at the end.
  EXPECT_FALSE(ZnExtensionConvertToScriptValue(context, &set));
  ZnErrorRef error = nullptr;
  ASSERT_TRUE(ZnErrorCatch(&error));
  EXPECT_EQ(Utf8Text(ZnErrorGetMessage(error)), "unrepresentable value");
  ZnValueRelease(error);
  ZnValueRelease(set);
}

TEST(ValueConversion, TextBecomesBooleansAndNumbers) {
  Held upper(MakeString("TRUE")), yes(MakeString("yes")), empty(MakeString("")), twelve(MakeString("12.5"));
  // Case does not matter: "TRUE" gives the shared true value, so comparing pointers is enough.
  Held truth(From(kZnBooleanTypeInfo, upper.get()));
  EXPECT_EQ(truth.get(), kZnTrue);
  EXPECT_EQ(From(kZnBooleanTypeInfo, yes.get()), nullptr);
  EXPECT_EQ(From(kZnBooleanTypeInfo, empty.get()), nullptr);
  Held optional_boolean(Optional(kZnBooleanTypeInfo)), optional_number(Optional(kZnNumberTypeInfo));
  // Empty text does not convert to a plain boolean, but for an optional type it becomes null. From
  // returns nullptr for a failure and kZnNull for this successful null, so the two must not be
  // confused.
  Held nothing(From(optional_boolean.get(), empty.get()));
  EXPECT_EQ(nothing.get(), kZnNull);
  Held none(From(optional_number.get(), empty.get()));
  EXPECT_EQ(none.get(), kZnNull);
  Held number(From(kZnNumberTypeInfo, twelve.get()));
  ASSERT_NE(number.get(), nullptr);
  // 12.5 has an exact binary form, so comparing with == is sound.
  EXPECT_EQ(ZnNumberFetchAsReal(number.get()), 12.5);
  // The throwing form names the failure.
  ZnExecContext context;
  ZnValueRef slot = ZnValueRetain(yes.get());
  EXPECT_FALSE(ZnExtensionConvertFromScriptValue(context, kZnBooleanTypeInfo, &slot));
  ZnValueRelease(slot);
  ZnErrorRef error = nullptr;
  ASSERT_TRUE(ZnErrorCatch(&error));
  EXPECT_EQ(Utf8Text(ZnErrorGetMessage(error)), "cannot convert value");
  ZnValueRelease(error);
}

// A whole number is written without a decimal point (7 gives "7"), and 2.5 keeps just the digits
// it needs.
TEST(ValueConversion, NumbersBecomeTextByTheNumberFormat) {
  Held seven, half;
  ASSERT_TRUE(ZnNumberCreateWithInteger(7, seven.out()));
  ASSERT_TRUE(ZnNumberCreateWithReal(2.5, half.out()));
  Held seven_text(From(kZnStringTypeInfo, seven.get()));
  EXPECT_EQ(Utf8Text(seven_text.get()), "7");
  Held half_text(From(kZnStringTypeInfo, half.get()));
  EXPECT_EQ(Utf8Text(half_text.get()), "2.5");
}

TEST(ValueConversion, ArraysAndLists) {
  Held abc(MakeString("abc"));
  Held array(From(kZnArrayTypeInfo, abc.get()));
  // Text is not refused as an array: it becomes the shared empty array, and its content is
  // dropped.
  EXPECT_EQ(array.get(), kZnEmptyArray);
  Held one(MakeString("1")), two(MakeString("2")), four(MakeString("4"));
  Held sequence(ArrayOf({{"1", one.get()}, {"2", two.get()}, {"3", four.get()}}));
  // Keys 1, 2, 4 have the same count as 1, 2, 3 but leave out 3, so this array is no list. The
  // values play no part: the sequence above holds "4" under key 3 and converts.
  Held gapped(ArrayOf({{"1", one.get()}, {"2", two.get()}, {"4", four.get()}}));
  Held list(From(kZnProperListTypeInfo, sequence.get()));
  ASSERT_NE(list.get(), nullptr);
  EXPECT_EQ(ZnProperListGetLength(list.get()), 3u);
  EXPECT_EQ(From(kZnProperListTypeInfo, gapped.get()), nullptr);
  // Names inside arrays become strings for the type any.
  Held named(ArrayOf({{"k", ZnNAME("v")}}));
  Held any(From(kZnAnyTypeInfo, named.get()));
  ZnValueRef value = nullptr;
  ASSERT_TRUE(ZnArrayFetchValue(any.get(), false, ZnNAME("k"), &value));
  EXPECT_EQ(ZnValueGetTypeCode(value), kZnValueTypeCodeString);
}
