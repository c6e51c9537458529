// The core statements that steer the engine rather than objects: wait,
// assert, convert, and the server statements include and require.
#pragma once

#include <cstdint>

#include "script/statement.h"

class ZnChunk;
class ZnExpression;

// Errors.
enum : uint16_t {
  kZnParseErrorConvertAnd = 58,
  kZnParseErrorConvertOperand = 59,
  kZnParseErrorConvertFormatEnd = 60,
  kZnParseErrorConvertFormat = 61,
  kZnParseErrorConvertTo = 62,
  kZnParseErrorWaitExpression = 449,
  kZnParseErrorWaitNothing = 450,
  kZnParseErrorIncludeExpression = 514,
  kZnParseErrorAssertExpression = 538,
  kZnExecErrorConvertValue = 122,
  kZnExecErrorConvertPut = 123,
  kZnExecErrorWaitInterrupted = 624,
  kZnExecErrorWaitValue = 625,
  kZnExecErrorInclude = 732,
  kZnExecErrorIncludeText = 733,
  kZnExecErrorRequire = 735,
};

// "wait [for] time [unit] [with messages]", "wait until|while condition
// [with messages]" and "wait with messages".
class ZnWaitStatement : public ZnStatement {
 public:
  ~ZnWaitStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

 private:
  ZnExpression* duration_ = nullptr;
  ZnExpression* condition_ = nullptr;
  // Ticks unless a unit is named.
  uint16_t unit_ = 236;
  bool until_ = false;
  bool with_messages_ = false;
};

// Kinds of assert (the runtime's numbers).
enum : uint32_t {
  kZnAssertKindPlain = 0,
  kZnAssertKindTrue = 1,
  kZnAssertKindFalse = 2,
  kZnAssertKindSuccess = 3,
  kZnAssertKindFailure = 4,
};

// "assert [true|false|success|failure] expression".
class ZnAssertStatement : public ZnStatement {
 public:
  ~ZnAssertStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

 private:
  ZnExpression* expression_ = nullptr;
  uint32_t kind_ = kZnAssertKindPlain;
};

// A date or time format of convert: its primary and secondary codes (a
// date or time word's number plus its modifier and locale, or "seconds" 5
// and "dateitems" 6 alone; 0 for none).
struct ZnConvertFormat {
  uint32_t primary = 0;
  uint32_t secondary = 0;
};

// "convert container|expression [from format] to format".
class ZnConvertStatement : public ZnStatement {
 public:
  ~ZnConvertStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  const ZnConvertFormat& From() const { return from_; }
  const ZnConvertFormat& To() const { return to_; }

 private:
  ZnChunk* container_ = nullptr;
  ZnExpression* expression_ = nullptr;
  ZnConvertFormat from_;
  ZnConvertFormat to_;
};

// "include" and "require": the server statements, which always fail here.
class ZnIncludeStatement : public ZnStatement {
 public:
  explicit ZnIncludeStatement(bool require) : require_(require) {}
  ~ZnIncludeStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

 private:
  ZnExpression* path_ = nullptr;
  bool require_;
};

// Registers wait (132), assert (5), convert (18), include (53) and require
// (96) with the statement factory.
void ZnEngineStatementsRegister();
