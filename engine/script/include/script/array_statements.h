// The statements that turn a variable's value between delimited text and an
// array, or merge another array into it, storing the result back into the
// same variable or element: "combine" and "split" (one class), "intersect"
// and "union" (another). The work is the runtime's Arrays operations.
#pragma once

#include <cstdint>

#include "script/statement.h"

class ZnExpression;
class ZnVariableRef;

// Errors of the four statements.
enum : uint16_t {
  kZnParseErrorArrayVariable = 14,
  kZnParseErrorArrayPreposition = 15,
  kZnParseErrorArrayDelimiter = 16,
  kZnParseErrorArrayAsSet = 523,
  kZnExecErrorArrayStatement = 23,
};

// The delimiter forms of combine and split.
enum : uint8_t {
  kZnSplitFormDelimiters = 0,
  kZnSplitFormByRow = 1,
  kZnSplitFormByColumn = 2,
};

// ("combine" | "split") variable ("with" | "by" | "using")
//   ("row" | "column" | factor ["and" factor]) ["as" "set"]
class ZnSplitStatement : public ZnStatement {
 public:
  explicit ZnSplitStatement(bool combine_form) : combine(combine_form) {}
  ~ZnSplitStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  ZnVariableRef* variable = nullptr;
  // The element (or set) delimiter and the key delimiter, single factors.
  ZnExpression* first_delimiter = nullptr;
  ZnExpression* second_delimiter = nullptr;
  bool combine;
  uint8_t form = kZnSplitFormDelimiters;
  bool as_set = false;

 private:
  // The new value of the variable, or null (the context may have failed).
  ZnValueRef Convert(ZnExecContext& context, ZnValueRef value, ZnStringRef first, ZnStringRef second);
};

// ("intersect" | "union") variable ["with" | "by"] factor ["recursively"]
class ZnUnionStatement : public ZnStatement {
 public:
  explicit ZnUnionStatement(bool intersect_form) : intersect(intersect_form) {}
  ~ZnUnionStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  ZnVariableRef* variable = nullptr;
  ZnExpression* source = nullptr;
  bool intersect;
  bool recursively = false;
};

// Registers combine (15), split (113), intersect (56) and union (127) with
// the statement factory.
void ZnArrayStatementsRegister();
