// Literal and constant nodes: constants through the lexer's constant parse,
// evaluation, typed evaluation into every exec type, and the cursor made
// from an execution context.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/exec_context.h"
#include "script/exec_value.h"
#include "script/keyword_tables.h"
#include "script/literal.h"
#include "script/script_cursor.h"
#include "test_values.h"

namespace {

// Drives literal and constant nodes from source text to typed results. ParseConstantOf turns one
// word into a node, Eval or EvalAsType turns a node into an exec value, and Describe turns that
// value into a short text that can be compared with a table of cases. An exec value may hold a
// reference, so the tests release each one they fill, and they delete the nodes the parser hands
// them. The constant lookup is shared by all cursors, so the test that installs one also removes
// it.
ZnHandler* const kSomeHandler = reinterpret_cast<ZnHandler*>(0x3000);
// Like its neighbours, an invented address with no object behind it. The tests only pass these
// pointers along and compare them, and the three differ so that swapped arguments would show.
ZnHandlerList* const kSomeHandlerList = reinterpret_cast<ZnHandlerList*>(0x2000);
ZnObjectBase* const kSomeObject = reinterpret_cast<ZnObjectBase*>(0x1000);

// Sizes the buffer from the string's length, not from a terminator, so the "null" constant comes
// out as one zero character and not as an empty string. An empty string skips the copy.
std::u16string Units(ZnStringRef string) {
  std::u16string units(ZnStringGetLength(string), u'\0');
  if (!units.empty()) ZnStringGetChars(string, 0, static_cast<uint32_t>(units.size()), units.data());
  return units;
}

// Reads the first token of the text and parses it as a constant.
ZnParseStatus ParseConstantOf(const char* text, ZnExpression** r_node, ZnHandler* handler = nullptr) {
  Held source(MakeString(text));
  ZnScriptCursor cursor(nullptr, nullptr, source.get());
  // Set before parsing, because the handler decides whether the constant lookup is asked at all.
  cursor.SetHandler(handler);
  uint32_t type;
  // EXPECT and not ASSERT: the fatal form returns without a value, which this function can't do.
  EXPECT_EQ(cursor.NextToken(&type), kZnParseNormal) << text;
  // The cursor and the source end with this call, yet callers go on to use the node, so a node
  // must not depend on either. The caller deletes it.
  return cursor.ParseConstant(r_node);
}

// The text is a counted string so that it can hold a zero character.
struct ConstantCase {
  const char* token;
  std::u16string text;
  double number;  // kZnConstantNoNumber: none
};

// Only the TEST_P cases use this class. The plain TESTs that share its name run on the default
// fixture.
class ParseConstantTest : public testing::TestWithParam<ConstantCase> {};

TEST_P(ParseConstantTest, GivesAConstantLiteral) {
  const ConstantCase& c = GetParam();
  ZnExpression* node = nullptr;
  ASSERT_EQ(ParseConstantOf(c.token, &node), kZnParseNormal) << c.token;
  // The class is part of the result: a word from the built-in table gives this node, while one
  // answered by a handler gives a ZnValueLiteral.
  auto* constant = dynamic_cast<ZnConstantLiteral*>(node);
  ASSERT_NE(constant, nullptr);
  EXPECT_EQ(Units(constant->Text()), c.text) << c.token;
  EXPECT_EQ(constant->Number(), c.number) << c.token;
  // HasNumber has to agree with the mark stored in the number, since a caller may ask either.
  EXPECT_EQ(constant->HasNumber(), c.number != kZnConstantNoNumber);
  EXPECT_EQ(constant->line, 1);
  EXPECT_EQ(constant->column, 1);

  ZnExecContext context;
  ZnExecValue value = ZnExecValueMakeNone();
  // A constant with a number evaluates to that double and leaves its text aside; one without gives
  // its text.
  constant->Eval(context, value);
  EXPECT_EQ(context.status, kZnExecStatusNormal);
  if (c.number != kZnConstantNoNumber) {
    ASSERT_EQ(value.type, kZnExecTypeDouble);
    EXPECT_EQ(value.double_value, c.number);
  } else {
    ASSERT_EQ(value.type, kZnExecTypeValueRef);
    // Compares the reference itself, so an equal copy of the text would not pass.
    EXPECT_EQ(value.valueref, constant->Text());
  }
  ZnExecValueRelease(value);
  delete node;
}

// "PI", "NULL" and "Arrow" show that the lookup ignores case. The "null" rows build their text
// with a count, because a u"\0" literal would be read as empty. "true" is a constant with text but
// no number, so it evaluates to a string reference and not to a boolean.
INSTANTIATE_TEST_SUITE_P(
    Constants, ParseConstantTest,
    testing::Values(ConstantCase{"pi", u"3.14159265358979323846", 3.14159265358979323846},
                    ConstantCase{"PI", u"3.14159265358979323846", 3.14159265358979323846},
                    ConstantCase{"empty", u"", kZnConstantNoNumber},
                    ConstantCase{"quote", u"\"", kZnConstantNoNumber},
                    ConstantCase{"null", std::u16string(1, u'\0'), kZnConstantNoNumber},
                    ConstantCase{"NULL", std::u16string(1, u'\0'), kZnConstantNoNumber},
                    ConstantCase{"crlf", u"\r\n", kZnConstantNoNumber},
                    ConstantCase{"tab", u"\t", kZnConstantNoNumber},
                    ConstantCase{"eof", u"\x04", kZnConstantNoNumber},
                    ConstantCase{"ten", u"10", 10}, ConstantCase{"zero", u"0", 0},
                    ConstantCase{"scrollbarfactor", u"65535", 65535}, ConstantCase{"Arrow", u"29", 29},
                    ConstantCase{"true", u"true", kZnConstantNoNumber}));

TEST(ParseConstantTest, QuotedStringsAndOtherWordsAreNoMatch) {
  // A quoted "pi" is a string and not the constant. "piece" and "nul" check that a word has to
  // match a whole name, neither running past "pi" nor stopping short of "null".
  for (const char* text : {"\"pi\"", "\"empty\"", "piece", "nul", "x", "+"}) {
    ZnExpression* node = nullptr;
    EXPECT_EQ(ParseConstantOf(text, &node), kZnParseNoMatch) << text;
    // No match leaves the caller's pointer as it was, so there is nothing to delete.
    EXPECT_EQ(node, nullptr);
  }
}

// Also proves that each name in the table can be read as a single token, without which its row
// could never be reached from a script.
TEST(ParseConstantTest, EveryTableRowParses) {
  for (uint32_t i = 0; i < kZnConstantCount; ++i) {
    ZnExpression* node = nullptr;
    ASSERT_EQ(ParseConstantOf(kZnConstantTable[i].name, &node), kZnParseNormal) << kZnConstantTable[i].name;
    auto* constant = dynamic_cast<ZnConstantLiteral*>(node);
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->Number(), kZnConstantTable[i].number);
    delete node;
  }
}

// A stand-in for the handler's constants: "answer" is 42 in the handler
// kSomeHandler only; "pi" is shadowed there too.
int g_lookups = 0;
bool LookupScriptConstant(ZnHandler* handler, ZnNameRef name, ZnValueRef* r_value) {
  // Counted before any test, so a call that ends in a refusal counts too.
  ++g_lookups;
  if (handler != kSomeHandler) return false;
  ZnStringRef text = ZnNameGetString(name);
  // r_value is written only on the way to returning true. The value 42 differs from the built-in
  // number of "pi", so the result shows which source answered.
  if (ZnStringIsEqualToCString(text, "answer", kZnStringOptionCaseless) ||
      ZnStringIsEqualToCString(text, "pi", kZnStringOptionCaseless)) {
    *r_value = MakeString("42");
    return true;
  }
  return false;
}

TEST(ParseConstantTest, HandlerConstantsComeFirst) {
  ZnScriptCursorSetConstantLookup(LookupScriptConstant);
  g_lookups = 0;
  for (const char* token : {"answer", "pi"}) {
    ZnExpression* node = nullptr;
    ASSERT_EQ(ParseConstantOf(token, &node, kSomeHandler), kZnParseNormal) << token;
    // A handler's constant arrives as a plain value literal, which is how this test tells it from
    // a built-in one.
    auto* literal = dynamic_cast<ZnValueLiteral*>(node);
    ASSERT_NE(literal, nullptr) << token;
    EXPECT_TRUE(ZnStringIsEqualToCString(literal->Value(), "42", kZnStringOptionExact));
    delete node;
  }
  // One lookup per word: the parser asks once and takes the answer.
  EXPECT_EQ(g_lookups, 2);
  // A word the handler doesn't know falls through to the built-in table.
  ZnExpression* node = nullptr;
  ASSERT_EQ(ParseConstantOf("quote", &node, kSomeHandler), kZnParseNormal);
  EXPECT_NE(dynamic_cast<ZnConstantLiteral*>(node), nullptr);
  delete node;
  // Without a handler the handler isn't asked.
  g_lookups = 0;
  // No handler is passed, so the default of null applies, and "pi" is the built-in constant again
  // although the lookup is still installed.
  ASSERT_EQ(ParseConstantOf("pi", &node), kZnParseNormal);
  EXPECT_NE(dynamic_cast<ZnConstantLiteral*>(node), nullptr);
  EXPECT_EQ(g_lookups, 0);
  delete node;
  EXPECT_EQ(ParseConstantOf("answer", &node), kZnParseNoMatch);
  // Removes the lookup, which would otherwise stay in force for the tests that run after this one.
  ZnScriptCursorSetConstantLookup(nullptr);
}

TEST(ValueLiteralTest, EvaluatesToTheSameValueEachTime) {
  Held text(MakeString("hello"));
  ZnValueLiteral literal(text.get());
  // Taken once the literal exists, so a reference held by the literal is in both counts. A
  // reference lost in each round would leave the count 3 too high at the end.
  uint32_t before = ZnValueGetRetainCount(text.get());
  ZnExecContext context;
  for (int i = 0; i < 3; ++i) {
    ZnExecValue value = ZnExecValueMakeNone();
    literal.Eval(context, value);
    EXPECT_EQ(context.status, kZnExecStatusNormal);
    ASSERT_EQ(value.type, kZnExecTypeValueRef);
    // Evaluation hands out the literal's own value and not a copy.
    EXPECT_EQ(value.valueref, text.get());
    ZnExecValueRelease(value);
  }
  EXPECT_EQ(ZnValueGetRetainCount(text.get()), before);
}

TEST(ValueLiteralTest, ParseRecordsThePosition) {
  Held source(MakeString("put \"a\" into x"));
  ZnScriptCursor cursor(nullptr, nullptr, source.get());
  uint32_t type;
  ASSERT_EQ(cursor.NextToken(&type), kZnParseNormal);
  // The first token is "put"; the second is the quoted string that the literal is made from.
  ASSERT_EQ(cursor.NextToken(&type), kZnParseNormal);
  ASSERT_EQ(type, kZnTokenQuoted);
  ZnValueLiteral literal(cursor.GetTokenString());
  // The constructor only receives the text. The position has to come from the cursor, during
  // Parse.
  EXPECT_EQ(literal.Parse(cursor, false), kZnParseNormal);
  EXPECT_EQ(literal.line, 1);
  EXPECT_EQ(literal.column, 1);
}

// Typed evaluation of a literal into every exec type.
struct TypedCase {
  const char* text;
  uint32_t type;
  // The expected result as text (through the exec value's own text form),
  // or null when the conversion fails.
  const char* expected;
};

// Starts each text with a mark for the type, so that equal contents of different types stay apart:
// 3 is "u3" as unsigned and "i3" as signed. Only the member named by the type is read.
std::string Describe(ZnExecContext& context, ZnExecValue& value) {
  switch (value.type) {
    case kZnExecTypeNone:
      return "<none>";
    case kZnExecTypeUInt:
      return "u" + std::to_string(value.uint_value);
    case kZnExecTypeInt:
      return "i" + std::to_string(value.int_value);
    case kZnExecTypeBool:
      return value.bool_value ? "b1" : "b0";
    case kZnExecTypeDouble: {
      char buffer[64];
      // 17 significant digits tell any two doubles apart, and the 9 used below do the same for
      // floats. A shorter format could hide a small error.
      std::snprintf(buffer, sizeof buffer, "d%.17g", value.double_value);
      return buffer;
    }
    case kZnExecTypeFloat: {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "f%.9g", static_cast<double>(value.float_value));
      return buffer;
    }
    case kZnExecTypeChar:
      return std::string("c") + value.char_value;
    case kZnExecTypePoint:
      return "p" + std::to_string(value.point.x) + "," + std::to_string(value.point.y);
    case kZnExecTypeColor:
      return "rgb" + std::to_string(value.color.red) + "," + std::to_string(value.color.green) + "," +
             std::to_string(value.color.blue);
    case kZnExecTypeRectangle:
      // Shows width and height, unlike the text form of a rectangle, which gives its right and
      // bottom edges.
      return "r" + std::to_string(value.rectangle.x) + "," + std::to_string(value.rectangle.y) + "," +
             std::to_string(value.rectangle.width) + "," + std::to_string(value.rectangle.height);
    default: {
      // References: their code and their text.
      uint32_t code = ZnValueGetTypeCode(value.valueref);
      ZnStringRef text = nullptr;
      std::string out = "v" + std::to_string(code) + ":";
      // Arrays show their count and return before the conversion to text.
      if (code == kZnValueTypeCodeArray) return out + "[" + std::to_string(ZnArrayGetCount(value.valueref)) + "]";
      // If the conversion fails, only the type code is left, which matches no expected text. The
      // cast below keeps one byte per character, enough for the ASCII used in the cases.
      if (ZnExecConvertToString(context, value.valueref, &text)) {
        for (ZnChar unit : Units(text)) out += static_cast<char>(unit);
        ZnValueRelease(text);
      }
      return out;
    }
  }
}

class LiteralEvalAsTypeTest : public testing::TestWithParam<TypedCase> {};

TEST_P(LiteralEvalAsTypeTest, ValueLiteral) {
  const TypedCase& c = GetParam();
  Held text(MakeString(c.text));
  ZnValueLiteral literal(text.get());
  ZnExecContext context;
  ZnExecValue out = ZnExecValueMakeNone();
  literal.EvalAsType(context, c.type, out);
  if (c.expected == nullptr) {
    EXPECT_EQ(context.status, kZnExecStatusError) << c.text << " as " << c.type;
    // A failed conversion must leave the result empty, so that a caller never finds a half-made
    // value.
    EXPECT_EQ(out.type, kZnExecTypeNone);
  } else {
    EXPECT_EQ(context.status, kZnExecStatusNormal) << c.text << " as " << c.type;
    EXPECT_EQ(out.type, c.type);
    EXPECT_EQ(Describe(context, out), c.expected) << c.text << " as " << c.type;
  }
  ZnExecValueRelease(out);
}

// Halves round away from zero: "2.5" gives 3 and "-2.5" gives -3. A negative text as unsigned
// stops at 0. Color parts widen from 8 to 16 bits by a factor of 257, so 255 becomes 65535 and 128
// becomes 32896. Rectangle text lists edges: "10,20,30,50" has width 30 - 10 = 20 and height 50 -
// 20 = 30, and a reversed one is held to a size of 1 by 1. Empty text is 0 as an integer, but "1"
// is no boolean.
INSTANTIATE_TEST_SUITE_P(
    EveryType, LiteralEvalAsTypeTest,
    testing::Values(
        TypedCase{"42", kZnExecTypeNone, "<none>"}, TypedCase{"42", kZnExecTypeValueRef, "v4:42"},
        TypedCase{"TRUE", kZnExecTypeBooleanRef, "v1:true"}, TypedCase{"false", kZnExecTypeBooleanRef, "v1:false"},
        TypedCase{"maybe", kZnExecTypeBooleanRef, nullptr}, TypedCase{"42", kZnExecTypeStringRef, "v4:42"},
        TypedCase{"Abc", kZnExecTypeNameRef, "v3:Abc"}, TypedCase{"abc", kZnExecTypeDataRef, "v5:abc"},
        TypedCase{"", kZnExecTypeArrayRef, "v6:[0]"}, TypedCase{"abc", kZnExecTypeArrayRef, "v6:[0]"},
        TypedCase{"42", kZnExecTypeNumberRef, "v2:42"}, TypedCase{"1.5", kZnExecTypeNumberRef, "v2:1.5"},
        TypedCase{"abc", kZnExecTypeNumberRef, nullptr}, TypedCase{"42", kZnExecTypeUInt, "u42"},
        TypedCase{"2.5", kZnExecTypeUInt, "u3"}, TypedCase{"-7", kZnExecTypeUInt, "u0"},
        TypedCase{"abc", kZnExecTypeUInt, nullptr}, TypedCase{"-2.5", kZnExecTypeInt, "i-3"},
        TypedCase{"0x1F", kZnExecTypeInt, "i31"}, TypedCase{"", kZnExecTypeInt, "i0"},
        TypedCase{"true", kZnExecTypeBool, "b1"}, TypedCase{"False", kZnExecTypeBool, "b0"},
        TypedCase{"1", kZnExecTypeBool, nullptr}, TypedCase{"1e3", kZnExecTypeDouble, "d1000"},
        TypedCase{"010", kZnExecTypeDouble, "d10"}, TypedCase{"abc", kZnExecTypeDouble, nullptr},
        TypedCase{"0.5", kZnExecTypeFloat, "f0.5"}, TypedCase{"a", kZnExecTypeChar, "ca"},
        TypedCase{"ab", kZnExecTypeChar, nullptr}, TypedCase{"3,4", kZnExecTypePoint, "p3,4"},
        TypedCase{"3,4,5", kZnExecTypePoint, nullptr}, TypedCase{"255,0,128", kZnExecTypeColor, "rgb65535,0,32896"},
        TypedCase{"10,20,30,50", kZnExecTypeRectangle, "r10,20,20,30"},
        TypedCase{"10,10,5,5", kZnExecTypeRectangle, "r10,10,1,1"},
        TypedCase{"1,2,3", kZnExecTypeRectangle, nullptr}));

TEST(ConstantLiteralTest, TypedEvaluation) {
  Held pi_text(MakeString("3.14159265358979323846"));
  ZnConstantLiteral pi(pi_text.get(), 3.14159265358979323846);
  Held quote_text(MakeString("\""));
  ZnConstantLiteral quote(quote_text.get(), kZnConstantNoNumber);
  // A constant with a number converts from the number and not from its stored text, which is why
  // pi as a string has six decimals and not twenty. The quote has no number and converts from its
  // text.
  struct {
    ZnConstantLiteral* node;
    uint32_t type;
    const char* expected;
  } rows[] = {
      {&pi, kZnExecTypeDouble, "d3.1415926535897931"},
      {&pi, kZnExecTypeInt, "i3"},
      {&pi, kZnExecTypeUInt, "u3"},
      // Through the context's number format (0.######).
      {&pi, kZnExecTypeStringRef, "v4:3.141593"},
      {&pi, kZnExecTypeValueRef, "v2:3.141593"},
      {&quote, kZnExecTypeChar, "c\""},
      {&quote, kZnExecTypeStringRef, "v4:\""},
      {&quote, kZnExecTypeValueRef, "v4:\""},
  };
  for (const auto& row : rows) {
    // Each row gets a new context, so an error status can't carry over into the next row.
    ZnExecContext context;
    ZnExecValue out = ZnExecValueMakeNone();
    row.node->EvalAsType(context, row.type, out);
    EXPECT_EQ(context.status, kZnExecStatusNormal);
    EXPECT_EQ(Describe(context, out), row.expected) << row.type;
    ZnExecValueRelease(out);
  }
  // The number format of the context applies.
  ZnExecContext context;
  // With these settings the same node gives two decimals, so the text must be made at each
  // evaluation and not kept from an earlier one.
  context.number_format_width = 1;
  context.number_format_trailing = 2;
  ZnExecValue out = ZnExecValueMakeNone();
  pi.EvalAsType(context, kZnExecTypeStringRef, out);
  EXPECT_EQ(Describe(context, out), "v4:3.14");
  ZnExecValueRelease(out);
}

// The reference types follow the kind of value. A list has no exec type of its own here and takes
// the general one, and the null value counts as none.
TEST(ExecValueTest, SetValueTakesTheTypeFromTheValue) {
  struct {
    ZnValueRef value;
    uint32_t type;
  } rows[] = {{kZnTrue, kZnExecTypeBooleanRef}, {kZnOne, kZnExecTypeNumberRef},
              {kZnEmptyName, kZnExecTypeNameRef}, {kZnEmptyString, kZnExecTypeStringRef},
              {kZnEmptyData, kZnExecTypeDataRef}, {kZnEmptyArray, kZnExecTypeArrayRef},
              {kZnEmptyList, kZnExecTypeValueRef}, {kZnNull, kZnExecTypeNone}};
  for (const auto& row : rows) {
    uint32_t before = ZnValueGetRetainCount(row.value);
    ZnExecValue value;
    // SetValue takes over the reference added here, and the release below drops it. That is why
    // the count ends where it began.
    ZnExecValueSetValue(value, ZnValueRetain(row.value));
    EXPECT_EQ(value.type, row.type);
    ZnExecValueRelease(value);
    EXPECT_EQ(value.type, kZnExecTypeNone);
    EXPECT_EQ(ZnValueGetRetainCount(row.value), before);
  }
}

TEST(ExecValueTest, PlainValuesBecomeText) {
  ZnExecContext context;
  ZnExecValue point = ZnExecValueMakeNone();
  point.point = {3, -4};
  point.type = kZnExecTypePoint;
  ZnExecValue out = ZnExecValueMakeNone();
  ZnExecValueCopyAsType(context, point, kZnExecTypeStringRef, out);
  EXPECT_EQ(Describe(context, out), "v4:3,-4");
  ZnExecValueRelease(out);

  ZnExecValue rectangle = ZnExecValueMakeNone();
  // Stored as origin and size but written as edges: 10 + 5 = 15 and 20 + 6 = 26.
  rectangle.rectangle = {10, 20, 5, 6};
  rectangle.type = kZnExecTypeRectangle;
  ZnExecValueCopyAsType(context, rectangle, kZnExecTypeStringRef, out);
  EXPECT_EQ(Describe(context, out), "v4:10,20,15,26");
  ZnExecValueRelease(out);

  ZnExecValue integer = ZnExecValueMakeNone();
  integer.int_value = -1;
  integer.type = kZnExecTypeInt;
  // A signed integer keeps its bits, so -1 becomes 4294967295. Text behaves differently: "-7" as
  // unsigned gives 0.
  ZnExecValueCopyAsType(context, integer, kZnExecTypeUInt, out);
  EXPECT_EQ(Describe(context, out), "u4294967295");
  // A boolean is no number.
  ZnExecValue flag = ZnExecValueMakeNone();
  flag.bool_value = 1;
  flag.type = kZnExecTypeBool;
  // The failing conversion comes last, because the context is shared by the whole test and its
  // status stays at error from here on.
  ZnExecValueCopyAsType(context, flag, kZnExecTypeDouble, out);
  EXPECT_EQ(context.status, kZnExecStatusError);
  EXPECT_EQ(out.type, kZnExecTypeNone);
}

TEST(ExecContextCursorTest, TakesObjectHandlerListAndHandlerFromTheContext) {
  ZnExecContext context(kSomeObject, kSomeHandlerList, kSomeHandler);
  Held text(MakeString("put 1"));
  ZnScriptCursor cursor(context, text.get());
  EXPECT_EQ(cursor.Object(), kSomeObject);
  EXPECT_EQ(cursor.HandlerList(), kSomeHandlerList);
  EXPECT_EQ(cursor.Handler(), kSomeHandler);
  // Before the first token the position and the type are 0, while positions of parsed nodes count
  // from 1.
  EXPECT_EQ(cursor.Line(), 0);
  EXPECT_EQ(cursor.Column(), 0);
  EXPECT_EQ(cursor.TokenType(), 0u);
  uint32_t type;
  ASSERT_EQ(cursor.NextToken(&type), kZnParseNormal);
  EXPECT_TRUE(cursor.TokenIs("put"));

  ZnScriptCursor empty(context);
  EXPECT_EQ(empty.Handler(), kSomeHandler);
  EXPECT_EQ(empty.Line(), 0);
  // A cursor made without text still takes over the handler, and reading from it ends at once.
  EXPECT_EQ(empty.NextToken(&type), kZnParseEndOfScript);
}

}  // namespace
