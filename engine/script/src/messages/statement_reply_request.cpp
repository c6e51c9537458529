// reply and request: messages to and from other programs.
#include "foundation/foundation.h"
#include "messages/message_statement_support.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/message_statements.h"
#include "script/runtime_binding.h"

namespace {

using ReplyCode = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef);
using ReplyErrorCode = void (*)(ZnExecContext&, ZnStringRef);
using RequestEventCode = void (*)(ZnExecContext&, uint32_t, ZnStringRef);
using RequestProgramCode = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef);

// "error", "dialog" and "dialogs" in the lock table.
constexpr uint32_t kLockDialogs = 3;

// Returns the error status so that a caller can add the error and leave in one return.
ZnParseStatus Fail(ZnScriptCursor& cursor, uint16_t error) {
  Znparseerrors->AddAtScriptCursor(error, cursor);
  return kZnParseError;
}

// "with" ["keyword"] and one operand, without operators or commas.
ZnParseStatus ParseKeyword(ZnScriptCursor& cursor, ZnExpression** r_keyword, uint16_t error) {
  // A missing "with" is no error and leaves the keyword expression unset, for which Exec
  // substitutes the empty string. After "with", the word "keyword" may be left out but the operand
  // may not.
  if (!ZnSkipWord(cursor, "with")) return kZnParseNormal;
  ZnSkipWord(cursor, "keyword");
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, true, false, r_keyword)) return Fail(cursor, error);
  return kZnParseNormal;
}

}  // namespace

ZnReplyStatement::~ZnReplyStatement() {
  delete text_;
  delete keyword_;
}

ZnParseStatus ZnReplyStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  const ZnKeywordEntry* entry = nullptr;
  // Any row of the lock table consumes its word, but only kLockDialogs selects the error form. For
  // other rows the copy puts the word back, as it may begin the reply text.
  ZnScriptCursor before(cursor);
  if (ZnReadKeywordRow(cursor, kZnKeywordTableLock, &entry) == kZnParseNormal) {
    if (entry->id == kLockDialogs) {
      is_error_ = true;
    } else {
      cursor = before;
    }
  }
  // Both forms need a text, so "reply error" with nothing after it is a parse error.
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, true, &text_))
    return Fail(cursor, kZnParseErrorReplyText);
  return ParseKeyword(cursor, &keyword_, kZnParseErrorReplyKeyword);
}

// The text is evaluated before the forms part and released once at the end for both. If it fails,
// no operation is looked up.
void ZnReplyStatement::Exec(ZnExecContext& context) {
  ZnStringRef text = nullptr;
  if (!ZnExecContextEvalExprAsString(context, text_, kZnExecErrorReplyText, &text)) return;
  static ZnMethodLookup reply_lookup;
  static ZnMethodLookup error_lookup;
  if (is_error_) {
    ReplyErrorCode code = ZnRuntimeOperation<ReplyErrorCode>(context, error_lookup, "reply", "Scripting.ReplyError");
    if (code != nullptr) code(context, text);
  } else {
    // Both start as null because the condition below may stop early: code then stays null or is
    // never called, and the release still has a defined value to work on.
    ZnStringRef keyword = nullptr;
    ReplyCode code = nullptr;
    // Without a keyword clause the operation gets the empty string. For example, reply "ok" passes
    // "ok" and an empty keyword.
    if (ZnExecContextEvalOptionalExprAsString(context, keyword_, kZnEmptyString, kZnExecErrorReplyKeyword, &keyword) &&
        (code = ZnRuntimeOperation<ReplyCode>(context, reply_lookup, "reply", "Scripting.Reply")) != nullptr)
      code(context, text, keyword);
    ZnValueReleaseInline(keyword);
  }
  ZnValueReleaseInline(text);
}

ZnRequestStatement::~ZnRequestStatement() {
  delete request_;
  delete program_;
}

// The two forms share request_: in the Apple event form it holds the optional keyword, otherwise
// the text of the request. event_ tells Exec which of them it is.
ZnParseStatus ZnRequestStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (ZnSkipWord(cursor, "appleevent") || ZnSkipWord(cursor, "ae")) {
    const ZnKeywordEntry* entry = nullptr;
    ZnParseStatus status = ZnReadKeywordRow(cursor, kZnKeywordTableAppleEvent, &entry);
    if (status == kZnParseError) return kZnParseError;
    // A line or script end means that no event was named, which has its own error. A word that is
    // no row falls through to the next test.
    if (status == kZnParseEndOfLine || status == kZnParseEndOfScript) return Fail(cursor, kZnParseErrorRequestNoEvent);
    // The status must be tested before the id, because entry is only set for a row that was read.
    // Refusing ids below 2 also means that event_ is never 0 after this form, and Exec relies on
    // that to recognize it.
    if (status != kZnParseNormal || entry->id < 2) return Fail(cursor, kZnParseErrorRequestEvent);
    event_ = entry->id;
    return ParseKeyword(cursor, &request_, kZnParseErrorRequestExpression);
  }
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, true, &request_))
    return Fail(cursor, kZnParseErrorRequestExpression);
  // Both words are optional and are tried one after the other, so either, both or neither may
  // stand here.
  ZnSkipFactorWord(cursor, kZnKeywordTypeFrom, 0);
  ZnSkipFactorWord(cursor, kZnKeywordTypeOf, 0);
  // Takes at most one of the three words. In request "status" from program "Editor", "from" and
  // "program" are skipped, leaving "status" in request_ and "Editor" in program_.
  if (!ZnSkipWord(cursor, "program") && !ZnSkipWord(cursor, "process")) ZnSkipWord(cursor, "application");
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, true, &program_))
    return Fail(cursor, kZnParseErrorRequestProgram);
  return kZnParseNormal;
}

// A nonzero event_ must be handled first, since program_ is never parsed in that form and request_
// may be null.
void ZnRequestStatement::Exec(ZnExecContext& context) {
  static ZnMethodLookup event_lookup;
  static ZnMethodLookup program_lookup;
  if (event_ != 0) {
    ZnStringRef keyword = nullptr;
    RequestEventCode code = nullptr;
    if (ZnExecContextEvalOptionalExprAsString(context, request_, kZnEmptyString, kZnExecErrorRequestKeyword,
                                              &keyword) &&
        (code = ZnRuntimeOperation<RequestEventCode>(context, event_lookup, "request",
                                                     "Scripting.RequestAppleEvent")) != nullptr)
      code(context, event_, keyword);
    ZnValueReleaseInline(keyword);
    return;
  }
  ZnStringRef request = nullptr;
  ZnStringRef program = nullptr;
  RequestProgramCode code = nullptr;
  // Evaluation runs from left to right and stops at the first failure: request, then program, then
  // the operation. Whatever was not reached is still null when the two releases below run.
  if (ZnExecContextEvalExprAsString(context, request_, kZnExecErrorRequestText, &request) &&
      ZnExecContextEvalExprAsString(context, program_, kZnExecErrorRequestProgram, &program) &&
      (code = ZnRuntimeOperation<RequestProgramCode>(context, program_lookup, "request",
                                                     "Scripting.RequestFromProgram")) != nullptr)
    code(context, request, program);
  ZnValueReleaseInline(request);
  ZnValueReleaseInline(program);
}
