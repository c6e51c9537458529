// Typed evaluation: expressions read as the form a statement needs, one
// error number per operand.
#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "test_values.h"

namespace {

// An expression that yields a copy of a given record with a given status,
// optionally adding an error of its own first.
class FixedExpression : public ZnExpression {
 public:
  // The expression takes over the reference held in the record and releases it in its destructor.
  // A caller must not release that record afterwards or give it to a second expression; a second
  // one needs its own copy made with ZnExecValueCopy.
  explicit FixedExpression(ZnExecValue value, int32_t status = kZnExecStatusNormal, uint16_t own_error = 0)
      : value_(value), status_(status), own_error_(own_error) {}
  ~FixedExpression() override { ZnExecValueRelease(value_); }
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override {
    // The error is added before the status is written, so the caller sees status_ whatever the
    // throw did to the context. That lets a test combine an error entry with a status of its
    // choice.
    if (own_error_ != 0) ZnExecContextThrow(context, own_error_, nullptr);
    // The caller gets a copy because value_ must stay valid for the destructor.
    EXPECT_TRUE(ZnExecValueCopy(value_, r_value));
    context.status = status_;
  }

 private:
  ZnExecValue value_;
  int32_t status_;
  uint16_t own_error_;
};

// Callers hand over one reference: either a newly made string or a shared value retained for the
// purpose. The record then passes it on to a FixedExpression or to an explicit release.
ZnExecValue Ref(ZnValueRef value) {
  ZnExecValue record = ZnExecValueMakeNone();
  ZnExecValueSetValue(record, value);
  return record;
}

ZnExecValue Text(const char* text) { return Ref(MakeString(text)); }

// The payload member and the type tag are set separately and have to match, since readers pick the
// member by the tag.
ZnExecValue Double(double value) {
  ZnExecValue record = ZnExecValueMakeNone();
  record.double_value = value;
  record.type = kZnExecTypeDouble;
  return record;
}

ZnExecValue UInt(uint32_t value) {
  ZnExecValue record = ZnExecValueMakeNone();
  record.uint_value = value;
  record.type = kZnExecTypeUInt;
  return record;
}

// The cast checks nothing, so the value must already be a string.
std::string Ascii(ZnValueRef value) { return AsciiText(static_cast<ZnStringRef>(value)); }

class ExecEvalTest : public testing::Test {
 protected:
  void SetUp() override {
    // The lists have to exist before an evaluation can add to them and before ExecErrors reads
    // Znexecerrors. The assertion ends the setup at once if they could not be created.
    ASSERT_TRUE(ZnErrorListsInitialize());
    context_.line = 7;
    context_.column = 3;
  }
  void TearDown() override {
    // This global outlives the fixture, so it is put back to zero to keep one test from affecting
    // the next.
    Znerrorsuppression = 0;
    ZnErrorListsFinalize();
  }
  // Gives the error list as text, with an entry written as code, line and column. An empty string
  // means that nothing was added, which is how the tests check for silent success.
  static std::string ExecErrors() {
    Held text;
    EXPECT_TRUE(Znexecerrors->CopyText(text.out()));
    return AsciiText(static_cast<ZnStringRef>(text.get()));
  }
  // One context serves a whole test, so a status left by one call is still there for the next.
  // Tests that go on after a failure set it back to normal themselves.
  ZnExecContext context_;
};

TEST_F(ExecEvalTest, StringOfEachExecType) {
  ZnExecValue rectangle = ZnExecValueMakeNone();
  rectangle.type = kZnExecTypeRectangle;
  // The record holds position and size, while the text gives the corners: 10 + 30 = 40 and 20 + 40
  // = 60, hence "10,20,40,60".
  rectangle.rectangle = {10, 20, 30, 40};
  ZnExecValue color = ZnExecValueMakeNone();
  color.type = kZnExecTypeColor;
  // Components are 16 bits wide and the text shows the high byte: 0xFF00 becomes 255 and 0x8000
  // becomes 128.
  color.color = {0xFF00, 0x8000, 0x0000, 0};
  ZnExecValue point = ZnExecValueMakeNone();
  point.type = kZnExecTypePoint;
  point.point = {-5, 6};
  ZnExecValue flag = ZnExecValueMakeNone();
  flag.type = kZnExecTypeBool;
  flag.bool_value = 1;
  struct Case {
    ZnExecValue value;
    const char* text;
  };
  const Case cases[] = {{rectangle, "10,20,40,60"}, {color, "255,128,0"}, {point, "-5,6"},
                        {flag, "true"},             {Double(0.5), "0.5"}, {UInt(4294967295u), "4294967295"},
                        {ZnExecValueMakeNone(), ""}};
  for (const Case& c : cases) {
    FixedExpression expression(c.value);
    Held text;
    ASSERT_TRUE(ZnExecContextEvalExprAsString(context_, &expression, 500, reinterpret_cast<ZnStringRef*>(text.out())));
    EXPECT_EQ(Ascii(text.get()), c.text);
  }
  // The conversions above passed code 500, but a caller's code is added only on failure, so the
  // list is still empty.
  EXPECT_EQ(ExecErrors(), "");
}

TEST_F(ExecEvalTest, NumericConversions) {
  struct Case {
    ZnExecValue value;
    int32_t integer;
    uint32_t unsigned_integer;
  };
  // Halves round away from zero, so -3.5 gives -4 and "12.5" gives 13. A negative double becomes 0
  // in the unsigned form, while an unsigned 4294967295 read as signed keeps its bits and gives -1.
  // Text may also be hexadecimal: "0x1F" is 31.
  const Case cases[] = {{Double(3.7), 4, 4},
                        {Double(-3.5), -4, 0},
                        {UInt(4294967295u), -1, 4294967295u},
                        {Text("12.5"), 13, 13},
                        {Text("0x1F"), 31, 31}};
  for (const Case& c : cases) {
    // Both expressions release their record when the round ends, so the text cases need a second
    // reference. Sharing c.value would release the same string twice.
    ZnExecValue copy;
    ASSERT_TRUE(ZnExecValueCopy(c.value, copy));
    FixedExpression signed_expression(c.value);
    FixedExpression unsigned_expression(copy);
    int32_t integer = 0;
    uint32_t unsigned_integer = 0;
    ASSERT_TRUE(ZnExecContextEvalExprAsInteger(context_, &signed_expression, 501, &integer));
    ASSERT_TRUE(ZnExecContextEvalExprAsUnsignedInteger(context_, &unsigned_expression, 502, &unsigned_integer));
    EXPECT_EQ(integer, c.integer);
    EXPECT_EQ(unsigned_integer, c.unsigned_integer);
  }
  double real = 0;
  FixedExpression text(Text("2.25"));
  ASSERT_TRUE(ZnExecContextEvalExprAsReal(context_, &text, 503, &real));
  // 2.25 has an exact binary form, so comparing for equality is sound here.
  EXPECT_EQ(real, 2.25);
  EXPECT_EQ(ExecErrors(), "");
}

TEST_F(ExecEvalTest, FailureAddsTheCallersCodeOnce) {
  // Evaluation itself succeeds with a normal status; it is the conversion of "abc" to an integer
  // that fails.
  FixedExpression bad(Text("abc"));
  int32_t integer = 0;
  EXPECT_FALSE(ZnExecContextEvalExprAsInteger(context_, &bad, 510, &integer));
  EXPECT_EQ(context_.status, kZnExecStatusError);
  EXPECT_EQ(ExecErrors(), "510,7,3");

  // A not-handled status ends as an error too.
  for (int32_t status : {kZnExecStatusNotHandled, kZnExecStatusNotHandledOther, kZnExecStatusError}) {
    // The list and the status both carry over from the round before. Without clearing the list,
    // the second round would find two entries instead of one.
    Znexecerrors->Clear();
    context_.status = kZnExecStatusNormal;
    FixedExpression unhandled(Text("1"), status);
    Held value;
    // The text would convert without trouble, so the failure comes from the status alone. All
    // three statuses end as kZnExecStatusError, with a single entry for code 511.
    EXPECT_FALSE(ZnExecContextEvalExprAsValue(context_, &unhandled, 511, value.out()));
    EXPECT_EQ(context_.status, kZnExecStatusError);
    EXPECT_EQ(ExecErrors(), "511,7,3");
  }

  // Missing required expressions fail the same way.
  Znexecerrors->Clear();
  context_.status = kZnExecStatusNormal;
  ZnStringRef text = nullptr;
  // With no expression to evaluate, the required form still reports through the caller's code, at
  // the position held in the context.
  EXPECT_FALSE(ZnExecContextEvalExprAsString(context_, nullptr, 512, &text));
  EXPECT_EQ(ExecErrors(), "512,7,3");
}

TEST_F(ExecEvalTest, SuccessKeepsTheExpressionsStatus) {
  // A transfer status that is not a failure passes through.
  FixedExpression expression(Text("x"), kZnExecStatusPass);
  Held text;
  ASSERT_TRUE(ZnExecContextEvalExprAsString(context_, &expression, 520, reinterpret_cast<ZnStringRef*>(text.out())));
  // Success therefore does not imply a normal status: a caller that must tell the two apart has to
  // look at the status as well as at the result.
  EXPECT_EQ(context_.status, kZnExecStatusPass);
}

// The record comes back with the type the expression gave it, so the caller has to check the type
// before it reads a payload member.
TEST_F(ExecEvalTest, ExecValueFormConvertsNothing) {
  FixedExpression expression(Double(1.25));
  ZnExecValue value;
  ASSERT_TRUE(ZnExecContextEvalExprAsExecValue(context_, &expression, 530, value));
  EXPECT_EQ(value.type, kZnExecTypeDouble);
  EXPECT_EQ(value.double_value, 1.25);
}

// A null expression stands for an operand left out. That is no error here, unlike in the required
// forms, and the given default or null is delivered instead.
TEST_F(ExecEvalTest, OptionalFormsUseTheDefault) {
  Held fallback(MakeString("fallback"));
  Held text;
  ASSERT_TRUE(ZnExecContextEvalOptionalExprAsString(context_, nullptr, static_cast<ZnStringRef>(fallback.get()), 540,
                                                    reinterpret_cast<ZnStringRef*>(text.out())));
  // The default is retained: both references are released independently.
  EXPECT_EQ(text.get(), fallback.get());
  // The variable starts as something other than null, so the check shows that the call wrote the
  // null itself. The array below starts as kZnEmptyArray for the same reason.
  ZnStringRef nullable = kZnEmptyString;
  ASSERT_TRUE(ZnExecContextEvalOptionalExprAsNullableString(context_, nullptr, 541, &nullable));
  EXPECT_EQ(nullable, nullptr);
  ZnNameRef name = nullptr;
  ASSERT_TRUE(ZnExecContextEvalOptionalExprAsNullableName(context_, nullptr, 542, &name));
  EXPECT_EQ(name, nullptr);
  ZnArrayRef array = kZnEmptyArray;
  ASSERT_TRUE(ZnExecContextEvalOptionalExprAsNullableArray(context_, nullptr, 543, &array));
  EXPECT_EQ(array, nullptr);

  uint32_t unsigned_integer = 0;
  ASSERT_TRUE(ZnExecContextEvalOptionalExprAsUnsignedInteger(context_, nullptr, 17, 544, &unsigned_integer));
  EXPECT_EQ(unsigned_integer, 17u);
  int32_t integer = 0;
  ASSERT_TRUE(ZnExecContextEvalOptionalExprAsInteger(context_, nullptr, -17, 545, &integer));
  EXPECT_EQ(integer, -17);
  double real = 0;
  ASSERT_TRUE(ZnExecContextEvalOptionalExprAsReal(context_, nullptr, 0.5, 546, &real));
  EXPECT_EQ(real, 0.5);

  // With an expression the default is ignored.
  FixedExpression given(Text("given"));
  Held result;
  // The default is passed along with a real expression, and the result is "given" rather than
  // "fallback".
  ASSERT_TRUE(ZnExecContextEvalOptionalExprAsValue(context_, &given, fallback.get(), 547, result.out()));
  EXPECT_EQ(Ascii(result.get()), "given");
  EXPECT_EQ(ExecErrors(), "");
}

// These forms take the address of a pointer. With an expression the result is written into the
// storage it points to; without one the pointer itself is redirected to the default. The caller
// must therefore point it at storage first and read the result through the pointer.
TEST_F(ExecEvalTest, PointerFormsFillOrReplaceThePointer) {
  ZnPoint fallback = {1, 2};
  ZnPoint storage = {0, 0};
  ZnPoint* point = &storage;
  ASSERT_TRUE(ZnExecContextEvalOptionalExprAsPoint(context_, nullptr, &fallback, 550, &point));
  EXPECT_EQ(point, &fallback);
  // The call before left the pointer on fallback. Without this reset the parsed 30 and 40 would be
  // written into the default instead of into storage.
  point = &storage;
  FixedExpression text(Text("30,40"));
  ASSERT_TRUE(ZnExecContextEvalOptionalExprAsPoint(context_, &text, nullptr, 550, &point));
  EXPECT_EQ(point, &storage);
  EXPECT_EQ(storage.x, 30);
  EXPECT_EQ(storage.y, 40);

  ZnRectangle rectangle_storage = {};
  ZnRectangle* rectangle = &rectangle_storage;
  // A rectangle needs four numbers, so three are refused and the code 551 is added.
  FixedExpression bad(Text("1,2,3"));
  EXPECT_FALSE(ZnExecContextEvalOptionalExprAsRectangle(context_, &bad, nullptr, 551, &rectangle));
  EXPECT_EQ(context_.status, kZnExecStatusError);
  EXPECT_EQ(ExecErrors(), "551,7,3");
}

TEST_F(ExecEvalTest, ColorOrNoneAddsAnErrorButKeepsGoing) {
  ZnColor storage = {};
  ZnColor* color = &storage;
  FixedExpression bad(Text("not a colour at all"));
  // This form returns false and adds the error, yet leaves the status normal so that the statement
  // can go on. The null pointer tells the caller that there is no colour.
  EXPECT_FALSE(ZnExecContextEvalOptionalExprAsColorOrNone(context_, &bad, nullptr, 560, &color));
  EXPECT_EQ(context_.status, kZnExecStatusNormal);
  EXPECT_EQ(color, nullptr);
  EXPECT_EQ(ExecErrors(), "560,7,3");

  // The failed call set the pointer to null, so it needs storage again before a colour can be
  // filled in.
  color = &storage;
  FixedExpression good(Text("255,128,0"));
  ASSERT_TRUE(ZnExecContextEvalOptionalExprAsColorOrNone(context_, &good, nullptr, 560, &color));
  EXPECT_EQ(color, &storage);
  // The parsed components are 16 bits wide. Only the high byte is compared, so the test does not
  // depend on what the low byte holds.
  EXPECT_EQ(storage.red >> 8, 255);
  EXPECT_EQ(storage.green >> 8, 128);
  EXPECT_EQ(storage.blue >> 8, 0);

  ZnColor fallback = {};
  ASSERT_TRUE(ZnExecContextEvalOptionalExprAsColorOrNone(context_, nullptr, &fallback, 560, &color));
  EXPECT_EQ(color, &fallback);
}

TEST_F(ExecEvalTest, ArrayOrEmptyHidesFailures) {
  // The expression adds error 99 and ends with an error status, so both of its traces can be
  // followed through the call.
  FixedExpression failing(Text("x"), kZnExecStatusError, 99);
  Held array;
  // The call succeeds and puts the status back to normal, so a caller cannot tell a failed
  // expression from an empty array by the result.
  ASSERT_TRUE(ZnExecContextEvalExprAsArrayOrEmpty(context_, &failing, 570, reinterpret_cast<ZnArrayRef*>(array.out())));
  EXPECT_EQ(context_.status, kZnExecStatusNormal);
  EXPECT_EQ(ZnArrayGetCount(static_cast<ZnArrayRef>(array.get())), 0u);
  // Its own code is never added; the expression's error stays.
  EXPECT_EQ(ExecErrors(), "99,7,3");

  // Strictly an array is not required: text gives the empty array.
  FixedExpression text(Text("abc"));
  Held other;
  ASSERT_TRUE(ZnExecContextEvalExprAsArrayOrEmpty(context_, &text, 570, reinterpret_cast<ZnArrayRef*>(other.out())));
  EXPECT_EQ(ZnArrayGetCount(static_cast<ZnArrayRef>(other.get())), 0u);
}

TEST_F(ExecEvalTest, NonEmptyUnsignedIntegerRefusesEmptyValues) {
  struct Case {
    ZnExecValue value;
    bool ok;
    uint32_t integer;
  };
  // Empty text, a record without a value and the empty array are refused before any conversion
  // could turn them into 0. The number 0 is not empty and passes. The array is retained because
  // the expression releases one reference to it.
  const Case cases[] = {{Text(""), false, 0},
                        {ZnExecValueMakeNone(), false, 0},
                        {Ref(ZnValueRetain(kZnEmptyArray)), false, 0},
                        {Text("5"), true, 5},
                        {UInt(0), true, 0}};
  for (const Case& c : cases) {
    Znexecerrors->Clear();
    context_.status = kZnExecStatusNormal;
    FixedExpression expression(c.value);
    // Starting from 99 makes both accepted results, 5 and 0, visible as written by the call.
    uint32_t integer = 99;
    EXPECT_EQ(ZnExecContextEvalExprAsNonEmptyUnsignedInteger(context_, &expression, 580, &integer), c.ok);
    if (c.ok) {
      EXPECT_EQ(integer, c.integer);
      EXPECT_EQ(ExecErrors(), "");
    } else {
      EXPECT_EQ(ExecErrors(), "580,7,3");
      EXPECT_EQ(context_.status, kZnExecStatusError);
    }
  }
}

TEST_F(ExecEvalTest, BooleanFormsDiffer) {
  struct Case {
    const char* text;
    bool bool_ok;
    bool text_value;
  };
  // The comparison ignores case, so "TRUE" counts as true. "maybe" separates the two forms: the
  // strict one fails, while the loose one succeeds with false.
  const Case cases[] = {{"TRUE", true, true}, {"false", true, false}, {"maybe", false, false}};
  for (const Case& c : cases) {
    Znexecerrors->Clear();
    context_.status = kZnExecStatusNormal;
    FixedExpression strict(Text(c.text));
    bool value = false;
    EXPECT_EQ(ZnExecContextEvalExprAsBool(context_, &strict, 590, &value), c.bool_ok) << c.text;
    // The strict form leaves an error status after "maybe", which must not reach the loose form.
    context_.status = kZnExecStatusNormal;
    FixedExpression loose(Text(c.text));
    // The variable starts as the opposite of the expected result, so a call that writes nothing
    // would be noticed.
    bool text_value = !c.text_value;
    // Text other than "true" is false without an error.
    ASSERT_TRUE(ZnExecContextEvalExprAsBooleanText(context_, &loose, 591, &text_value)) << c.text;
    EXPECT_EQ(text_value, c.text_value) << c.text;
  }
  FixedExpression boolean(Text("true"));
  Held value;
  ASSERT_TRUE(ZnExecContextEvalExprAsBoolean(context_, &boolean, 592, reinterpret_cast<ZnBooleanRef*>(value.out())));
  // Booleans are shared constants, so comparing the references is enough.
  EXPECT_EQ(value.get(), kZnTrue);
}

// Text is converted to each reference type in turn. Each result is a reference the caller has to
// release, which the Held variables do here.
TEST_F(ExecEvalTest, ReferenceFormsDeliverOwnedValues) {
  FixedExpression name_expression(Text("Card"));
  Held name;
  ASSERT_TRUE(ZnExecContextEvalExprAsName(context_, &name_expression, 600, reinterpret_cast<ZnNameRef*>(name.out())));
  EXPECT_EQ(ZnValueGetTypeCode(name.get()), kZnValueTypeCodeName);
  FixedExpression data_expression(Text("abc"));
  Held data;
  ASSERT_TRUE(ZnExecContextEvalExprAsData(context_, &data_expression, 601, reinterpret_cast<ZnDataRef*>(data.out())));
  EXPECT_EQ(ZnDataGetLength(static_cast<ZnDataRef>(data.get())), 3u);
  FixedExpression mutable_expression(Text("abc"));
  Held text;
  ASSERT_TRUE(ZnExecContextEvalExprAsMutableString(context_, &mutable_expression, 602,
                                                   reinterpret_cast<ZnStringRef*>(text.out())));
  EXPECT_TRUE(ZnStringIsMutable(static_cast<ZnStringRef>(text.get())));
  FixedExpression array_expression(Text("abc"));
  Held array;
  // Plain text is accepted as an array operand here and still yields a value of array type.
  ASSERT_TRUE(ZnExecContextEvalExprAsArray(context_, &array_expression, 603, reinterpret_cast<ZnArrayRef*>(array.out())));
  EXPECT_EQ(ZnValueGetTypeCode(array.get()), kZnValueTypeCodeArray);
}

// ---- The record conversions ------------------------------------------------

TEST_F(ExecEvalTest, ConvertNumberPairs) {
  struct Case {
    ZnExecValue from;
    uint32_t to;
    bool ok;
    double expected;
  };
  ZnExecValue minus_one = ZnExecValueMakeNone();
  minus_one.type = kZnExecTypeInt;
  minus_one.int_value = -1;
  // Between the two integer types the bits are kept, so -1 and 4294967295 turn into each other. A
  // double is rounded instead, and a negative one becomes 0 for unsigned rather than wrapping.
  // Bool is not a number type and is refused.
  const Case cases[] = {{UInt(4294967295u), kZnExecTypeInt, true, -1},
                        {minus_one, kZnExecTypeUInt, true, 4294967295.0},
                        {Double(3.7), kZnExecTypeInt, true, 4},
                        {Double(-3.5), kZnExecTypeUInt, true, 0},
                        {Double(2.5), kZnExecTypeFloat, true, 2.5},
                        {Double(2.5), kZnExecTypeBool, false, 0}};
  for (const Case& c : cases) {
    context_.status = kZnExecStatusNormal;
    ZnExecValue to;
    EXPECT_EQ(ZnExecValueConvertNumber(context_, c.from, c.to, to), c.ok);
    if (!c.ok) {
      EXPECT_EQ(context_.status, kZnExecStatusError);
      continue;
    }
    // A double holds each 32-bit integer exactly, so one expected column serves all the types,
    // 4294967295 included.
    double got = to.type == kZnExecTypeInt    ? to.int_value
                 : to.type == kZnExecTypeUInt ? to.uint_value
                 : to.type == kZnExecTypeFloat ? to.float_value
                                               : to.double_value;
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(ExecEvalTest, ParseNumberCachesTheFullValue) {
  Held text(MakeString("2.5"));
  ZnExecValue to;
  ASSERT_TRUE(ZnExecValueParseNumber(context_, static_cast<ZnStringRef>(text.get()), kZnExecTypeInt, to));
  // The caller gets 2.5 rounded to 3, but the string keeps the unrounded 2.5 as its numeric value.
  // A later read as a real thus loses nothing.
  EXPECT_EQ(to.int_value, 3);
  double cached = 0;
  ASSERT_TRUE(ZnStringGetNumericValue(static_cast<ZnStringRef>(text.get()), &cached));
  EXPECT_EQ(cached, 2.5);
  // The target type decides here: Bool is refused although the string already has a numeric value.
  EXPECT_FALSE(ZnExecValueParseNumber(context_, static_cast<ZnStringRef>(text.get()), kZnExecTypeBool, to));
  EXPECT_EQ(context_.status, kZnExecStatusError);
}

TEST_F(ExecEvalTest, RealOrArrayOperands) {
  struct Case {
    ZnExecValue value;
    bool ok;
    uint32_t type;
    double real;
  };
  ZnExecValue point = ZnExecValueMakeNone();
  point.type = kZnExecTypePoint;
  Held entries;
  ASSERT_TRUE(ZnArrayCreateMutable(reinterpret_cast<ZnArrayRef*>(entries.out())));
  Held key(MakeName("a"));
  ASSERT_TRUE(ZnArrayStoreValue(static_cast<ZnArrayRef>(entries.get()), false, static_cast<ZnNameRef>(key.get()),
                                kZnTrue));
  // A missing value and empty text count as 0, and an array stays an array. Text that is no number
  // and a point both fail, and they keep their type, so the record remains valid for release.
  const Case cases[] = {{ZnExecValueMakeNone(), true, kZnExecTypeDouble, 0},
                        {Text("4.5"), true, kZnExecTypeDouble, 4.5},
                        {Text(""), true, kZnExecTypeDouble, 0},
                        {Text("abc"), false, kZnExecTypeStringRef, 0},
                        {UInt(7), true, kZnExecTypeDouble, 7},
                        {Ref(ZnValueRetain(entries.get())), true, kZnExecTypeArrayRef, 0},
                        {point, false, kZnExecTypePoint, 0}};
  for (const Case& c : cases) {
    // This plain assignment shares the reference in c.value instead of adding one. The conversion
    // works in place and the release below drops whatever the record then holds, so c.value must
    // not be used after that.
    ZnExecValue value = c.value;
    EXPECT_EQ(ZnExecConvertToRealOrArray(context_, value), c.ok);
    EXPECT_EQ(value.type, c.type);
    if (c.ok && value.type == kZnExecTypeDouble) {
      EXPECT_EQ(value.double_value, c.real);
    }
    ZnExecValueRelease(value);
  }
}

}  // namespace
