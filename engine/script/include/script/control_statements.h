// The statements that steer execution: if, repeat in its six forms, switch,
// try with catch and finally, throw, and the transfer statements exit, next,
// pass and break. Their bodies are statement lists that they own; they run
// them with ZnStatementListExecute and consume or pass on the statuses the
// lists return.
#pragma once

#include <cstdint>

#include "script/statement.h"

class ZnExpression;
class ZnOpComparison;
enum ZnReadyAnswer : uint8_t;
class ZnVariableRef;

// Parse errors.
enum : uint16_t {
  kZnParseErrorIfCondition = 184,
  kZnParseErrorIfEndsEarly = 185,
  kZnParseErrorIfStatement = 186,
  kZnParseErrorIfToken = 187,
  kZnParseErrorIfBadLine = 188,
  kZnParseErrorIfNeedsThenOrElse = 189,
  kZnParseErrorIfEnd = 190,
  kZnParseErrorExit = 97,
  kZnParseErrorExitTo = 98,
  kZnParseErrorCatchVariable = 219,
  kZnParseErrorNextNothing = 255,
  kZnParseErrorNextWord = 256,
  kZnParseErrorPass = 269,
  kZnParseErrorRepeatStatement = 319,
  kZnParseErrorRepeatExpression = 320,
  kZnParseErrorRepeatEndsOnLine = 321,
  kZnParseErrorRepeatNothing = 322,
  kZnParseErrorRepeatEndsAfterFor = 323,
  kZnParseErrorRepeatKeyword = 325,
  kZnParseErrorRepeatEndsInside = 326,
  kZnParseErrorRepeatEnd = 327,
  kZnParseErrorRepeatStart = 328,
  kZnParseErrorRepeatNotVariable = 330,
  kZnParseErrorRepeatDownWithoutTo = 331,
  kZnParseErrorRepeatNothingAfterVariable = 332,
  kZnParseErrorRepeatIn = 333,
  kZnParseErrorRepeatBadLine = 334,
  kZnParseErrorRepeatEquals = 335,
  kZnParseErrorRepeatNoTo = 336,
  kZnParseErrorRepeatBadTo = 337,
  kZnParseErrorRepeatNoVariable = 338,
  kZnParseErrorRepeatEndRepeat = 339,
  kZnParseErrorCase = 409,
  kZnParseErrorSwitchExpression = 410,
  kZnParseErrorSwitchStatement = 411,
  kZnParseErrorSwitchEndsInside = 412,
  kZnParseErrorSwitchBadLine = 413,
  kZnParseErrorSwitchEnd = 414,
  kZnParseErrorThrow = 419,
  kZnParseErrorTryStatement = 425,
  kZnParseErrorTryEndsInside = 426,
  kZnParseErrorTryBadLine = 427,
  kZnParseErrorTryLine = 428,
  kZnParseErrorPassInPrivate = 472,
};

// Execution errors.
enum : uint16_t {
  kZnExecErrorIfCondition = 252,
  kZnExecErrorIfList = 253,
  kZnExecErrorRepeatAborted = 488,
  kZnExecErrorRepeatValue = 489,
  kZnExecErrorRepeatList = 490,
  kZnExecErrorRepeatCondition = 491,
  kZnExecErrorRepeatBound = 494,
  kZnExecErrorRepeatStep = 495,
  kZnExecErrorRepeatVariable = 496,
  kZnExecErrorSwitchValue = 585,
  kZnExecErrorCaseValue = 586,
  kZnExecErrorSwitchList = 587,
  kZnExecErrorThrow = 592,
  kZnExecErrorTryRethrow = 603,
};

// Registers the classes of this file with the statement factory (ids 7,
// 38, 51, 68, 72, 92, 117, 118 and 121). Start-up.
void ZnControlStatementsRegister();

class ZnIfStatement : public ZnStatement {
 public:
  ~ZnIfStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  ZnExpression* condition = nullptr;
  ZnStatement* then_list = nullptr;
  ZnStatement* else_list = nullptr;

 private:
  // The condition when it is a comparison (n < 2), found once it is
  // parsed, whose answer at hand is asked without a virtual call.
  ZnOpComparison* comparison_ = nullptr;
  // The condition's answer when no quick form gave it (the comparison's was
  // asked already when asked_ready): kZnReadyNone on failure.
  [[gnu::noinline]] ZnReadyAnswer EvalCondition(ZnExecContext& context, bool asked_ready);
};

// The forms of repeat (the ids of the repeat-form table).
enum : uint8_t {
  kZnRepeatFormCount = 2,
  kZnRepeatFormForever = 3,
  kZnRepeatFormUntil = 5,
  kZnRepeatFormWhile = 6,
  kZnRepeatFormWith = 7,
};

// What "repeat for each" walks.
enum : uint8_t {
  kZnRepeatEachNone = 0,
  kZnRepeatEachByte,
  kZnRepeatEachElement,
  kZnRepeatEachKey,
  kZnRepeatEachLine,
  kZnRepeatEachParagraph,
  kZnRepeatEachSentence,
  kZnRepeatEachItem,
  kZnRepeatEachWord,
  kZnRepeatEachTrueWord,
  kZnRepeatEachToken,
  kZnRepeatEachCharacter,
  kZnRepeatEachCodepoint,
  kZnRepeatEachCodeunit,
};

class ZnRepeatStatement : public ZnStatement {
 public:
  ~ZnRepeatStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  uint8_t form = kZnRepeatFormForever;
  // The loop variable of "for each" and "with".
  ZnVariableRef* variable = nullptr;
  // The start of "with".
  ZnExpression* start = nullptr;
  // The count, the condition, the container or the end.
  ZnExpression* operand = nullptr;
  ZnExpression* step = nullptr;
  // 1 for "to", -1 for "down to".
  double direction = 1.0;
  // For each: what is walked (kZnRepeatEachNone for the count form).
  uint8_t each = kZnRepeatEachNone;
  ZnStatement* body = nullptr;

 private:
  ZnParseStatus ParseHeader(ZnScriptCursor& cursor);
  ZnParseStatus ParseWith(ZnScriptCursor& cursor);
  ZnParseStatus ParseForEach(ZnScriptCursor& cursor);
  // One iteration of the body; false when the loop ends (its final status
  // is then in *r_status).
  bool RunBody(ZnExecContext& context, int32_t* r_status);
  int32_t ExecCount(ZnExecContext& context);
  int32_t ExecCondition(ZnExecContext& context, bool until);
  int32_t ExecWith(ZnExecContext& context);
  int32_t ExecForEach(ZnExecContext& context);
};

class ZnSwitchStatement : public ZnStatement {
 public:
  ~ZnSwitchStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  static constexpr uint16_t kNoDefault = 65535;

  ZnExpression* value = nullptr;
  ZnExpression** cases = nullptr;
  // Per case: the number of statements that precede its block.
  uint16_t* case_indexes = nullptr;
  uint16_t case_count = 0;
  uint16_t default_index = kNoDefault;
  ZnStatement* statements = nullptr;

 private:
  bool AppendCase(ZnExpression* expression, uint16_t index);
  uint16_t case_capacity_ = 0;
};

class ZnTryStatement : public ZnStatement {
 public:
  ~ZnTryStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  ZnStatement* try_list = nullptr;
  ZnStatement* catch_list = nullptr;
  ZnStatement* finally_list = nullptr;
  ZnVariableRef* catch_variable = nullptr;
};

class ZnThrowStatement : public ZnStatement {
 public:
  ~ZnThrowStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  ZnExpression* expression = nullptr;
};

class ZnExitStatement : public ZnStatement {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  // 3 exit repeat, 4 exit the handler, 5 exit switch, 6 exit to top.
  int32_t exit_status = 0;
};

class ZnNextStatement : public ZnStatement {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;
};

class ZnPassStatement : public ZnStatement {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  bool to_top = false;
};

class ZnBreakStatement : public ZnStatement {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;
};
