// The base of every expression node. Expressions form binary trees built by
// the expression parser; each node owns its left and right operands, so
// deleting the root deletes the whole tree.
#pragma once

#include <cstdint>

#include "script/exec_value.h"
#include "script/script_cursor.h"

class ZnExecContext;
struct ZnContainer;
class ZnVariable;
class ZnVariableRef;

// Precedence ranks used while a tree is built.
constexpr uint32_t kZnExpressionRankGroup = 1;
constexpr uint32_t kZnExpressionRankComma = 9;
constexpr uint32_t kZnExpressionRankUnary = 13;
constexpr uint32_t kZnExpressionRankOperand = 14;

class ZnExpression {
 public:
  ZnExpression() = default;
  ZnExpression(const ZnExpression&) = delete;
  ZnExpression& operator=(const ZnExpression&) = delete;
  // Destroys the left and right operands.
  virtual ~ZnExpression();

  // Records the position and succeeds; after_the says that "the" came
  // before the node's first token.
  virtual ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the);
  // Fills r_value; the outcome is left in the context's status. The base
  // can produce nothing: it reports that on standard error and sets status 0.
  virtual void Eval(ZnExecContext& context, ZnExecValue& r_value);
  // False: the node is not a container.
  virtual bool EvalContainer(ZnExecContext& context, ZnContainer*& r_container);
  // None.
  virtual ZnVariable* EvalVariable(ZnExecContext& context);
  // None.
  virtual ZnVariableRef* GetRootVariableRef();
  // For a node whose number is at hand (a literal that stands for a number,
  // a variable that holds a real): that number, without an evaluation and
  // without side effects (true). False for every other node: the caller
  // evaluates as usual.
  virtual bool EvalAsReadyNumber(ZnExecContext& context, double* r_number);
  // For a node that stands for the same number at every evaluation (a
  // literal number): that number (true). False for every other node.
  virtual bool ConstantNumber(double* r_number) const;
  // For a condition whose answer is at hand (a comparison of two numbers
  // at hand): that answer, without side effects (true). False for every
  // other node: the caller evaluates as usual.
  virtual bool EvalAsReadyBool(ZnExecContext& context, bool* r_bool);

  // Line of the cursor; column of the previous token's start, or 1 when that
  // start lies on an earlier line.
  void SetPosition(const ZnScriptCursor& cursor);

  // Evaluates into a temporary and, unless the status is then 0, 10 or 11,
  // converts it to the wanted exec type into r_value (which is left alone
  // otherwise).
  void EvalAsType(ZnExecContext& context, uint32_t type, ZnExecValue& r_value);

  uint16_t line = 0;
  uint16_t column = 0;
  uint32_t rank = kZnExpressionRankOperand;
  // Not owned; kept while the tree is built.
  ZnExpression* parent = nullptr;
  // Owned operands (a unary operator keeps its operand on the right).
  ZnExpression* left = nullptr;
  ZnExpression* right = nullptr;
};

// The column that a node or statement records from the cursor.
uint16_t ZnScriptCursorNodeColumn(const ZnScriptCursor& cursor);
