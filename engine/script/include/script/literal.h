// The values written directly in a script: a number or quoted string as it
// was written (and the value of a script constant), and a built-in constant
// of the constant table, which may carry a number beside its text.
#pragma once

#include "script/expression.h"

class ZnValueLiteral : public ZnExpression {
 public:
  // Retains the value (for a number token: the token's string, which keeps
  // its numeric value).
  explicit ZnValueLiteral(ZnValueRef value);
  ~ZnValueLiteral() override;

  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  // The value, retained, as exec type 1.
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  // A number, or a string that carries its number (number tokens do).
  bool EvalAsReadyNumber(ZnExecContext& context, double* r_number) override;
  bool ConstantNumber(double* r_number) const override;

  ZnValueRef Value() const { return value_; }

 private:
  ZnValueRef value_;
  // A number, or a string that carries its number (the cached number is
  // what every conversion of the string gives).
  bool numeric_ = false;
  double number_ = 0;
};

class ZnConstantLiteral : public ZnExpression {
 public:
  // Retains the text and copies the number; kZnConstantNoNumber (the
  // largest finite double) means the constant has no number.
  ZnConstantLiteral(ZnStringRef text, double number);
  ~ZnConstantLiteral() override;

  // The number as exec type 11 when there is one, else the text, retained,
  // as exec type 1.
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  bool EvalAsReadyNumber(ZnExecContext& context, double* r_number) override;
  bool ConstantNumber(double* r_number) const override;

  ZnStringRef Text() const { return text_; }
  double Number() const { return number_; }
  bool HasNumber() const;

 private:
  ZnStringRef text_;
  double number_;
};
