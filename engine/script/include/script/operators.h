// The operator nodes of expressions and the operator factory that builds
// them by operator id (the ids of keyword table 8). Each class sets its
// precedence rank in its constructor; the expression parser inserts the
// node by that rank. Evaluation reads the operands through the execution
// context and reports through its status: nothing is stored on failure.
#pragma once

#include <cstdint>

#include "script/expression.h"
#include "script/expression_classes.h"

// Operator ids.
enum : int16_t {
  kZnOperatorGroup = 1,
  kZnOperatorNot = 2,
  kZnOperatorBitwiseNot = 3,
  kZnOperatorPower = 4,
  kZnOperatorThere = 5,
  kZnOperatorMultiply = 6,
  kZnOperatorOver = 7,
  kZnOperatorDiv = 8,
  kZnOperatorMod = 9,
  kZnOperatorAdd = 10,
  kZnOperatorSubtract = 11,
  kZnOperatorConcat = 12,
  kZnOperatorConcatWithSpace = 13,
  kZnOperatorLessThan = 14,
  kZnOperatorLessThanOrEqual = 15,
  kZnOperatorGreaterThanOrEqual = 16,
  kZnOperatorGreaterThan = 17,
  kZnOperatorContains = 18,
  kZnOperatorNotEqual = 19,
  kZnOperatorEqual = 20,
  kZnOperatorIs = 21,
  kZnOperatorBitwiseAnd = 22,
  kZnOperatorBitwiseXor = 23,
  kZnOperatorBitwiseOr = 24,
  kZnOperatorAnd = 25,
  kZnOperatorOr = 26,
  kZnOperatorWrap = 27,
  kZnOperatorBeginsWith = 28,
  kZnOperatorEndsWith = 29,
  kZnOperatorCount = 30,
};

// Whether an order (-1, 0 or 1, as ZnNumbersCompare gives it) answers the
// comparison operator: "=" and the others ask for 0.
inline bool ZnOperatorOrderMatches(int16_t id, int32_t order) {
  switch (id) {
    case kZnOperatorLessThan:
      return order < 0;
    case kZnOperatorLessThanOrEqual:
      return order <= 0;
    case kZnOperatorGreaterThanOrEqual:
      return order >= 0;
    case kZnOperatorGreaterThan:
      return order > 0;
    case kZnOperatorNotEqual:
      return order != 0;
    default:
      return order == 0;
  }
}

// "with" after "begins" or "ends" is missing.
constexpr uint16_t kZnParseErrorMissingWith = 473;

// Fills the factory's table; until then every id gives a plain node.
void ZnOperatorFactoryInitialize();
void ZnOperatorFactoryFinalize();
// A new node of the operator's class with its rank set (the caller owns
// it); a plain expression node for an id without a class; null when memory
// runs out.
ZnExpression* ZnNewOperator(int16_t id);

// ---- Prefix operators ----

class ZnOpNot : public ZnExpression {
 public:
  ZnOpNot() { rank = kZnExpressionRankUnary; }
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  // The opposite of an operand whose answer is at hand.
  bool EvalAsReadyBool(ZnExecContext& context, bool* r_bool) override;
};

class ZnOpBitwiseNot : public ZnExpression {
 public:
  ZnOpBitwiseNot() { rank = kZnExpressionRankUnary; }
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};

// ---- Evaluating forms of the classes of expression_classes.h ----

// The value of the parenthesised expression, passed through.
class ZnOpGroupNode : public ZnOpGroup {
 public:
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  // The number or answer at hand of the expression inside.
  bool EvalAsReadyNumber(ZnExecContext& context, double* r_number) override;
  bool EvalAsReadyBool(ZnExecContext& context, bool* r_bool) override;
};

class ZnOpConcatNode : public ZnOpConcat {
 public:
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;

  // What evaluating the operands gave.
  enum class Pieces { kText, kData, kFailed };
  // Evaluates both operands as Eval does, stopping short of joining them:
  // kText with each piece a plain double or a string (for appending them
  // one after the other); kData with both joined into r_joined; kFailed
  // with the operand's error raised.
  Pieces EvalPieces(ZnExecContext& context, ZnExecValue (&r_pieces)[2], ZnExecValue& r_joined);
  // Joins the text pieces of EvalPieces into the buffer when both are
  // native and fit (numbers are written under the number format): true
  // with the length and the pieces consumed; false, nothing consumed,
  // otherwise.
  static bool JoinNativeInto(ZnExecContext& context, ZnExecValue (&x_pieces)[2], ZnNativeChar* r_chars,
                             uint32_t capacity, uint32_t* r_length);
  // Joins the text pieces as Eval does (consumed) into r_value.
  static void JoinPieces(ZnExecContext& context, ZnExecValue (&x_pieces)[2], ZnExecValue& r_value);
};

// Evaluates the right operand only when the left one is true.
class ZnOpAndNode : public ZnOpAnd {
 public:
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  // At hand when the left answer is false, or both answers are at hand.
  bool EvalAsReadyBool(ZnExecContext& context, bool* r_bool) override;
};

// Evaluates the right operand only when the left one is false.
class ZnOpOrNode : public ZnOpOr {
 public:
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  // At hand when the left answer is true, or both answers are at hand.
  bool EvalAsReadyBool(ZnExecContext& context, bool* r_bool) override;
};

// The forms of "is".
enum : uint32_t {
  kZnIsFormAmong = 1,
  kZnIsFormNotAmong = 2,
  kZnIsFormIs = 3,
  kZnIsFormIn = 4,
  kZnIsFormIsNot = 5,
  kZnIsFormNotIn = 6,
  kZnIsFormWithin = 7,
  kZnIsFormNotWithin = 8,
  // Among the keys of the drag data (9, not 10), the clipboard data (11,
  // 12), the raw clipboard data (13, 14), the raw drag data (15, 16), the
  // full clipboard data (17, 18) and the full drag data (19, 20).
  kZnIsFormAmongPasteboardFirst = 9,
  kZnIsFormAmongPasteboardLast = 20,
  kZnIsFormStrictly = 21,
  kZnIsFormNotStrictly = 22,
};

// The chunk type of "is among the keys of".
constexpr uint32_t kZnIsChunkTypeKeys = 74;

// Parse errors of "is" and "there is".
enum : uint16_t {
  kZnParseErrorIsChunkWord = 203,
  kZnParseErrorIsTypeWord = 204,
  kZnParseErrorIsNothing = 205,
  kZnParseErrorIsWord = 206,
  kZnParseErrorThereIsOperand = 416,
  kZnParseErrorThereIsNoIs = 417,
  kZnParseErrorThereIsObject = 418,
  kZnParseErrorStrictlyNoType = 562,
  kZnParseErrorStrictlyBinary = 563,
  kZnParseErrorStrictlyKind = 564,
};

// "is" in all its forms. Parse reads the words after "is" (operator_is.cpp);
// the forms that read their own subject ("x is a number") return
// kZnParseNodeComplete, and the parser moves the subject to the right. The
// comparisons ("is", "is not") and "is in" evaluate with the comparison and
// text operations of the operators; every other form calls its runtime
// operation by name (operator_is.cpp).
class ZnOpIsNode : public ZnOpIs {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;

 private:
  ZnParseStatus ParseStrictly(ZnScriptCursor& cursor, bool negated);
  ZnParseStatus ParseTypeWord(ZnScriptCursor& cursor);
  ZnParseStatus ParseAmong(ZnScriptCursor& cursor, bool negated);
  void EvalTest(ZnExecContext& context, ZnExecValue& r_value);
  void EvalAmong(ZnExecContext& context, ZnExecValue& r_value);
};

// "there is" (and "there is not") a file, folder, process, url or object.
class ZnOpThereIsNode : public ZnOpThereIs {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};

// How an operator node reads an operand's number at hand, found from the
// operand's class when the node first runs: a constant read once, a node
// that may have a number at hand asked, a variable reference asked without
// a virtual call, or a node that never has one (a call) evaluated at once.
struct ZnReadyOperand {
  enum Kind : uint8_t { kAsk, kConstant, kEval, kVariable };
  uint8_t kind = kAsk;
  // The number of a constant.
  double number = 0;
};

// ---- Arithmetic ----

// Both operands as numbers; a prefix "+" or "-" starts from 0.
class ZnOpArithmetic : public ZnExpression {
 public:
  ZnOpArithmetic(int16_t id, uint32_t node_rank) : operator_id(id) { rank = node_rank; }
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  // Multiply, "/", mod, add and subtract of two operands whose numbers are
  // at hand (literals, variables), where the operation cannot fail.
  bool EvalAsReadyNumber(ZnExecContext& context, double* r_number) override;
  // The same, inline, for the nodes that ask an arithmetic operand directly.
  [[gnu::always_inline]] bool ReadyNumber(ZnExecContext& context, double* r_number) {
    if (ready_ != nullptr) [[likely]]
      return ready_(*this, context, r_number);
    return ReadyNumberUnprepared(context, r_number);
  }
  int16_t operator_id;

 private:
  friend struct ZnOpArithmeticReadyForms;
  // The quick operation over the operands' numbers at hand, made for the
  // node's operation and the kinds of its two operands.
  using ReadyForm = bool (*)(ZnOpArithmetic& node, ZnExecContext& context, double* r_number);
  // Eval made for the node's operation and operands: a quick form with the
  // operands evaluated in full where it gives no number, or two operands
  // evaluated in full (calls).
  using EvaluatedForm = void (*)(ZnOpArithmetic& node, ZnExecContext& context, ZnExecValue& r_value);
  // ReadyNumber before the node is prepared (or with no quick form).
  bool ReadyNumberUnprepared(ZnExecContext& context, double* r_number);
  // What the node learns of itself once its tree is complete (at the first
  // evaluation): its row, its quick operation and its constant operands.
  void Prepare();
  // Evaluates the operands and runs the operation (numbers or arrays). Kept
  // apart, so that the quick path of Eval needs only a small frame.
  [[gnu::noinline]] void EvalOperands(ZnExecContext& context, ZnExecValue& r_value);
  // EvalOperands from the left operand's value on (consumed): evaluates the
  // right one and combines them.
  void EvalRightAndCombine(ZnExecContext& context, ZnExecValue& x_left_value, ZnExecValue& r_value);
  // Combines two operand values (consumed), numbers or arrays.
  void Combine(ZnExecContext& context, ZnExecValue& x_left_value, ZnExecValue& x_right_value, ZnExecValue& r_value);
  // Not yet prepared, prepared, or prepared with a quick operation whose
  // operands are both leaves (or a prefix operator's one) that may have
  // numbers at hand, which are asked for them.
  enum ReadyState : uint8_t { kUnprepared, kPrepared, kPreparedReady };
  uint8_t ready_state_ = kUnprepared;
  uint8_t quick_ = 0;
  // How often the forms that read plain operands found none, up to the
  // count at which the node takes the general forms.
  uint8_t plain_misses_ = 0;
  // The index of the operator's row in the operation table; -1 for none.
  int8_t row_ = -1;
  ZnReadyOperand left_ready_;
  ZnReadyOperand right_ready_;
  // Set when the state is kPreparedReady.
  ReadyForm ready_ = nullptr;
  // Set, once prepared, with ready_ or for two operands evaluated in full.
  EvaluatedForm evaluated_ = nullptr;
};

class ZnOpPower : public ZnExpression {
 public:
  ZnOpPower() { rank = 12; }
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};

class ZnOpMultiply : public ZnOpArithmetic {
 public:
  ZnOpMultiply() : ZnOpArithmetic(kZnOperatorMultiply, 11) {}
};
class ZnOpOver : public ZnOpArithmetic {
 public:
  ZnOpOver() : ZnOpArithmetic(kZnOperatorOver, 11) {}
};
class ZnOpDiv : public ZnOpArithmetic {
 public:
  ZnOpDiv() : ZnOpArithmetic(kZnOperatorDiv, 11) {}
};
class ZnOpMod : public ZnOpArithmetic {
 public:
  ZnOpMod() : ZnOpArithmetic(kZnOperatorMod, 11) {}
};
class ZnOpWrap : public ZnOpArithmetic {
 public:
  ZnOpWrap() : ZnOpArithmetic(kZnOperatorWrap, 11) {}
};
class ZnOpAdd : public ZnOpArithmetic {
 public:
  ZnOpAdd() : ZnOpArithmetic(kZnOperatorAdd, 10) {}
};
class ZnOpSubtract : public ZnOpArithmetic {
 public:
  ZnOpSubtract() : ZnOpArithmetic(kZnOperatorSubtract, 10) {}
};

// ---- Text ----

class ZnOpConcatWithSpace : public ZnExpression {
 public:
  ZnOpConcatWithSpace() { rank = 9; }
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};

// "contains", "begins with" and "ends with": both operands as strings.
class ZnOpTextTest : public ZnExpression {
 public:
  explicit ZnOpTextTest(int16_t id) : operator_id(id) { rank = 8; }
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  int16_t operator_id;
};

class ZnOpContains : public ZnOpTextTest {
 public:
  ZnOpContains() : ZnOpTextTest(kZnOperatorContains) {}
};

// Requires "with" after its keyword (parse error 473).
class ZnOpBeginsWith : public ZnOpTextTest {
 public:
  ZnOpBeginsWith() : ZnOpTextTest(kZnOperatorBeginsWith) {}
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
};

class ZnOpEndsWith : public ZnOpTextTest {
 public:
  ZnOpEndsWith() : ZnOpTextTest(kZnOperatorEndsWith) {}
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
};

// ---- Comparisons ----

// The answer of a comparison's quick form: false, true, or none at hand.
enum ZnReadyAnswer : uint8_t { kZnReadyFalse = 0, kZnReadyTrue = 1, kZnReadyNone = 2 };
[[gnu::always_inline]] inline ZnReadyAnswer ZnReadyAnswerOf(bool answer) {
  return answer ? kZnReadyTrue : kZnReadyFalse;
}

// Numbers compare as numbers, anything else as text under the context's
// string options.
class ZnOpComparison : public ZnExpression {
 public:
  ZnOpComparison(int16_t id, uint32_t node_rank) : operator_id(id) { rank = node_rank; }
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  // Two operands whose numbers are at hand compare at once.
  bool EvalAsReadyBool(ZnExecContext& context, bool* r_bool) override;
  // The same, inline, for the statements that test a comparison directly,
  // with the answer in a register.
  [[gnu::always_inline]] ZnReadyAnswer ReadyAnswer(ZnExecContext& context) {
    if (ready_ != nullptr) [[likely]]
      return ready_(*this, context);
    return ReadyAnswerUnprepared(context);
  }
  int16_t operator_id;

 private:
  friend struct ZnOpComparisonReadyForms;
  // The comparison of the operands' numbers at hand, made for the node's
  // operator and the kinds of its two operands.
  using ReadyForm = ZnReadyAnswer (*)(ZnOpComparison& node, ZnExecContext& context);
  // ReadyAnswer before the node is prepared (or with no quick form).
  [[gnu::noinline]] ZnReadyAnswer ReadyAnswerUnprepared(ZnExecContext& context);
  // Reads how to find the operands' numbers and the orders that answer
  // true, once.
  void Prepare();
  // Not yet prepared, prepared, or prepared with both operands there and
  // each of them one that may have a number at hand.
  enum ReadyState : uint8_t { kUnprepared, kPrepared, kPreparedReady };
  uint8_t ready_state_ = kUnprepared;
  // As for the arithmetic nodes: misses of the plain form.
  uint8_t plain_misses_ = 0;
  ZnReadyOperand left_ready_;
  ZnReadyOperand right_ready_;
  // The left operand when it is arithmetic (i mod 3 = 0), asked directly.
  ZnOpArithmetic* left_arithmetic_ = nullptr;
  // Set when the state is kPreparedReady.
  ReadyForm ready_ = nullptr;
  // For a whole constant on the right below 2^48: one less and one more
  // than it. A number at or beyond them is never equal to the constant
  // within the tolerance, and orders as it stands.
  double below_ = 0;
  double above_ = 0;
};

class ZnOpLessThan : public ZnOpComparison {
 public:
  ZnOpLessThan() : ZnOpComparison(kZnOperatorLessThan, 8) {}
};
class ZnOpLessThanOrEqual : public ZnOpComparison {
 public:
  ZnOpLessThanOrEqual() : ZnOpComparison(kZnOperatorLessThanOrEqual, 8) {}
};
class ZnOpGreaterThanOrEqual : public ZnOpComparison {
 public:
  ZnOpGreaterThanOrEqual() : ZnOpComparison(kZnOperatorGreaterThanOrEqual, 8) {}
};
class ZnOpGreaterThan : public ZnOpComparison {
 public:
  ZnOpGreaterThan() : ZnOpComparison(kZnOperatorGreaterThan, 8) {}
};
class ZnOpNotEqual : public ZnOpComparison {
 public:
  ZnOpNotEqual() : ZnOpComparison(kZnOperatorNotEqual, 7) {}
};
class ZnOpEqual : public ZnOpComparison {
 public:
  ZnOpEqual() : ZnOpComparison(kZnOperatorEqual, 7) {}
};

// ---- Bitwise ----

class ZnOpBitwise : public ZnExpression {
 public:
  ZnOpBitwise(int16_t id, uint32_t node_rank) : operator_id(id) { rank = node_rank; }
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  int16_t operator_id;
};

class ZnOpBitwiseAnd : public ZnOpBitwise {
 public:
  ZnOpBitwiseAnd() : ZnOpBitwise(kZnOperatorBitwiseAnd, 6) {}
};
class ZnOpBitwiseXor : public ZnOpBitwise {
 public:
  ZnOpBitwiseXor() : ZnOpBitwise(kZnOperatorBitwiseXor, 5) {}
};
class ZnOpBitwiseOr : public ZnOpBitwise {
 public:
  ZnOpBitwiseOr() : ZnOpBitwise(kZnOperatorBitwiseOr, 4) {}
};
