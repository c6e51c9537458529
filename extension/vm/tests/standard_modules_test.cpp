// The natives of the standard modules, called as the machine calls them.
#include <gtest/gtest.h>

#include <cmath>

#include "vm_test_support.h"

extern "C" {
// These are declared by hand with C linkage, so the linker matches them by name alone and would
// not notice a wrong parameter type; they must be kept in step with the definitions. Results
// mostly go through the last pointer, and a failure is left as a pending error, which the tests
// take by its message.
void ZnMathFoundationEvalRoundedNumberToNearest(ZnValueRef, ZnValueRef*);
void ZnMathEvalBase10LogReal(double, double*);
void ZnMathEvalAsinReal(double, double*);
void ZnMathEvalConvertBase(ZnValueRef, uint32_t, uint32_t, ZnValueRef*);
void ZnMathEvalConvertToBase10(ZnValueRef, uint32_t, int32_t*);
void ZnMathEvalConvertFromBase10(int32_t, uint32_t, ZnValueRef*);
void ZnBitwiseEvalBitwiseShiftLeft(int32_t, uint32_t, int32_t*);
void ZnBitwiseEvalBitwiseShiftRight(int32_t, uint32_t, int32_t*);
void ZnArithmeticEvalNumberPlusNumber(ZnValueRef, ZnValueRef, ZnValueRef*);
void ZnArithmeticEvalNumberFormattedAsString(ZnValueRef, ZnValueRef*);
void ZnArithmeticEvalIntegerPlusInteger(int32_t, int32_t, int32_t*);
void ZnArithmeticEvalIntegerOverInteger(int32_t, int32_t, int32_t*);
void ZnArithmeticEvalIntegerModInteger(int32_t, int32_t, int32_t*);
void ZnArithmeticEvalIntegerWrapInteger(int32_t, int32_t, int32_t*);
void ZnArithmeticEvalRealWrapReal(double, double, double*);
void ZnCodeunitEvalOffsetOfCodeunits(bool, ZnValueRef, ZnValueRef, uint32_t*);
void ZnCodeunitEvalOffsetOfCodeunitsAfter(bool, ZnValueRef, int32_t, ZnValueRef, uint32_t*);
void ZnCodeunitEvalOffsetOfCodeunitsBefore(bool, ZnValueRef, int32_t, ZnValueRef, uint32_t*);
void ZnCharEvalNumberOfCharsIn(ZnValueRef, int32_t*);
void ZnCharFetchCharOf(int32_t, ZnValueRef, ZnValueRef*);
void ZnCodeunitFetchCodeunitOf(int32_t, ZnValueRef, ZnValueRef*);
void ZnCharExecDeleteCharRangeOf(int32_t, int32_t, ZnValueRef*);
void ZnStringEvalCodeOfChar(ZnValueRef, uint32_t*);
void ZnStringEvalCharWithCode(uint32_t, ZnValueRef*);
void ZnStringExecPutStringBefore(ZnValueRef, ZnValueRef*);
void ZnByteEvalOffsetOfBytesAfter(bool, ZnValueRef, int32_t, ZnValueRef, uint32_t*);
void ZnByteEvalByteWithCode(uint32_t, ZnValueRef*);
void ZnByteExecDeleteLastByteOf(ZnValueRef*);
void ZnByteExecDeleteByteOf(int32_t, ZnValueRef*);
void ZnListStoreElementRangeOf(ZnValueRef, int32_t, int32_t, ZnValueRef*);
void ZnListExecPushSingleElementOnto(ZnValueRef, bool, ZnValueRef*);
ZnValueRef ZnListExecPopElement(bool, ZnValueRef*);
void ZnListEvalIndexOfElementAfter(bool, ZnValueRef, int32_t, ZnValueRef, uint32_t*);
void ZnListEvalIndexOfElementBefore(bool, ZnValueRef, int32_t, ZnValueRef, uint32_t*);
void ZnSortExecSortListAscending(ZnValueRef*);
void ZnSortExecSortListAscendingText(ZnValueRef*);
void ZnTypeEvalIsEmpty(ZnValueRef, bool*);
ZnValueRef ZnLogicExecParseStringAsBool(ZnValueRef);
ZnValueRef ZnTypeConvertExecCombineListWithDelimiter(ZnValueRef, ZnValueRef);
void ZnDateExecGetLocalDate(ZnValueRef*);
}

namespace {

std::string Text(ZnValueRef value) { return Utf8Text(value); }

// Returns a new reference that the caller must own: the tests either wrap it in Held or release it
// after a native has changed it in place.
ZnValueRef ListOf(std::initializer_list<ZnValueRef> values) {
  std::vector<ZnValueRef> elements(values);
  ZnProperListRef list = nullptr;
  EXPECT_TRUE(ZnProperListCreate(elements.data(), static_cast<uint32_t>(elements.size()), &list));
  return list;
}

}  // namespace

using StandardModules = VmFixture;

TEST_F(StandardModules, NumbersRoundConvertAndShift) {
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Rounding to even would give 2
  // and -2.
  for (double value : {2.5, -2.5}) {
    Held number(Number(value)), rounded;
    ZnMathFoundationEvalRoundedNumberToNearest(number.get(), rounded.out());
    EXPECT_EQ(ZnNumberFetchAsReal(rounded.get()), value > 0 ? 3 : -3);
  }
  double result = 0;
  ZnMathEvalBase10LogReal(-1, &result);
  EXPECT_EQ(TakeErrorMessage(), "mathematical function domain error");
  // Zero is not a domain error like -1: the logarithm is minus infinity, and no error may be
  // pending.
  ZnMathEvalBase10LogReal(0, &result);
  EXPECT_FALSE(ZnErrorIsPending());
  EXPECT_TRUE(std::isinf(result) && result < 0);
  ZnMathEvalAsinReal(2, &result);
  EXPECT_EQ(TakeErrorMessage(), "mathematical function domain error");

  Held ff(MakeString("ff")), minus(MakeString("-10")), big(MakeString("2147483648")), twelve(MakeString("12"));
  Held converted;
  // Digits are read in lower case here, while the conversion of -255 further down writes them in
  // upper case, with the sign in front: -FF.
  ZnMathEvalConvertBase(ff.get(), 16, 10, converted.out());
  EXPECT_EQ(Text(converted.get()), "255");
  int32_t integer = 0;
  ZnMathEvalConvertToBase10(minus.get(), 2, &integer);
  EXPECT_EQ(integer, -2);
  // 2147483648 is one more than the largest 32-bit integer. The next call fails differently: the
  // digit 2 does not exist in base 2, and its message covers both causes.
  ZnMathEvalConvertToBase10(big.get(), 10, &integer);
  EXPECT_EQ(TakeErrorMessage(), "integer overflow");
  ZnMathEvalConvertToBase10(twelve.get(), 2, &integer);
  EXPECT_EQ(TakeErrorMessage(), "integer overflow, or invalid character in source");
  ZnMathEvalConvertBase(ff.get(), 1, 10, converted.out());
  EXPECT_EQ(TakeErrorMessage(), "source base must be between 2 and 32");
  Held back;
  ZnMathEvalConvertFromBase10(-255, 16, back.out());
  EXPECT_EQ(Text(back.get()), "-FF");

  // 1 shifted by 31 is 2147483648, which does not fit, while -1 shifted by 31 is exactly the
  // lowest integer and is accepted.
  ZnBitwiseEvalBitwiseShiftLeft(1, 31, &integer);
  EXPECT_EQ(TakeErrorMessage(), "overflow in bitwise operation");
  ZnBitwiseEvalBitwiseShiftLeft(-1, 31, &integer);
  EXPECT_EQ(integer, INT32_MIN);
  // C++ leaves a shift by 32 or more undefined, so the native has to settle the count of 40
  // itself. A negative number fills with its sign and ends at -1.
  ZnBitwiseEvalBitwiseShiftRight(-8, 40, &integer);
  EXPECT_EQ(integer, -1);
}

TEST_F(StandardModules, ArithmeticAndItsFailures) {
  Held two(Number(2)), three(Number(3)), sum, text;
  // The sum of the two numbers is a real, yet it is formatted as "5" without a decimal point.
  ZnArithmeticEvalNumberPlusNumber(two.get(), three.get(), sum.out());
  EXPECT_TRUE(ZnNumberIsReal(sum.get()));
  ZnArithmeticEvalNumberFormattedAsString(sum.get(), text.out());
  EXPECT_EQ(Text(text.get()), "5");
  // Six significant digits are kept: 0.1 stays short, and 1234567 is rounded and changes to
  // exponent form.
  for (auto [value, expected] : {std::pair<double, const char*>{0.1, "0.1"}, {1234567.0, "1.23457e+06"}}) {
    Held real, formatted;
    ASSERT_TRUE(ZnNumberCreateWithReal(value, real.out()));
    ZnArithmeticEvalNumberFormattedAsString(real.get(), formatted.out());
    EXPECT_EQ(Text(formatted.get()), expected);
  }
  int32_t result = 7;
  ZnArithmeticEvalIntegerPlusInteger(INT32_MAX, 1, &result);
  EXPECT_EQ(TakeErrorMessage(), "integer overflow");
  ZnArithmeticEvalIntegerOverInteger(1, 0, &result);
  EXPECT_EQ(TakeErrorMessage(), "division by zero");
  ZnArithmeticEvalIntegerModInteger(1, 0, &result);
  EXPECT_EQ(TakeErrorMessage(), "division by zero");
  ZnArithmeticEvalIntegerWrapInteger(5, 3, &result);
  EXPECT_EQ(result, 2);
  double wrapped = 0;
  // A value equal to the divisor wraps to the divisor and not to 0, as a remainder would. A
  // negative value keeps its sign.
  ZnArithmeticEvalRealWrapReal(3, 3, &wrapped);
  EXPECT_EQ(wrapped, 3);
  ZnArithmeticEvalRealWrapReal(-1, 3, &wrapped);
  EXPECT_EQ(wrapped, -1);
}

TEST_F(StandardModules, TextOffsetsCharsAndCodes) {
  Held abcabc(MakeString("abcabc")), bc(MakeString("bc"));
  uint32_t offset = 0;
  // Offsets count from 1, and the flag chooses the last match instead of the first: "bc" stands at
  // 2 and at 5.
  ZnCodeunitEvalOffsetOfCodeunits(false, bc.get(), abcabc.get(), &offset);
  EXPECT_EQ(offset, 2u);
  ZnCodeunitEvalOffsetOfCodeunits(true, bc.get(), abcabc.get(), &offset);
  EXPECT_EQ(offset, 5u);
  // The result counts from the point after which the search starts: the match at 5, searched after
  // 2, gives 3. Searching before 5 looks at the first four units and counts from the start of the
  // string.
  ZnCodeunitEvalOffsetOfCodeunitsAfter(false, bc.get(), 2, abcabc.get(), &offset);
  EXPECT_EQ(offset, 3u);
  ZnCodeunitEvalOffsetOfCodeunitsBefore(false, bc.get(), 5, abcabc.get(), &offset);
  EXPECT_EQ(offset, 2u);

  // An e with a combining accent is one char made of two code units, so fetching char 1 gives both
  // units and fetching code unit 1 gives the bare e.
  Held accented(MakeUnicodeString(u"e\u0301"));
  int32_t chars = 0;
  ZnCharEvalNumberOfCharsIn(accented.get(), &chars);
  EXPECT_EQ(chars, 1);
  Held first_char, first_unit;
  ZnCharFetchCharOf(1, accented.get(), first_char.out());
  EXPECT_EQ(ZnStringGetLength(first_char.get()), 2u);
  ZnCodeunitFetchCodeunitOf(1, accented.get(), first_unit.out());
  EXPECT_EQ(Text(first_unit.get()), "e");

  Held grin(MakeUnicodeString(u"\U0001F600"));
  uint32_t code = 0;
  ZnStringEvalCodeOfChar(grin.get(), &code);
  EXPECT_EQ(code, 128512u);
  Held made;
  // 128512 is U+1F600, above the 16-bit range, and becomes a surrogate pair. Less 0x10000 it is
  // 0xF600; the upper ten bits, 0x3D, give 0xD83D and the lower ten, 0x200, give 0xDE00.
  ZnStringEvalCharWithCode(128512, made.out());
  ASSERT_EQ(ZnStringGetLength(made.get()), 2u);
  EXPECT_EQ(ZnStringGetCharAtIndex(made.get(), 0), 0xD83D);
  EXPECT_EQ(ZnStringGetCharAtIndex(made.get(), 1), 0xDE00);
  Held refused;
  // 0x110000 is one past the last code point, and 0xD800 is half of a surrogate pair and no
  // character by itself. Both are refused with the same message.
  ZnStringEvalCharWithCode(0x110000, refused.out());
  EXPECT_EQ(TakeErrorMessage(), "code out of range");
  ZnStringEvalCharWithCode(0xD800, refused.out());
  EXPECT_EQ(TakeErrorMessage(), "code out of range");

  // The native may replace what the pointer refers to, so it gets a reference of its own, and
  // abcabc keeps the first one. What target holds at the end is released.
  ZnValueRef target = ZnValueRetain(abcabc.get());
  ZnCharExecDeleteCharRangeOf(3, 1, &target);
  EXPECT_EQ(Text(target), "abcabc");
  ZnCharExecDeleteCharRangeOf(2, 1, &target);
  EXPECT_EQ(TakeErrorMessage(), "chunk index out of range");
  ZnValueRelease(target);
  // A null target counts as empty text here, so putting a string before it leaves just that
  // string.
  ZnValueRef nothing = ZnValueRetain(kZnNull);
  ZnStringExecPutStringBefore(bc.get(), &nothing);
  EXPECT_EQ(Text(nothing), "bc");
  ZnValueRelease(nothing);
}

TEST_F(StandardModules, BytesAndLists) {
  const uint8_t bytes[] = {1, 2, 1, 2};
  Held data, needle;
  ASSERT_TRUE(ZnDataCreateWithBytes(bytes, 4, data.out()));
  ASSERT_TRUE(ZnDataCreateWithBytes(bytes, 2, needle.out()));
  uint32_t offset = 0;
  // The match after byte 1 begins at byte 3, and the result is 3: byte offsets count from the
  // start of the data, unlike the code unit offset after a position above, which counts from that
  // position.
  ZnByteEvalOffsetOfBytesAfter(false, needle.get(), 1, data.get(), &offset);
  EXPECT_EQ(offset, 3u);
  Held byte;
  ZnByteEvalByteWithCode(255, byte.out());
  EXPECT_EQ(ZnDataGetByteAtIndex(byte.get(), 0), 255);
  ZnByteEvalByteWithCode(256, byte.out());
  EXPECT_EQ(TakeErrorMessage(), "overflow in byte operation");
  // Uses the one-byte value made from 255, so the refused 256 must have left it in place. Deleting
  // its byte leaves empty data, in which even index 1 is out of range.
  ZnValueRef single = ZnValueRetain(byte.get());
  ZnByteExecDeleteLastByteOf(&single);
  EXPECT_EQ(ZnDataGetLength(single), 0u);
  ZnByteExecDeleteByteOf(1, &single);
  EXPECT_EQ(TakeErrorMessage(), "chunk index out of range");
  ZnValueRelease(single);

  Held a(MakeString("a")), b(MakeString("b"));
  ZnValueRef four = ListOf({a.get(), b.get(), a.get(), b.get()});
  // Replaces elements 2 and 3 by one value: a, b, a, b becomes a, true, b, hence the length 3.
  ZnListStoreElementRangeOf(kZnTrue, 2, 3, &four);
  EXPECT_EQ(ZnProperListGetLength(four), 3u);
  ZnValueRelease(four);
  ZnValueRef empty = ZnValueRetain(kZnEmptyProperList);
  ZnListExecPushSingleElementOnto(a.get(), true, &empty);
  Held popped(ZnListExecPopElement(false, &empty));
  // The popped element is the same object that was pushed, not an equal copy. On the emptied list
  // a pop returns null and leaves an error.
  EXPECT_EQ(popped.get(), a.get());
  EXPECT_EQ(ZnProperListGetLength(empty), 0u);
  EXPECT_EQ(ZnListExecPopElement(false, &empty), nullptr);
  EXPECT_EQ(TakeErrorMessage(), "pop from empty list");
  ZnValueRelease(empty);
  Held aba(ListOf({a.get(), b.get(), a.get()}));
  // Element positions, like byte offsets, count from the start of the list: searching after 1
  // finds the a at 3, and searching before 3 finds the one at 1.
  ZnListEvalIndexOfElementAfter(false, a.get(), 1, aba.get(), &offset);
  EXPECT_EQ(offset, 3u);
  ZnListEvalIndexOfElementBefore(false, a.get(), 3, aba.get(), &offset);
  EXPECT_EQ(offset, 1u);
}

TEST_F(StandardModules, SortingRefusesWhatItCannotCompare) {
  ZnValueRef empty = ZnValueRetain(kZnEmptyProperList);
  // The default order is chosen by the type of the elements, and an empty list has none to go by,
  // so even sorting nothing is refused. The text sort fixes its comparison beforehand and accepts
  // the empty list.
  ZnSortExecSortListAscending(&empty);
  EXPECT_EQ(TakeErrorMessage(), "list type does not have default comparison operator");
  ZnSortExecSortListAscendingText(&empty);
  EXPECT_FALSE(ZnErrorIsPending());
  ZnValueRelease(empty);
  Held one(Number(1)), two(Number(2)), three(Number(3)), text(MakeString("x"));
  ZnValueRef numbers = ListOf({three.get(), one.get(), two.get()});
  ZnSortExecSortListAscending(&numbers);
  EXPECT_EQ(ZnNumberFetchAsReal(ZnProperListFetchElementAtIndex(numbers, 0)), 1);
  EXPECT_EQ(ZnNumberFetchAsReal(ZnProperListFetchElementAtIndex(numbers, 2)), 3);
  ZnValueRelease(numbers);
  ZnValueRef mixed = ListOf({one.get(), text.get()});
  ZnSortExecSortListAscending(&mixed);
  EXPECT_EQ(TakeErrorMessage(), "list elements are not all of the same type");
  ZnValueRelease(mixed);
}

TEST_F(StandardModules, TypesLogicAndConversion) {
  bool empty = false;
  // Emptiness belongs to values that can hold something: an empty array is empty, while zero and
  // null are not.
  ZnTypeEvalIsEmpty(kZnEmptyArray, &empty);
  EXPECT_TRUE(empty);
  ZnTypeEvalIsEmpty(kZnZero, &empty);
  EXPECT_FALSE(empty);
  ZnTypeEvalIsEmpty(kZnNull, &empty);
  EXPECT_FALSE(empty);
  // The word is read without regard to case. Text that is not a truth value gives null, not false,
  // so a caller can tell the two apart.
  Held upper(MakeString("TRUE")), yes(MakeString("yes"));
  Held parsed(ZnLogicExecParseStringAsBool(upper.get()));
  EXPECT_EQ(parsed.get(), kZnTrue);
  Held none(ZnLogicExecParseStringAsBool(yes.get()));
  EXPECT_EQ(none.get(), kZnNull);
  Held a(MakeString("a")), b(MakeString("b")), comma(MakeString(","));
  Held list(ListOf({a.get(), b.get()}));
  Held joined(ZnTypeConvertExecCombineListWithDelimiter(list.get(), comma.get()));
  EXPECT_EQ(Text(joined.get()), "a,b");
  // The number is not turned into text: the call returns null, and there is no partial result to
  // release.
  Held with_number(ListOf({a.get(), kZnOne}));
  EXPECT_EQ(ZnTypeConvertExecCombineListWithDelimiter(with_number.get(), comma.get()), nullptr);
  EXPECT_EQ(TakeErrorMessage(), "cannot combine list with non-string elements");
  Held date;
  ZnDateExecGetLocalDate(date.out());
  // The values depend on the clock, so just the number of parts is checked.
  EXPECT_EQ(ZnProperListGetLength(date.get()), 7u);
}

TEST_F(StandardModules, NulTerminatedStringsRefuseNul) {
  const ZnForeignTypeDescriptor* descriptor = ZnForeignTypeInfoGetDescriptor(ZnUTF8StringTypeInfo());
  // The explicit length 3 is needed, because a string built from the literal alone would stop at
  // the NUL and contain only "a".
  Held with_nul(MakeUnicodeString(std::u16string(u"a\0b", 3)));
  void* buffer = nullptr;
  EXPECT_FALSE(descriptor->export_value(with_nul.get(), false, &buffer));
  EXPECT_EQ(TakeErrorMessage(), "cannot export char U+0000 in nul-terminated string buffer");
  // The empty string exports as a real buffer holding just the terminator, not as a null pointer,
  // which stands for an undefined value.
  ASSERT_TRUE(descriptor->export_value(kZnEmptyString, false, &buffer));
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(static_cast<char*>(buffer)[0], '\0');
  descriptor->finalize(&buffer);
  // Starts as true so that false can come only from the call: after finalize the slot must count
  // as undefined.
  bool defined = true;
  ASSERT_TRUE(descriptor->defined(&buffer, &defined));
  EXPECT_FALSE(defined);
}

using UnitTestModule = VmModules;

TEST_F(UnitTestModule, TestsPrintTheirLinesInTheTestAnythingProtocol) {
  ZnScriptModuleRef module = nullptr;
  ASSERT_TRUE(ZnScriptModuleFind(ZnNAME("com.kestrova.unittest"), &module));
  ASSERT_TRUE(ZnScriptModuleMakeUsable(module)) << TakeErrorMessage();
  ZnScriptInstanceRef instance = nullptr;
  ASSERT_TRUE(ZnScriptInstanceCreate(module, &instance));
  // The plan and the diagnostic are the implementation's (re-exported).
  ZnScriptModuleRef implementation = nullptr;
  ASSERT_TRUE(ZnScriptModuleFind(ZnNAME("com.kestrova.unittest.__IMPL"), &implementation));
  ZnScriptInstanceRef inner = nullptr;
  // The implementation module is not made usable here; it has become so as a dependency of the
  // unit test module made usable above. That step must therefore come first.
  ASSERT_TRUE(ZnScriptInstanceCreate(implementation, &inner));
  Held three_and_a_half(Number(3.5)), x(MakeString("x")), reason(MakeString("r"));
  Held two_lines(MakeString("first\nsecond")), ends(MakeString("done\n"));
  // Capturing starts just before the calls and ends before the comparison, so that the lines of
  // the natives are caught and gtest's own output is not swallowed.
  testing::internal::CaptureStdout();
  Held plan(Call(inner, "ZnUnitPlan", {three_and_a_half.get()}));
  Held failing(Call(instance, "ZnUnitTestDescription", {x.get(), kZnFalse}));
  Held skipped(Call(instance, "ZnUnitTestSkip", {}));
  Held todo(Call(instance, "ZnUnitTestFailsReason", {kZnTrue, reason.get()}));
  Held diagnostic(Call(inner, "ZnUnitDiagnostic", {two_lines.get()}));
  Held already(Call(inner, "ZnUnitOutput", {ends.get()}));
  std::string output = testing::internal::GetCapturedStdout();
  // The plan of 3.5 is cut to 3 and not rounded. A diagnostic shows its text in quotes and puts
  // the mark before both lines. Output that already ends with a line break gets no second one, so
  // done is followed by a single break.
  EXPECT_EQ(output, "1..3\nnot ok - x\nok # SKIP\nok # TODO r\n# \"first\n# second\"\ndone\n");
  ZnScriptInstanceRelease(instance);
  ZnScriptInstanceRelease(inner);
}
