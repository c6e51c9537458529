// The core statements that move control and values between a handler and
// its caller or the engine: return, do and debugdo, set and quit; and the
// declarations local, constant and global, which do their work while they
// are parsed (inside a handler through the cursor's handler, at script level
// through the cursor's handler list) and do nothing when run.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "script/exec_value.h"
#include "script/statement.h"

class ZnExecContext;
class ZnChunk;
class ZnExpression;

// Registers return (99), do (30), debugdo (23), set (109), quit (84),
// local (60), constant (17) and global (45) with the statement factory.
void ZnCoreStatementsRegister();

// Parse errors.
enum : uint16_t {
  kZnParseErrorConstantBadInitial = 56,
  kZnParseErrorConstantNoValue = 57,
  kZnParseErrorDoBadExpression = 83,
  kZnParseErrorDoBadLanguage = 84,
  kZnParseErrorGlobalBadName = 148,
  kZnParseErrorLocalBadInitial = 218,
  kZnParseErrorLocalBadName = 219,
  kZnParseErrorLocalDeclaredTwice = 220,
  kZnParseErrorReturnBadExpression = 351,
  kZnParseErrorSetBadValue = 372,
  kZnParseErrorSetBadProperty = 373,
  kZnParseErrorSetNothing = 374,
  kZnParseErrorSetNoTo = 375,
  kZnParseErrorDeclarationTrailing = 399,
  kZnParseErrorDoBadTarget = 481,
  kZnParseErrorGlobalShadows = 555,
  kZnParseErrorReturnNotInHandler = 573,
  kZnParseErrorReturnNoForWord = 574,
};

// Execution errors.
enum : uint16_t {
  kZnExecErrorDoBadText = 163,
  kZnExecErrorDoBadLanguage = 164,
  kZnExecErrorReturnBadValue = 511,
  kZnExecErrorSetBadValue = 534,
  kZnExecErrorSetFailed = 535,
  kZnExecErrorDebugDoProtected = 564,
  kZnExecErrorDoInCallerOutermost = 778,
  kZnExecErrorDoInNotAWidget = 881,
};

// Return modes.
enum : uint8_t {
  kZnReturnModePlain = 0,
  kZnReturnModeForValue = 1,
  kZnReturnModeForError = 2,
  kZnReturnModeWithUrlResult = 3,
};

class ZnReturnStatement : public ZnStatement {
 public:
  ~ZnReturnStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  uint8_t Mode() const { return mode_; }
  ZnExpression* Value() const { return value_; }
  bool HasUrlResult() const { return url_result_ != nullptr; }

 private:
  ZnExpression* value_ = nullptr;
  ZnExpression* url_result_ = nullptr;
  uint8_t mode_ = kZnReturnModePlain;
};

// Flags of the do statement.
enum : uint8_t {
  kZnDoFlagInBrowser = 0x01,
  kZnDoFlagDebug = 0x02,
  kZnDoFlagInCaller = 0x04,
};

class ZnDoStatement : public ZnStatement {
 public:
  // debugdo sets kZnDoFlagDebug.
  explicit ZnDoStatement(bool debug);
  ~ZnDoStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  uint8_t Flags() const { return flags_; }
  bool HasLanguage() const { return language_ != nullptr; }

 private:
  ZnExpression* script_ = nullptr;
  ZnExpression* language_ = nullptr;
  // The widget control of "do ... in widget ...", or null.
  ZnChunk* widget_ = nullptr;
  uint8_t flags_ = 0;
};

// Stores a typed value through a property reference node: the property
// classes install it. Without one, set fails with error 535.
using ZnPropertyStoreOperation = void (*)(ZnExecContext& context, ZnExpression* property,
                                          const ZnExecValue& value);
void ZnSetStatementSetPropertyStore(ZnPropertyStoreOperation store);

class ZnSetStatement : public ZnStatement {
 public:
  ~ZnSetStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

 private:
  ZnExpression* property_ = nullptr;
  ZnExpression* value_ = nullptr;
};

class ZnQuitStatement : public ZnStatement {
 public:
  ~ZnQuitStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

 private:
  ZnExpression* exit_code_ = nullptr;
};

// local (60) and, with the constant flag, constant (17).
class ZnLocalStatement : public ZnStatement {
 public:
  explicit ZnLocalStatement(bool constant) : constant_(constant) {}
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  // Nothing: the declaration took effect when it was parsed.
  void Exec(ZnExecContext& context) override;

  bool IsConstant() const { return constant_; }

 private:
  bool constant_;
};

// global (45).
class ZnGlobalStatement : public ZnStatement {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;
};
