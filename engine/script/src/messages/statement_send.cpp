// send and call: a message to an object (now or in a time), a script to an
// object, or a message to another program.
#include "foundation/foundation.h"
#include "messages/message_statement_support.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/message_statements.h"
#include "script/parameter.h"
#include "script/runtime_binding.h"

namespace {

using SendCode = void (*)(ZnExecContext&, ZnStringRef, ZnObjectBase*);
using SendInTimeCode = void (*)(ZnExecContext&, ZnStringRef, ZnObjectBase*, double, uint32_t);
using SendToProgramCode = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef, bool);

// The words that introduce a target: "to", "relative", "rel" (type 26) and
// "of", "on" (type 24).
bool IsTargetWord(ZnScriptCursor& cursor) {
  // Looks at the token just read, so a successful NextToken must come first. It leaves giving the
  // token back to Parse.
  const ZnKeywordEntry* entry = nullptr;
  if (cursor.LookupKeyword(kZnKeywordTableFactor, &entry) != kZnParseNormal) return false;
  return entry->type == kZnKeywordTypeTo || entry->type == kZnKeywordTypeOf;
}

bool IsProgramWord(ZnScriptCursor& cursor) {
  return cursor.TokenIs("program") || cursor.TokenIs("process") || cursor.TokenIs("application");
}

}  // namespace

// Which of these are set depends on the form that was parsed. The others are null, and deleting
// null does nothing.
ZnSendStatement::~ZnSendStatement() {
  delete message_;
  delete program_;
  delete type_;
  delete target_;
  delete delay_;
}

// Reads the message, then an optional target word, then a program or an object. script_form_ and
// to_program_ record the form for Exec, and they exclude each other. Without a target word the
// message is all there is.
ZnParseStatus ZnSendStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  // The copy stands before "script", so going back to it returns that word too.
  ZnScriptCursor before_script(cursor);
  if (is_send_ && ZnSkipWord(cursor, "script")) {
    // "send script text to object"; otherwise "script" begins the message.
    ++Znerrorsuppression;
    bool text = ZnScriptCursorParseExpressionOrNothing(cursor, false, true, &message_);
    // Lowered before the result is tested, so both outcomes restore the counter. The errors of the
    // ordinary parse below would otherwise be held back too.
    --Znerrorsuppression;
    if (text) {
      script_form_ = true;
    } else {
      cursor = before_script;
    }
  }
  // In the script form message_ already holds the script text, so nothing more is parsed here.
  if (!script_form_ && !ZnScriptCursorParseExpressionOrNothing(cursor, false, true, &message_)) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorSendMessage, cursor);
    return kZnParseError;
  }
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseError) return kZnParseError;
  // A line or script end after the message is a complete statement. target_ stays null, and Exec
  // then passes a null object.
  if (status != kZnParseNormal) return kZnParseNormal;
  // A word that introduces no target is not this statement's concern. It is given back, and the
  // statement ends normally.
  if (type != kZnTokenWord || !IsTargetWord(cursor)) {
    cursor.StepBack();
    return kZnParseNormal;
  }
  status = cursor.NextToken(&type);
  if (status == kZnParseError) return kZnParseError;
  // The token after the target word decides between a program and an object. The script form never
  // goes to a program, so there such a word is given back and read as part of the object chunk.
  if (status == kZnParseNormal && type == kZnTokenWord && IsProgramWord(cursor) && !script_form_)
    return ParseProgramForm(cursor);
  // Only a token that was really read may be given back. At a line or script end there is none,
  // and the object chunk parser is left to report the missing target.
  if (status == kZnParseNormal) cursor.StepBack();
  target_ = ZnParseObjectChunk(cursor, kZnParseErrorSendTarget);
  if (target_ == nullptr) return kZnParseError;
  if (script_form_) {
    // The rest of the line belongs to nothing; the text must end the line.
    for (;;) {
      // Tokens are read and dropped until the line ends. This form returns from within the loop,
      // so it never gets a time clause and delay_ stays null.
      status = cursor.NextToken(&type);
      if (status == kZnParseEndOfLine) return kZnParseNormal;
      if (status == kZnParseEndOfScript) {
        Znparseerrors->AddAtScriptCursor(kZnParseErrorSendScriptLineEnd, cursor);
        return kZnParseError;
      }
      if (status == kZnParseError) return kZnParseError;
    }
  }
  // A time clause fills delay_ and unit_. A delay_ that is still null tells Exec to send at once.
  return ZnParseTimeClause(cursor, &delay_, &unit_);
}

ZnParseStatus ZnSendStatement::ParseProgramForm(ZnScriptCursor& cursor) {
  // Exec tests this flag before it looks at target_, which is never set in this form.
  to_program_ = true;
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, true, &program_)) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorSendTarget, cursor);
    return kZnParseError;
  }
  // "with" is followed either by "reply", which needs nothing more, or by an expression for type_.
  // The second word is only tried once "with" has been read, so a lone "reply" is not taken.
  if (ZnSkipWord(cursor, "with") && !ZnSkipWord(cursor, "reply")) {
    if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, true, &type_)) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorSendType, cursor);
      return kZnParseError;
    }
  }
  // Tried whether or not a "with" clause came before, so one statement can have both. "without"
  // alone already turns the reply off, and the two words after it are optional.
  if (ZnSkipWord(cursor, "without")) {
    reply_ = false;
    ZnSkipWord(cursor, "reply");
    ZnSkipWord(cursor, "waiting");
  }
  return kZnParseNormal;
}

// The message is evaluated once for all forms, and every path after that must release it,
// including the early return of the program form.
void ZnSendStatement::Exec(ZnExecContext& context) {
  ZnStringRef message = nullptr;
  if (!ZnExecContextEvalExprAsString(context, message_, kZnExecErrorSendMessage, &message)) return;
  if (to_program_) {
    ZnStringRef program = nullptr;
    ZnStringRef type = nullptr;
    static ZnMethodLookup lookup;
    SendToProgramCode code = nullptr;
    // Stops at the first failure, leaving code null or uncalled. A missing type_ becomes the empty
    // string.
    if (ZnExecContextEvalExprAsString(context, program_, kZnExecErrorSendProgram, &program) &&
        ZnExecContextEvalOptionalExprAsString(context, type_, kZnEmptyString, kZnExecErrorSendMessage, &type) &&
        (code = ZnRuntimeOperation<SendToProgramCode>(context, lookup, "send", "Scripting.SendToProgram")) != nullptr)
      code(context, message, program, type, reply_);
    ZnValueReleaseInline(program);
    ZnValueReleaseInline(type);
    ZnValueReleaseInline(message);
    return;
  }
  ZnObjectBase* target = nullptr;
  if (ZnResolveStatementObject(context, target_, kZnExecErrorSendTarget, &target)) {
    if (delay_ != nullptr) {
      double delay = 0;
      static ZnMethodLookup lookup;
      SendInTimeCode code = nullptr;
      // The delay is passed as the number written, with unit_ beside it. No conversion happens
      // here. If it does not evaluate to a number, nothing is sent.
      if (ZnExecContextEvalExprAsReal(context, delay_, kZnExecErrorSendDelay, &delay) &&
          (code = ZnRuntimeOperation<SendInTimeCode>(context, lookup, "send", "Engine.SendInTime")) != nullptr)
        code(context, message, target, delay, unit_);
    } else {
      // Evaluating the operands came first, so the context is set to this statement's own position
      // just before the operation runs.
      context.line = line;
      context.column = column;
      static ZnMethodLookup script_lookup;
      static ZnMethodLookup send_lookup;
      static ZnMethodLookup call_lookup;
      // script_form_ must be tested before is_send_: Parse sets it only for send, so both are true
      // in the script form and the other order would choose Engine.Send. Each method has a lookup
      // of its own.
      SendCode code =
          script_form_ ? ZnRuntimeOperation<SendCode>(context, script_lookup, "send", "Engine.SendScript")
          : is_send_   ? ZnRuntimeOperation<SendCode>(context, send_lookup, "send", "Engine.Send")
                       : ZnRuntimeOperation<SendCode>(context, call_lookup, "call", "Engine.Call");
      if (code != nullptr) code(context, message, target);
    }
  }
  // Reached also when the target could not be resolved, so the message is released in that case
  // too.
  ZnValueReleaseInline(message);
}
