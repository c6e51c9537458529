// The message and library statements: send and call (now, in a time, or a
// script), dispatch, cancel, insert and remove of front and back scripts,
// start, stop and library, reply and request (messages to other programs),
// and breakpoint. Each evaluates its operands and calls one runtime
// operation (Engine, Scripting and Debugging modules).
#pragma once

#include <cstdint>

#include "script/statement.h"

class ZnChunk;
class ZnExpression;
class ZnParameter;

// Parse errors.
enum : uint16_t {
  kZnParseErrorCancelId = 30,
  kZnParseErrorInsertObject = 198,
  kZnParseErrorInsertInto = 199,
  kZnParseErrorInsertList = 200,
  kZnParseErrorInsertScriptOf = 201,
  kZnParseErrorRemoveObject = 315,
  kZnParseErrorRemoveFrom = 316,
  kZnParseErrorRemoveList = 317,
  kZnParseErrorReplyText = 343,
  kZnParseErrorReplyKeyword = 344,
  kZnParseErrorRequestExpression = 345,
  kZnParseErrorRequestProgram = 346,
  kZnParseErrorRequestNoEvent = 347,
  kZnParseErrorRequestEvent = 348,
  kZnParseErrorSendMessage = 369,
  kZnParseErrorSendType = 370,
  kZnParseErrorSendTarget = 371,
  kZnParseErrorStartUsing = 388,
  kZnParseErrorStartWord = 389,
  kZnParseErrorStartNoWord = 390,
  kZnParseErrorStopObject = 401,
  kZnParseErrorStopWord = 402,
  kZnParseErrorStopNoWord = 403,
  kZnParseErrorDispatchMessage = 478,
  kZnParseErrorDispatchParameters = 479,
  kZnParseErrorDispatchTarget = 480,
  kZnParseErrorSendScriptLineEnd = 577,
};

// Execution errors.
enum : uint16_t {
  kZnExecErrorCancelId = 58,
  kZnExecErrorInsertObject = 265,
  kZnExecErrorRemoveObject = 483,
  kZnExecErrorRemoveGroup = 484,
  kZnExecErrorRemoveCard = 485,
  kZnExecErrorReplyKeyword = 503,
  kZnExecErrorReplyText = 504,
  kZnExecErrorRequestKeyword = 505,
  kZnExecErrorRequestText = 506,
  kZnExecErrorRequestProgram = 507,
  kZnExecErrorSendMessage = 529,
  kZnExecErrorSendDelay = 530,
  kZnExecErrorSendProgram = 531,
  kZnExecErrorSendTarget = 532,
  kZnExecErrorStartStack = 568,
  kZnExecErrorStartObject = 570,
  kZnExecErrorDispatchParameter = 572,
  kZnExecErrorStopObject = 575,
  kZnExecErrorStopEditing = 576,
  kZnExecErrorDispatchMessage = 674,
  kZnExecErrorDispatchTarget = 676,
  kZnExecErrorSession = 749,
  kZnExecErrorFontFile = 798,
};

// "send" and "call".
class ZnSendStatement : public ZnStatement {
 public:
  explicit ZnSendStatement(bool is_send) : is_send_(is_send) {}
  ~ZnSendStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

 private:
  ZnParseStatus ParseProgramForm(ZnScriptCursor& cursor);

  ZnExpression* message_ = nullptr;
  ZnExpression* program_ = nullptr;
  ZnExpression* type_ = nullptr;
  ZnChunk* target_ = nullptr;
  ZnExpression* delay_ = nullptr;
  // Ticks unless the clause names a unit.
  uint16_t unit_ = 236;
  bool to_program_ = false;
  bool reply_ = true;
  bool is_send_;
  bool script_form_ = false;
};

// "dispatch".
class ZnDispatchStatement : public ZnStatement {
 public:
  ~ZnDispatchStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

 private:
  ZnExpression* message_ = nullptr;
  ZnChunk* target_ = nullptr;
  ZnParameter* parameters_ = nullptr;
  bool is_function_ = false;
};

// "cancel": a pending message by id, or "cancel printing".
class ZnCancelStatement : public ZnStatement {
 public:
  ~ZnCancelStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

 private:
  ZnExpression* id_ = nullptr;
};

// "insert the script of ... into front/back".
class ZnInsertStatement : public ZnStatement {
 public:
  ~ZnInsertStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

 private:
  ZnChunk* object_ = nullptr;
  bool front_ = false;
};

// "remove the script of ... from front/back", "remove all scripts from
// front/back", "remove group ... from card ...".
class ZnRemoveStatement : public ZnStatement {
 public:
  ~ZnRemoveStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

 private:
  ZnParseStatus ParseList(ZnScriptCursor& cursor);

  ZnChunk* first_ = nullptr;
  ZnChunk* card_ = nullptr;
  bool is_script_ = false;
  bool all_scripts_ = false;
  bool front_ = false;
};

// Words of "start", "stop" and "library" (keyword table 26).
enum : uint32_t {
  kZnStartWordDrag = 1,
  kZnStartWordEditing = 2,
  kZnStartWordMoving = 3,
  kZnStartWordPlayer = 4,
  kZnStartWordPlaying = 5,
  kZnStartWordRecording = 6,
  kZnStartWordSession = 7,
  kZnStartWordUsing = 8,
};

// "start" and "library" (which is "start using").
class ZnStartStatement : public ZnStatement {
 public:
  explicit ZnStartStatement(bool library) : word_(library ? uint32_t{kZnStartWordUsing} : 0), library_(library) {}
  ~ZnStartStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

 private:
  ZnChunk* object_ = nullptr;
  ZnExpression* stack_name_ = nullptr;
  ZnExpression* font_file_ = nullptr;
  bool globally_ = false;
  uint32_t word_;
  bool library_;
};

// "stop" and "release".
class ZnStopStatement : public ZnStatement {
 public:
  ~ZnStopStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

 private:
  ZnChunk* object_ = nullptr;
  ZnExpression* stack_name_ = nullptr;
  ZnExpression* font_file_ = nullptr;
  uint32_t word_ = 0;
};

// "reply [error] text [with [keyword] keyword]".
class ZnReplyStatement : public ZnStatement {
 public:
  ~ZnReplyStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

 private:
  ZnExpression* text_ = nullptr;
  ZnExpression* keyword_ = nullptr;
  bool is_error_ = false;
};

// "request appleevent word [with keyword]" and "request text from program".
class ZnRequestStatement : public ZnStatement {
 public:
  ~ZnRequestStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

 private:
  ZnExpression* request_ = nullptr;
  ZnExpression* program_ = nullptr;
  uint32_t event_ = 0;
};

// "breakpoint": stops in the debugger at the statement.
class ZnBreakpointStatement : public ZnStatement {
 public:
  void Exec(ZnExecContext& context) override;
};

// Registers send (108), call (9), dispatch (28), cancel (10), insert (54),
// remove (90), start (114), library (59), stop and release (115), reply
// (94), request (95) and breakpoint (8) with the statement factory.
void ZnMessageStatementsRegister();
