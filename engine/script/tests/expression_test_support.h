// Helpers of the expression parser and operator tests: stand-in variable
// and call nodes installed as the parser's services, a printer of trees as
// bracketed text, and readers of the error lists.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <typeinfo>

#include "engine/exec_context.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/literal.h"
#include "runtime/runtime_startup.h"
#include "script/operators.h"
#include "test_values.h"

namespace expression_test {

inline std::string Native(ZnStringRef string) {
  std::string text;
  uint32_t length = ZnStringGetLength(string);
  for (uint32_t i = 0; i < length; ++i) {
    ZnChar unit;
    ZnStringGetChars(string, i, 1, &unit);
    text.push_back(unit < 128 ? static_cast<char>(unit) : '?');
  }
  return text;
}

inline std::string ValueText(ZnValueRef value) {
  if (value == nullptr) return "<null>";
  uint32_t code = ZnValueGetTypeCode(value);
  if (code == kZnValueTypeCodeName) return Native(ZnNameGetString(static_cast<ZnNameRef>(value)));
  if (code == kZnValueTypeCodeString) return Native(static_cast<ZnStringRef>(value));
  return "<value>";
}

// A variable: evaluates to its name. A variable named "boom" counts its
// evaluations and fails with execution error 900.
inline int g_boom_evaluations = 0;

class TestVariable : public ZnExpression {
 public:
  explicit TestVariable(ZnNameRef name) : name_(ZnValueRetain(name)) {}
  ~TestVariable() override { ZnValueRelease(name_); }
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override {
    if (ZnStringIsEqualToCString(ZnNameGetString(name_), "boom", kZnStringOptionCaseless)) {
      ++g_boom_evaluations;
      ZnExecContextThrow(context, 900, nullptr);
      return;
    }
    // "arr" is the array {1: 1, 2: 4}, "arr2" the array {1: 10, 2: 20}.
    bool first = ZnStringIsEqualToCString(ZnNameGetString(name_), "arr", kZnStringOptionCaseless);
    bool second = ZnStringIsEqualToCString(ZnNameGetString(name_), "arr2", kZnStringOptionCaseless);
    if (first || second) {
      ZnArrayRef array = nullptr;
      EXPECT_TRUE(ZnArrayCreateMutable(&array));
      const double elements[2] = {first ? 1.0 : 10.0, first ? 4.0 : 20.0};
      for (int32_t i = 0; i < 2; ++i) {
        ZnNumberRef number = nullptr;
        EXPECT_TRUE(ZnNumberCreateWithReal(elements[i], &number));
        EXPECT_TRUE(ZnArrayStoreValueAtIndex(array, i + 1, number));
        ZnValueRelease(number);
      }
      r_value.bits = 0;
      EXPECT_TRUE(ZnArrayCopyAndRelease(array, &r_value.arrayref));
      r_value.type = kZnExecTypeArrayRef;
      return;
    }
    r_value.bits = 0;
    r_value.valueref = ZnValueRetain(name_);
    r_value.type = kZnExecTypeValueRef;
  }
  std::string Text() const { return Native(ZnNameGetString(name_)); }

 private:
  ZnNameRef name_;
};

// A script-function call: parses "(" expression ")" with the parser itself.
class TestCall : public ZnExpression {
 public:
  explicit TestCall(ZnNameRef name) : name_(ZnValueRetain(name)) {}
  ~TestCall() override {
    ZnValueRelease(name_);
    delete argument;
  }
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool) override {
    uint32_t type;
    if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenOpenParenthesis) return kZnParseError;
    if (ZnScriptCursorParseExpression(cursor, false, false, &argument) != kZnParseNormal) return kZnParseError;
    if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenCloseParenthesis) return kZnParseError;
    return kZnParseNormal;
  }
  std::string Text() const { return Native(ZnNameGetString(name_)) + "()"; }
  ZnExpression* argument = nullptr;

 private:
  ZnNameRef name_;
};

inline ZnParseStatus FindOrAdd(ZnScriptCursor&, ZnNameRef name, ZnValueRef, ZnExpression** r_expression) {
  *r_expression = new TestVariable(name);
  return kZnParseNormal;
}

inline ZnExpression* NewCall(ZnNameRef name) { return new TestCall(name); }

// Installs the stand-ins, starts the operator factory and clears the
// error lists around each test.
class ExpressionFixture : public testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(ZnErrorListsInitialize());
    ZnOperatorFactoryInitialize();
    ZnRuntimeInitialize();
    ZnExpressionParserServices services{};
    services.find_or_add_variable = FindOrAdd;
    services.new_script_call = NewCall;
    ZnExpressionParserSetServices(&services);
    Znexplicitvariables = false;
    g_boom_evaluations = 0;
    Znparseerrors->Clear();
    Znexecerrors->Clear();
  }
  void TearDown() override {
    ZnExpressionParserSetServices(nullptr);
    Znexplicitvariables = false;
    ZnErrorListsFinalize();
  }

  // Parses the whole text as one expression; *r_status gets the status.
  static ZnExpression* Parse(const char* text, ZnParseStatus* r_status, bool commas = false) {
    Held source(MakeString(text));
    ZnScriptCursor cursor(nullptr, nullptr, static_cast<ZnStringRef>(source.get()));
    ZnExpression* root = nullptr;
    *r_status = ZnScriptCursorParseExpression(cursor, false, commas, &root);
    return root;
  }

  static std::string ErrorText(ZnErrorList* list) {
    ZnStringRef text = nullptr;
    EXPECT_TRUE(list->CopyText(&text));
    std::string result = Native(text);
    ZnValueRelease(text);
    return result;
  }
};

inline const char* Symbol(const ZnExpression* node) {
  struct Row {
    const std::type_info& type;
    const char* symbol;
  };
  static const Row rows[] = {
      {typeid(ZnOpNot), "not"},         {typeid(ZnOpBitwiseNot), "bitnot"},
      {typeid(ZnOpPower), "^"},         {typeid(ZnOpMultiply), "*"},
      {typeid(ZnOpOver), "/"},          {typeid(ZnOpDiv), "div"},
      {typeid(ZnOpMod), "mod"},         {typeid(ZnOpWrap), "wrap"},
      {typeid(ZnOpAdd), "+"},           {typeid(ZnOpSubtract), "-"},
      {typeid(ZnOpConcatNode), "&"},    {typeid(ZnOpConcatWithSpace), "&&"},
      {typeid(ZnOpLessThan), "<"},      {typeid(ZnOpLessThanOrEqual), "<="},
      {typeid(ZnOpGreaterThan), ">"},   {typeid(ZnOpGreaterThanOrEqual), ">="},
      {typeid(ZnOpContains), "contains"}, {typeid(ZnOpNotEqual), "<>"},
      {typeid(ZnOpEqual), "="},         {typeid(ZnOpBitwiseAnd), "bitand"},
      {typeid(ZnOpBitwiseXor), "bitxor"}, {typeid(ZnOpBitwiseOr), "bitor"},
      {typeid(ZnOpAndNode), "and"},     {typeid(ZnOpOrNode), "or"},
      {typeid(ZnOpBeginsWith), "begins with"}, {typeid(ZnOpEndsWith), "ends with"},
      {typeid(ZnOpComma), ","},
  };
  for (const Row& row : rows)
    if (typeid(*node) == row.type) return row.symbol;
  return "?";
}

// Operands as their text, groups as {…}, operators as (left op right) or
// (op right).
inline std::string Shape(const ZnExpression* node) {
  if (node == nullptr) return "<none>";
  if (auto* literal = dynamic_cast<const ZnValueLiteral*>(node)) return ValueText(literal->Value());
  if (auto* variable = dynamic_cast<const TestVariable*>(node)) return variable->Text();
  if (auto* call = dynamic_cast<const TestCall*>(node)) return call->Text();
  // Built by appending: GCC 12 warns falsely about "literal" + string here.
  std::string out;
  if (dynamic_cast<const ZnOpGroupNode*>(node) != nullptr) {
    out.append("{").append(Shape(node->right)).append("}");
    return out;
  }
  if (auto* is = dynamic_cast<const ZnOpIsNode*>(node)) {
    static const char* forms[] = {"", "", "", "is", "is in", "is not", "is not in"};
    out.append("(").append(Shape(is->left)).append(" ").append(is->form < 7 ? forms[is->form] : "is?");
    out.append(" ").append(Shape(is->right)).append(")");
    return out;
  }
  std::string symbol = Symbol(node);
  out.append("(");
  if (node->left != nullptr) out.append(Shape(node->left)).append(" ");
  out.append(symbol).append(" ").append(Shape(node->right)).append(")");
  return out;
}


// Evaluates an expression text on a fresh execution context, as a script's
// "value" would: its value as text (by the context's conversions and number
// format), or, when parsing or evaluation fails, "parse error: " or
// "error: " and the text of that error list. The lists are cleared first.
// The script-level tests build on it.
inline std::string EvaluateToText(const char* text) {
  Znparseerrors->Clear();
  Znexecerrors->Clear();
  ZnParseStatus status;
  ZnExpression* root = ExpressionFixture::Parse(text, &status);
  if (status != kZnParseNormal) {
    delete root;
    return "parse error: " + ExpressionFixture::ErrorText(Znparseerrors);
  }
  ZnExecContext context;
  ZnExecValue value = ZnExecValueMakeNone();
  root->Eval(context, value);
  delete root;
  ZnValueRef result = nullptr;
  ZnStringRef result_text = nullptr;
  bool converted = !context.IsFailedStatus() && ZnExecValueToValueRef(context, value, &result) &&
                   ZnExecConvertToString(context, result, &result_text);
  ZnExecValueRelease(value);
  ZnValueRelease(result);
  if (!converted) {
    ZnValueRelease(result_text);
    return "error: " + ExpressionFixture::ErrorText(Znexecerrors);
  }
  std::string out = Native(result_text);
  ZnValueRelease(result_text);
  return out;
}

}  // namespace expression_test
