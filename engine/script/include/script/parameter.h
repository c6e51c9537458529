// Parameter parsing shared by functions, script-function calls, commands
// and statements: parenthesised lists into arrays of up to seven
// expressions, chains of parameter records, command parameter lists,
// modifier keys and time clauses. Every parser raises its own parse errors
// at the cursor and destroys what it made when it fails.
#pragma once

#include <cstdint>

#include "script/exec_value.h"
#include "script/expression.h"
#include "script/script_cursor.h"
#include "script/variable.h"


// Parse errors of the parameter parsers.
enum : uint16_t {
  kZnParseErrorBadParameter = 122,
  kZnParseErrorMissingOf = 123,
  kZnParseErrorMissingOpenParenthesis = 124,
  kZnParseErrorParameterListEnd = 125,
  kZnParseErrorParameterSeparator = 126,
  kZnParseErrorBadParameterExpression = 265,
  kZnParseErrorBadTimeExpression = 392,
  kZnParseErrorBadModifierKey = 393,
  kZnParseErrorBadCommandParameter = 394,
  kZnParseErrorCommandSeparator = 396,
  kZnParseErrorMissingModifierKey = 397,
  kZnParseErrorCommandToken = 399,
};

constexpr uint16_t kZnMaximumParameters = 7;

// One actual parameter: its position, its expression (none for an empty
// parameter or a value the engine supplies), the next parameter of the
// chain, the variable or container it is bound to and a value slot.
// Destroying a parameter destroys its expression and its container and
// releases its value, but not the rest of the chain (ZnParameterChainDelete
// does that).
class ZnParameter {
 public:
  ZnParameter() = default;
  ZnParameter(const ZnParameter&) = delete;
  ZnParameter& operator=(const ZnParameter&) = delete;
  ~ZnParameter();

  // Records the position and parses one expression with commas not allowed;
  // on failure parse error 265 at the recorded position.
  ZnParseStatus Parse(ZnScriptCursor& cursor);

  // Store a value, keeping the bound variable and container: retained (its
  // type from the type code), typed (a plain type unchanged), a double.
  bool SetValue(ZnValueRef new_value);
  bool SetTyped(const ZnExecValue& new_value);
  void SetNumber(double number);
  // The same, dropping the bound variable.
  bool SetValueAndUnbind(ZnValueRef new_value);
  bool SetTypedAndUnbind(const ZnExecValue& new_value);
  // Takes the typed value over (the record is left cleared), dropping the
  // bound variable and container.
  void TakeTypedAndUnbind(ZnExecValue& x_value) {
    DropContainer();
    variable = nullptr;
    ZnExecValueReleaseInline(value);
    value = x_value;
    x_value = ZnExecValueMakeNone();
  }
  // Takes ownership of the container (the old one is deleted).
  void BindContainer(ZnContainer* new_container);
  // Binds the parameter to a whole variable: its container is held in the
  // parameter itself, so that a call that passes a variable allocates
  // nothing.
  void BindWholeVariable(ZnVariable* whole, bool case_sensitive);
  // Deletes the container, drops the variable and releases the value.
  void Clear();

  // The container the expression names; false without an expression or
  // when it names none.
  bool EvalContainer(ZnExecContext& context, ZnContainer*& r_container);
  // The bound variable's typed value, else the container's, else a copy of
  // the stored value.
  bool Eval(ZnExecContext& context, ZnExecValue& r_value);
  // The stored value when there is one, else the expression evaluated
  // (error 380), else the empty string.
  bool EvalTyped(ZnExecContext& context, ZnExecValue& r_value);
  // The stored value, else the expression as a value (error 380), else "".
  bool EvalValue(ZnExecContext& context, ZnValueRef* r_value);
  // The bound variable's, the container's or the stored value, else "";
  // retained.
  bool EvalValueRef(ZnExecContext& context, ZnValueRef* r_value);
  // The current value as a retained copy: the bound variable's, else the
  // container's, else the stored one.
  bool CopyValue(ZnValueRef* r_value);
  // The stored value, a plain type converted in place first; not retained.
  ZnValueRef GetValueRef();
  ZnVariable* GetVariable() const { return variable; }
  ZnContainer* GetContainer() const { return container; }
  // Whether the expression is a variable reference, the only kind of node
  // that can name a variable or a container: a call binds any other
  // parameter to its value without asking the node for either.
  bool MayNameContainer() {
    if (classified_ != expression) Classify();
    return names_container_;
  }

  uint16_t line = 0;
  uint16_t column = 0;
  ZnExpression* expression = nullptr;
  ZnParameter* next = nullptr;
  // Not owned.
  ZnVariable* variable = nullptr;
  // Owned (or whole_variable_ itself).
  ZnContainer* container = nullptr;
  ZnExecValue value = ZnExecValueMakeNone();

 private:
  void DropContainer();
  void Classify();

  // The container of a whole variable (no keys).
  ZnContainer whole_variable_;
  // The expression MayNameContainer last looked at, and its answer.
  const ZnExpression* classified_ = nullptr;
  bool names_container_ = false;
};

// Execution error of a parameter evaluated on demand.
constexpr uint16_t kZnExecErrorParameter = 380;

// Binds the parameter for a call: to the container its expression names
// (so the callee can write into it), else to its value evaluated once
// (error `code` when that fails, status 0). An empty parameter holds "".
bool ZnParameterBind(ZnExecContext& context, ZnParameter& parameter, uint16_t code);

// Destroys a chain from its first parameter.
void ZnParameterChainDelete(ZnParameter* first);
// Destroys the expressions of an array, the last first.
void ZnExpressionArrayDelete(ZnExpression** array, uint16_t count);

// "(" expression { "," expression } ")" with at most seven expressions:
// 124 without "(", 122 for an expression that fails, 125 after the seventh
// or at the end of the input, 126 for another separator. On failure the
// array is empty again.
ZnParseStatus ZnExpressionParseParameterList(ZnScriptCursor& cursor, ZnExpression* r_array[kZnMaximumParameters],
                                             uint16_t* r_count);
// "()" only.
ZnParseStatus ZnExpressionParseNoParameters(ZnScriptCursor& cursor);

// Fixed counts over the list. After "the" the one-parameter forms take "of"
// or "on" and an operand instead of parentheses. A count outside the range
// fails without an error of its own (the function's parse reports it);
// outputs beyond the count given are left alone.
ZnParseStatus ZnExpressionParseOptionalParameter(ZnScriptCursor& cursor, bool after_the, ZnExpression** r_first);
ZnParseStatus ZnExpressionParseOneParameter(ZnScriptCursor& cursor, bool after_the, ZnExpression** r_first);
ZnParseStatus ZnExpressionParseOneOrTwoParameters(ZnScriptCursor& cursor, bool after_the, ZnExpression** r_first,
                                                  ZnExpression** r_second);
ZnParseStatus ZnExpressionParseTwoParameters(ZnScriptCursor& cursor, ZnExpression** r_first,
                                             ZnExpression** r_second);
ZnParseStatus ZnExpressionParseTwoOrThreeParameters(ZnScriptCursor& cursor, ZnExpression** r_first,
                                                    ZnExpression** r_second, ZnExpression** r_third);
ZnParseStatus ZnExpressionParseThreeParameters(ZnScriptCursor& cursor, ZnExpression** r_first,
                                               ZnExpression** r_second, ZnExpression** r_third);
ZnParseStatus ZnExpressionParseFourOrFiveParameters(ZnScriptCursor& cursor, ZnExpression* r_array[5]);
ZnParseStatus ZnExpressionParseSixParameters(ZnScriptCursor& cursor, ZnExpression* r_array[6]);

// "(" parameter { "," parameter } ")" into a chain: 124 without "(", 122
// for a parameter that fails, 125 at the end of the input, 126 for another
// separator; ")" right after a "," appends one empty parameter.
ZnParseStatus ZnExpressionParseParameterChain(ZnScriptCursor& cursor, ZnParameter** r_first);

// Whether the cursor's current word is "else" of the statement table, which
// ends a command's parameters and a put without destination.
bool ZnTokenIsElse(ZnScriptCursor& cursor);

// Command parameters up to the line end or "else" (left unread): 394 for a
// parameter that fails (also after a final ","), 396 for another separator,
// 399 when the lexer fails. A line that ends at once gives no parameters.
ZnParseStatus ZnParseCommandParameters(ZnScriptCursor& cursor, ZnParameter** r_first);

// Modifier-key flags.
enum : uint16_t {
  kZnModifierShift = 1,
  kZnModifierCommand = 2,
  kZnModifierOption = 4,
};
// Modifier key words separated by ",": 393 for another word, 396 for
// another separator, 397 when no key can be read.
ZnParseStatus ZnParseModifierKeys(ZnScriptCursor& cursor, uint16_t* r_flags);

// Time units: the function ids of the unit words.
enum : uint16_t {
  kZnTimeUnitMilliseconds = 129,
  kZnTimeUnitSeconds = 191,
  kZnTimeUnitTicks = 236,
};
// A unit word ("milliseconds", "seconds", "second", "ticks" and their short
// forms) into *x_unit: 1 when one was read, 4 (nothing read, the unit left
// alone) when the next token is no unit.
ZnParseStatus ZnParseTimeUnit(ZnScriptCursor& cursor, uint16_t* x_unit);
// "in" expression [unit]; without "in" nothing is read and the expression
// is none. 392 when the expression fails. The unit defaults to ticks.
ZnParseStatus ZnParseTimeClause(ZnScriptCursor& cursor, ZnExpression** r_expression, uint16_t* r_unit);
