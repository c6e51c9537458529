// Built-in functions: the factory's classes for every id, the parse errors
// of each form, the result kinds stored inline or by reference, the word
// fallback that leaves no errors, and the number a literal keeps.
#include "script/function_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "../src/functions/function_nodes.h"
#include "runtime/runtime_startup.h"
#include "script/expression_classes.h"
#include "script/keyword_tables.h"
#include "script/runtime_binding.h"
#include "script_test_support.h"

namespace {

using script_test::ErrorNumbers;

class FunctionTest : public script_test::ScriptTest {
 protected:
  // Parses the text as one expression outside any handler; the parse
  // errors it left, in order.
  static std::vector<int> ParseErrors(const char* text, bool* r_parsed = nullptr) {
    Znparseerrors->Clear();
    Held source(MakeString(text));
    ZnScriptCursor cursor(nullptr, nullptr, static_cast<ZnStringRef>(source.get()));
    ZnExpression* root = nullptr;
    bool parsed = ZnScriptCursorParseExpression(cursor, false, false, &root) == kZnParseNormal;
    delete root;
    if (r_parsed != nullptr) *r_parsed = parsed;
    return ErrorNumbers(Znparseerrors);
  }
  // Parses and evaluates the expression: its exec type (0 on failure).
  static uint32_t ResultType(const char* text) {
    Held source(MakeString(text));
    ZnScriptCursor cursor(nullptr, nullptr, static_cast<ZnStringRef>(source.get()));
    ZnExpression* root = nullptr;
    EXPECT_EQ(ZnScriptCursorParseExpression(cursor, false, false, &root), kZnParseNormal) << text;
    if (root == nullptr) return 0;
    ZnExecContext context;
    ZnExecValue value = ZnExecValueMakeNone();
    root->Eval(context, value);
    uint32_t type = context.IsFailedStatus() ? 0 : value.type;
    ZnExecValueRelease(value);
    delete root;
    return type;
  }
};

TEST_F(FunctionTest, TableIsSortedAndCoversTheKeywordIds) {
  std::set<int> ids;
  for (uint32_t i = 0; i < kZnFunctionRowCount; ++i) {
    const ZnFunctionRow& row = kZnFunctionRows[i];
    if (i > 0) {
      EXPECT_LT(kZnFunctionRows[i - 1].id, row.id);
    }
    ids.insert(row.id);
    EXPECT_EQ(ZnFunctionRowFind(row.id), &row);
    if (row.shape != kZnFunctionShapeOwn) {
      EXPECT_NE(row.method, nullptr) << row.keyword;
    }
    if (row.shape == kZnFunctionShapeOneParameter || row.shape == kZnFunctionShapeParameterList) {
      EXPECT_NE(row.parse_error, 0) << row.keyword;
      EXPECT_NE(row.eval_error, 0) << row.keyword;
    }
  }
  EXPECT_EQ(kZnFunctionRowCount, 262u);
  // Spot rows of each shape.
  struct Spot {
    int16_t id;
    uint8_t shape, form, parameter, result;
    uint16_t parse_error, eval_error;
    const char* keyword;
    const char* method;
  };
  const Spot kSpots[] = {
      {1, kZnFunctionShapeOneParameter, kZnFunctionFormStandard, kZnFunctionParameterReal, 11, 3, 3, "abs", "Math.Abs"},
      {105, kZnFunctionShapeOneParameter, kZnFunctionFormStandard, kZnFunctionParameterString, 9, 213, 281, "len",
       "Strings.Length"},
      {147, kZnFunctionShapeOneParameter, kZnFunctionFormStandard, kZnFunctionParameterString, 8, 31, 59,
       "nativechartonum", "Strings.NativeCharToNum"},
      {215, kZnFunctionShapeParameterList, kZnFunctionFormStandard, kZnFunctionParameterNone, 11, 408, 584, "sum",
       "Math.Sum"},
      {124, kZnFunctionShapeNoParameter, kZnFunctionFormBareWord, kZnFunctionParameterNone, 3, 242, 0, "me",
       "Engine.Me"},
      {137, kZnFunctionShapeNoParameter, kZnFunctionFormStandard, kZnFunctionParameterNone, 15, 0, 0, "mousecolor",
       "Interface.MouseColor"},
      {179, kZnFunctionShapeNoParameter, kZnFunctionFormStandard, kZnFunctionParameterNone, 0, 0, 0, "result",
       "Engine.Result"},
      {180, kZnFunctionShapeOwn, kZnFunctionFormStandard, kZnFunctionParameterNone, 0, 0, 0, "round", "Math.Round"},
  };
  for (const Spot& spot : kSpots) {
    const ZnFunctionRow* row = ZnFunctionRowFind(spot.id);
    ASSERT_NE(row, nullptr) << spot.id;
    EXPECT_EQ(row->shape, spot.shape) << spot.id;
    EXPECT_EQ(row->form, spot.form) << spot.id;
    EXPECT_EQ(row->parameter, spot.parameter) << spot.id;
    EXPECT_EQ(row->result, spot.result) << spot.id;
    EXPECT_EQ(row->parse_error, spot.parse_error) << spot.id;
    EXPECT_EQ(row->eval_error, spot.eval_error) << spot.id;
    EXPECT_STREQ(row->keyword, spot.keyword);
    EXPECT_STREQ(row->method, spot.method);
  }
  // Every function keyword has a row, except the template functions, which
  // the running mode answers.
  for (uint32_t i = 0; i < kZnFactorTableSize; ++i) {
    const ZnKeywordEntry& entry = kZnFactorTable[i];
    if (entry.type != kZnKeywordTypeFunction) continue;
    bool is_template = entry.id >= 221 && entry.id <= 232;
    EXPECT_EQ(ids.count(static_cast<int>(entry.id)) == 1, !is_template) << entry.name;
  }
}

TEST_F(FunctionTest, FactoryMakesTheClassOfEachId) {
  int made = 0;
  for (int16_t id = -1; id <= 280; ++id) {
    ZnExpression* node = ZnNewFunction(id);
    const ZnFunctionRow* row = ZnFunctionRowFind(id);
    EXPECT_EQ(node != nullptr, row != nullptr) << id;
    if (node != nullptr) {
      ++made;
      auto* function = dynamic_cast<ZnFunction*>(node);
      ASSERT_NE(function, nullptr) << id;
      EXPECT_EQ(function->row, row);
      EXPECT_EQ(node->rank, kZnExpressionRankOperand);
      switch (row->shape) {
        case kZnFunctionShapeNoParameter:
          EXPECT_NE(dynamic_cast<ZnFuncNoParameter*>(node), nullptr) << id;
          break;
        case kZnFunctionShapeOneParameter:
          EXPECT_NE(dynamic_cast<ZnUnaryFunction*>(node), nullptr) << id;
          break;
        case kZnFunctionShapeParameterList:
          EXPECT_NE(dynamic_cast<ZnListFunction*>(node), nullptr) << id;
          break;
        default:
          break;
      }
    }
    delete node;
  }
  EXPECT_EQ(made, 262);

  // Classes that serve two keywords keep their flag or chunk type.
  auto flag_of = [](int16_t id) {
    ZnExpression* node = ZnNewFunction(id);
    bool flag = false;
    if (auto* rects = dynamic_cast<ZnFuncScreenRects*>(node)) flag = rects->plural;
    if (auto* scripts = dynamic_cast<ZnFuncScripts*>(node)) flag = scripts->front;
    if (auto* match = dynamic_cast<ZnFuncMatch*>(node)) flag = match->chunk;
    if (auto* at = dynamic_cast<ZnFuncControlAtLoc*>(node)) flag = at->screen;
    delete node;
    return flag;
  };
  EXPECT_FALSE(flag_of(186));
  EXPECT_TRUE(flag_of(187));
  EXPECT_FALSE(flag_of(11));
  EXPECT_TRUE(flag_of(84));
  EXPECT_TRUE(flag_of(118));
  EXPECT_FALSE(flag_of(119));
  EXPECT_TRUE(flag_of(267));
  ZnExpression* offset = ZnNewFunction(102);
  EXPECT_EQ(dynamic_cast<ZnFuncChunkOffset*>(offset)->chunk_type, kZnChunkOffsetItem);
  delete offset;
}

TEST_F(FunctionTest, KeywordsOfOneRowBuildOneClass) {
  struct Pair {
    const char* first;
    const char* second;
  };
  const Pair kPairs[] = {{"the cmdkey", "the commandkey"}, {"the sec", "the seconds"}, {"the secs", "the sec"},
                         {"ceil(1)", "ceiling(1)"},       {"avg(1)", "mean(1)"},       {"len(1)", "length(1)"}};
  for (const Pair& pair : kPairs) {
    Held first_text(MakeString(pair.first));
    Held second_text(MakeString(pair.second));
    ZnScriptCursor first_cursor(nullptr, nullptr, static_cast<ZnStringRef>(first_text.get()));
    ZnScriptCursor second_cursor(nullptr, nullptr, static_cast<ZnStringRef>(second_text.get()));
    ZnExpression* first = nullptr;
    ZnExpression* second = nullptr;
    ASSERT_EQ(ZnScriptCursorParseExpression(first_cursor, false, false, &first), kZnParseNormal) << pair.first;
    ASSERT_EQ(ZnScriptCursorParseExpression(second_cursor, false, false, &second), kZnParseNormal) << pair.second;
    auto* a = dynamic_cast<ZnFunction*>(first);
    auto* b = dynamic_cast<ZnFunction*>(second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->row, b->row) << pair.first;
    EXPECT_EQ(typeid(*a), typeid(*b)) << pair.first;
    delete first;
    delete second;
  }
}

TEST_F(FunctionTest, ParseErrorsOfEachForm) {
  struct Case {
    const char* text;
    std::vector<int> errors;
  };
  const Case kCases[] = {
      // One parameter: "the f of factor" or "f(expression)".
      {"the abs of -3", {}},
      {"the abs on -3", {}},
      {"abs(-3)", {}},
      {"the abs -3", {123, 3, 110}},
      // Nothing after "of": the empty expression (114), then the form's and
      // the row's errors.
      {"the abs of", {114, 122, 3, 110}},
      {"the length of", {114, 122, 213, 110}},
      {"abs()", {3}},
      {"abs(1, 2)", {3}},
      {"abs(1,2,3,4,5,6,7,8)", {125, 3}},
      // No parameter: "the f" or "f()".
      {"the date", {}},
      {"date()", {}},
      {"date(1)", {141}},
      {"the me", {242, 110}},
      {"the drives of 1", {}},
      {"drives(1, 2)", {92}},
      // A parameter list always needs its parentheses.
      {"average(1, 2, 3)", {}},
      {"average()", {}},
      {"average(1, 2,)", {}},
      {"the average of 1, 2", {124, 24, 110}},
      {"max(1", {125, 239}},
      // Functions of their own.
      {"round(2.5)", {}},
      {"round(2.5, 1)", {}},
      {"the round of 2.5", {}},
      {"round(1, 2, 3)", {354}},
      {"baseconvert(\"ff\", 16)", {27}},
      {"baseconvert(\"ff\", 16, 10)", {}},
      {"annuity(1)", {10}},
      {"matrixmultiply(1)", {238}},
      {"arrayencode()", {477}},
      {"keys(\"x\")", {}},
      {"the keys of \"x\"", {}},
      {"the keys of the clipboarddata", {}},
      {"keys(the dragdata)", {}},
      {"the keys \"x\"", {123, 110}},
      {"the keys of the date", {209, 110}},
      // Ids without a class: the template functions.
      {"the templatebutton", {110}},
  };
  for (const Case& c : kCases) {
    std::vector<int> errors = ParseErrors(c.text);
    EXPECT_EQ(errors, c.errors) << c.text;
  }
}

TEST_F(FunctionTest, ListErrorStandsAtTheFunctionsOwnPosition) {
  // The separator error stands at the token ("2"), the list function's own
  // error at the node, whose column is that of the token before it ("+").
  ParseErrors("1 + max(1 2)");
  EXPECT_EQ(script_test::ErrorText(Znparseerrors), "126,1,11,2\n239,1,3");
  // The one-parameter form's error stands at the cursor.
  ParseErrors("1 + abs(1 2)");
  EXPECT_EQ(script_test::ErrorText(Znparseerrors), "126,1,11,2\n3,1,11,2");
}

TEST_F(FunctionTest, FunctionWordAsAValueLeavesNoErrors) {
  bool parsed = false;
  EXPECT_EQ(ParseErrors("date", &parsed), std::vector<int>{});
  EXPECT_TRUE(parsed);
  ASSERT_TRUE(Load("global gDate, gSum\n"
                   "on main\n"
                   "  put date into gDate\n"
                   "  put abs & length into gSum\n"
                   "end main\n"));
  EXPECT_EQ(ErrorNumbers(Znparseerrors), std::vector<int>{});
  EXPECT_EQ(Run("main"), kZnExecStatusNormal);
  EXPECT_EQ(GlobalText("gDate"), "date");
  EXPECT_EQ(GlobalText("gSum"), "abslength");
  // With "the" the word must be a function.
  EXPECT_FALSE(Load("on main\n  put the date of into x\nend main\n"));
}

// Operations of a made-up module in every result kind, so that the
// functions of modules not built yet can show how they store results.
void MouseColor(ZnExecContext&, ZnColor* r_color) { *r_color = {0x1000, 0x2000, 0x3000, 0}; }
void MouseClick(ZnExecContext&, bool* r_click) { *r_click = true; }
void ClickH(ZnExecContext&, int32_t* r_h) { *r_h = -4; }
void CapsLockKey(ZnExecContext&, ZnValueRef* r_key) { *r_key = ZnValueRetain(ZnNAME("up")); }
void Length(ZnExecContext&, ZnValueRef text, int32_t* r_length) {
  *r_length = static_cast<int32_t>(ZnStringGetLength(text));
}
void NumToChar(ZnExecContext&, uint32_t, ZnValueRef* r_char) { *r_char = ZnValueRetain(ZnNAME("A")); }
void NumToNativeChar(ZnExecContext&, uint32_t, ZnValueRef* r_char) { *r_char = ZnValueRetain(ZnNAME("A")); }
void GlobalLoc(ZnExecContext&, ZnPoint point, ZnPoint* r_point) { *r_point = {int16_t(point.x + 1), point.y}; }

constexpr ZnMethod kInterfaceMethods[] = {
    ZnMethodRow<CapsLockKey>("Interface.CapsLockKey"), ZnMethodRow<ClickH>("Interface.ClickH"),
    ZnMethodRow<GlobalLoc>("Interface.GlobalLoc"),     ZnMethodRow<MouseClick>("Interface.MouseClick"),
    ZnMethodRow<MouseColor>("Interface.MouseColor"),
};
constexpr ZnMethod kStringsMethods[] = {
    ZnMethodRow<Length>("Strings.Length"),
    ZnMethodRow<NumToChar>("Strings.NumToChar"),
    ZnMethodRow<NumToNativeChar>("Strings.NumToNativeChar"),
};
constexpr ZnRuntimeModule kInterface = {"Interface", kInterfaceMethods, 5, nullptr, 0, nullptr, 0, nullptr, 0};
constexpr ZnRuntimeModule kStrings = {"Strings", kStringsMethods, 3, nullptr, 0, nullptr, 0, nullptr, 0};
const ZnRuntimeModule* const kMadeUp[] = {&kInterface, &kStrings};

TEST_F(FunctionTest, ResultKindsAreInlineOrFollowTheValue) {
  ZnRuntimeModulesBind(kMadeUp, 2);
  EXPECT_EQ(ResultType("the mouseColor"), kZnExecTypeColor);
  EXPECT_EQ(ResultType("the mouseClick"), kZnExecTypeBool);
  EXPECT_EQ(ResultType("the clickH"), kZnExecTypeInt);
  EXPECT_EQ(ResultType("the capsLockKey"), kZnExecTypeNameRef);
  EXPECT_EQ(ResultType("the length of \"abc\""), kZnExecTypeInt);
  EXPECT_EQ(ResultType("length(\"abc\")"), kZnExecTypeInt);
  // numToChar takes the type of the value it makes (a name here);
  // numToNativeChar is always a string.
  EXPECT_EQ(ResultType("numToChar(65)"), kZnExecTypeNameRef);
  EXPECT_EQ(ResultType("numToNativeChar(65)"), kZnExecTypeStringRef);
  EXPECT_EQ(ResultType("globalLoc(\"3,4\")"), kZnExecTypePoint);
  // A node made while a module was bound finds its operation gone, and
  // raises the error that names it, after the modules change.
  ZnRuntimeInitialize();
  EXPECT_EQ(ResultType("the colorNames"), 0u);
  EXPECT_EQ(script_test::ErrorText(Znexecerrors),
            "1,0,0,colornames: Interface.ColorNames is not available in this engine");
  Znexecerrors->Clear();
  EXPECT_EQ(ResultType("abs(-2)"), kZnExecTypeDouble);
  EXPECT_EQ(ResultType("average(1, 2)"), kZnExecTypeDouble);
  EXPECT_EQ(ResultType("round(1.5)"), kZnExecTypeDouble);
  EXPECT_EQ(ResultType("baseconvert(10, 10, 2)"), kZnExecTypeStringRef);
}

TEST_F(FunctionTest, NumberLiteralsKeepTheirParsedNumber) {
  // With convertOctals on, the text "010" reads as octal 8, but a number
  // literal keeps the number it had when the script was parsed.
  ASSERT_TRUE(Load("global gLiteral, gText\n"
                   "on main\n"
                   "  put 010 + 1 into gLiteral\n"
                   "  put \"010\" + 1 into gText\n"
                   "end main\n"));
  ZnHandler* handler = nullptr;
  Held name(MakeName("main"));
  ASSERT_EQ(list_.FindHandler(kZnHandlerKindMessage, static_cast<ZnNameRef>(name.get()), &handler), 1);
  ZnExecContext context(nullptr, &list_, handler);
  context.flags |= kZnExecFlagConvertOctals;
  EXPECT_EQ(handler->Execute(context, nullptr), kZnExecStatusNormal);
  EXPECT_EQ(GlobalText("gLiteral"), "11");
  EXPECT_EQ(GlobalText("gText"), "9");
}

}  // namespace
