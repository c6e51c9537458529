// The function classes that the function table describes row by row: the
// functions without a parameter, with one parameter and with a parameter
// list. Each node keeps its row and the runtime operation that the row
// names, looked up when it is first evaluated (and again only when the
// binding changes); a node whose operation is not bound fails its
// evaluation with the error that names it.
#pragma once

#include <cstdint>

#include "script/expression_classes.h"
#include "script/function_table.h"
#include "script/runtime_binding.h"

class ZnParameter;

// The numbers that a list function gathers from its parameters: a few in
// place, more on the heap.
class ZnFunctionNumbers {
 public:
  ZnFunctionNumbers() = default;
  ZnFunctionNumbers(const ZnFunctionNumbers&) = delete;
  ZnFunctionNumbers& operator=(const ZnFunctionNumbers&) = delete;
  ~ZnFunctionNumbers();

  // False when memory runs out (error pending).
  bool Append(double value);
  double* Values() { return heap_ != nullptr ? heap_ : inline_; }
  uint32_t Count() const { return count_; }

 private:
  static constexpr uint32_t kInline = 16;
  double inline_[kInline];
  double* heap_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = kInline;
};

// The calling shape of the operation that the row's class calls.
ZnMethodShape ZnFunctionShapeOfRow(const ZnFunctionRow& row);

// "the f" or "f()" (or the row's other forms).
class ZnFuncNoParameter : public ZnFunction {
 public:
  explicit ZnFuncNoParameter(const ZnFunctionRow& function_row);
  ~ZnFuncNoParameter() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;

 private:
  ZnMethodLookup method_;
  ZnMethodShape shape_;
  // The parameter of the optional-parameter form, when one was written.
  ZnExpression* parameter_ = nullptr;
};

// "the f of factor", "the f on factor" or "f(expression)".
class ZnUnaryFunction : public ZnFunction {
 public:
  explicit ZnUnaryFunction(const ZnFunctionRow& function_row);
  ~ZnUnaryFunction() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;

 private:
  ZnMethodLookup method_;
  ZnMethodShape shape_;
  ZnExpression* parameter_ = nullptr;
};

// "f(p1, p2, ...)": the parameters become a list of numbers for the
// statistics operation.
class ZnListFunction : public ZnFunction {
 public:
  explicit ZnListFunction(const ZnFunctionRow& function_row);
  ~ZnListFunction() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;

  // The numbers of the parameters: one parameter holding an array gives its
  // elements, one holding anything else is split at commas (an empty piece
  // is 0), several give one number each (an empty parameter is 0). False
  // after error 220.
  bool EvalParamsAsReals(ZnExecContext& context, ZnFunctionNumbers& x_numbers);

 private:
  ZnMethodLookup method_;
  ZnMethodShape shape_;
  ZnParameter* parameters_ = nullptr;
};
