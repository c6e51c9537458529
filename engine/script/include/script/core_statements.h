// The core statements that move values and do arithmetic on containers.
#pragma once

#include <cstdint>

#include "script/exec_value.h"
#include "script/statement.h"

class ZnChunk;
class ZnOpArithmetic;
class ZnOpConcatNode;
class ZnExpression;
class ZnVariableRef;
struct ZnContainer;

// ---- put and get ---------------------------------------------------------------

// Destination kinds of put.
enum : uint8_t {
  kZnPutKindNone = 0,
  kZnPutKindAfter = 1,
  kZnPutKindBefore = 4,
  kZnPutKindInto = 7,
  kZnPutKindHeader = 15,
  kZnPutKindNewHeader = 16,
  kZnPutKindContent = 17,
  kZnPutKindMarkup = 18,
  kZnPutKindBinary = 19,
  kZnPutKindCookie = 20,
};

// Flag bits of put.
enum : uint8_t {
  kZnPutFlagUnicode = 0x01,
  // The source and the destination name the same variable.
  kZnPutFlagSameVariable = 0x02,
};

// Errors of put and get.
enum : uint16_t {
  kZnParseErrorPutDestination = 300,
  kZnParseErrorPutSource = 301,
  kZnParseErrorPutPreposition = 302,
  kZnParseErrorGetExpression = 147,
  kZnExecErrorPutConversion = 85,
  kZnExecErrorGetSource = 223,
  kZnExecErrorPutSource = 465,
  kZnExecErrorPutOutput = 467,
};

class ZnPutStatement : public ZnStatement {
 public:
  ~ZnPutStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  ZnExpression* source = nullptr;
  // The source when it is a concatenation ("&"): put after a variable then
  // appends the two pieces without joining them first.
  ZnOpConcatNode* concatenation = nullptr;
  // None for the message box and the output channels.
  ZnChunk* destination = nullptr;
  // Set for "msg", "message" and "box" (the kind says into, after or before).
  bool message_box = false;
  uint8_t kind = kZnPutKindNone;
  uint8_t flags = 0;
  ZnExpression* cookie_name = nullptr;
  ZnExpression* cookie_path = nullptr;
  ZnExpression* cookie_domain = nullptr;
  ZnExpression* cookie_expires = nullptr;
  bool cookie_secure = false;
  bool cookie_httponly = false;
};

class ZnGetStatement : public ZnStatement {
 public:
  ~ZnGetStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  ZnExpression* expression = nullptr;
};

// Registers put (83) and get (44) with the statement factory.
void ZnPutStatementsRegister();

// ---- add, subtract, multiply, divide --------------------------------------------

// The operation a statement computes.
enum : uint8_t {
  kZnArithmeticAdd = 0,
  kZnArithmeticSubtract = 1,
  kZnArithmeticMultiply = 2,
  kZnArithmeticDivide = 3,
};

// The shared layout of the four arithmetic statements.
class ZnArithmeticStatement : public ZnStatement {
 public:
  explicit ZnArithmeticStatement(uint8_t operation) : operation_(operation) {}
  // Deletes the source, the chunk, and the variable reference unless the
  // chunk owns it.
  ~ZnArithmeticStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  ZnExpression* source = nullptr;
  ZnChunk* destination_chunk = nullptr;
  ZnVariableRef* destination_variable = nullptr;

 private:
  ZnParseStatus ParseDestination(ZnScriptCursor& cursor);
  ZnParseStatus SkipPreposition(ZnScriptCursor& cursor);
  // Where an element destination is stored back: its container, or the
  // variable and key of an element named by one key.
  struct Element;
  // Reads the destination into r_value (and the element it names when it
  // has a key path); false after raising the error.
  bool EvalDestination(ZnExecContext& context, Element& r_element, ZnExecValue& r_value);
  // Everything but a number into a variable that holds one: reads the
  // destination, combines and stores. Consumes the operand.
  [[gnu::noinline]] void ExecOnDestination(ZnExecContext& context, ZnExecValue& x_operand);
  // Exec for a source whose number is not at hand: evaluates it, then
  // combines as Exec does.
  [[gnu::noinline]] void ExecEvaluated(ZnExecContext& context);
  // A number into a whole variable that holds a number: combined and
  // stored in place (true, also after raising the operation's error);
  // false, with nothing done, for any other destination.
  [[gnu::always_inline]] inline bool ExecInPlace(ZnExecContext& context, double operand);
  void Raise(ZnExecContext& context, uint16_t code);

  // Reads what the source is once it is parsed.
  void NoteSource();

  uint8_t operation_;
  // The source is a literal number (read once, after parsing).
  bool source_constant_ = false;
  double source_number_ = 0;
  // The source when it is arithmetic (add x + y to s), whose number at
  // hand is asked without a virtual call.
  ZnOpArithmetic* source_arithmetic_ = nullptr;
};

class ZnAddStatement : public ZnArithmeticStatement {
 public:
  ZnAddStatement() : ZnArithmeticStatement(kZnArithmeticAdd) {}
};
class ZnSubtractStatement : public ZnArithmeticStatement {
 public:
  ZnSubtractStatement() : ZnArithmeticStatement(kZnArithmeticSubtract) {}
};
class ZnMultiplyStatement : public ZnArithmeticStatement {
 public:
  ZnMultiplyStatement() : ZnArithmeticStatement(kZnArithmeticMultiply) {}
};
class ZnDivideStatement : public ZnArithmeticStatement {
 public:
  ZnDivideStatement() : ZnArithmeticStatement(kZnArithmeticDivide) {}
};

// Registers add (2), subtract (116), multiply (67) and divide (29) with the
// statement factory.
void ZnArithmeticStatementsRegister();
