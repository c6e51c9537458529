// The try statement: runs its list with errors caught; a failure hands the
// error text to the catch variable and runs the catch list; the finally list
// runs after either.
#include <new>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "script/control_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/expression_parser.h"
#include "script/statement_list.h"
#include "script/variable_ref.h"
#include "statements/statement_block.h"

namespace {

// Filled by position like the switch's table; the second and third entries again share one code.
const ZnStatementBlockErrors kTryBlockErrors = {
    kZnParseErrorTryStatement,
    kZnParseErrorTryEndsInside,
    kZnParseErrorTryEndsInside,
    kZnParseErrorTryBadLine,
};

// The catch variable named by the next token: a plain word that is not a
// constant. Null after adding 219.
ZnVariableRef* ParseCatchVariable(ZnScriptCursor& cursor) {
  uint32_t type = 0;
  if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorCatchVariable, cursor);
    return nullptr;
  }
  ZnExpression* constant = nullptr;
  // The parse serves only as a test and its expression is deleted at once. Any result other than
  // no match refuses the word, including a failed parse.
  ZnParseStatus constant_status = cursor.ParseConstant(&constant);
  delete constant;
  if (constant_status != kZnParseNoMatch) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorCatchVariable, cursor);
    return nullptr;
  }
  ZnVariableRef* reference = ZnScriptCursorVariableForWord(cursor);
  if (reference == nullptr) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorCatchVariable, cursor);
    return nullptr;
  }
  // A plain name: no key path behind it.
  ZnParseStatus status = cursor.NextToken(&type);
  // This looks one token ahead. A bracket would start a key path and is refused; another token is
  // put back for the block reader. At the end of the line there is nothing to put back.
  if (status == kZnParseNormal) {
    if (type == kZnTokenOpenBracket) {
      delete reference;
      Znparseerrors->AddAtScriptCursor(kZnParseErrorCatchVariable, cursor);
      return nullptr;
    }
    cursor.StepBack();
  }
  return reference;
}

}  // namespace

ZnTryStatement::~ZnTryStatement() {
  ZnStatementDeleteList(try_list);
  ZnStatementDeleteList(catch_list);
  ZnStatementDeleteList(finally_list);
  delete catch_variable;
}

// One loop fills three lists, with part choosing the one that receives the next block. The lists
// reach the members only at the closing line, so a failed parse leaves the members without them.
ZnParseStatus ZnTryStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  ZnStatementNestingGuard guard;
  if (!guard.Admit(cursor, kZnParseErrorTryStatement)) return kZnParseError;
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  // Nothing may follow the keyword on its line, so here a token that reads normally is the error.
  if (status == kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorTryLine, cursor);
    return kZnParseError;
  }
  if (status == kZnParseError) return kZnParseError;
  if (cursor.NextLine() == kZnParseEndOfScript) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorTryEndsInside, cursor);
    return kZnParseError;
  }

  // 0 the try list, 1 the catch list, 2 the finally list.
  ZnStatementListBuilder lists[3];
  int part = 0;
  bool has_catch = false;
  for (;;) {
    const ZnKeywordEntry* entry = nullptr;
    if (ZnStatementBlockRead(cursor, kTryBlockErrors, lists[part], &entry) != kZnParseNormal)
      return kZnParseError;
    switch (entry->type) {
      case kZnKeywordTypeCatch:
        // This test comes before the one on part, so a second catch gets the variable error even
        // after a finally. A catch after a finally with none before it reaches the other test.
        if (has_catch) {
          Znparseerrors->AddAtScriptCursor(kZnParseErrorCatchVariable, cursor);
          return kZnParseError;
        }
        if (part != 0) {
          Znparseerrors->AddAtScriptCursor(kZnParseErrorTryStatement, cursor);
          return kZnParseError;
        }
        has_catch = true;
        // The reference is stored in the member at once, so the destructor frees it if a later
        // line fails to parse.
        catch_variable = ParseCatchVariable(cursor);
        if (catch_variable == nullptr) return kZnParseError;
        part = 1;
        break;
      case kZnKeywordTypeFinally:
        if (part == 2) {
          Znparseerrors->AddAtScriptCursor(kZnParseErrorTryStatement, cursor);
          return kZnParseError;
        }
        // Reached from part 0 or 1, so a finally may follow the try list directly, without a
        // catch.
        part = 2;
        break;
      case kZnKeywordTypeEnd:
        if (cursor.NextToken(&type) != kZnParseNormal || !cursor.TokenIs("try")) {
          Znparseerrors->AddAtScriptCursor(kZnParseErrorTryLine, cursor);
          return kZnParseError;
        }
        try_list = lists[0].Take();
        catch_list = lists[1].Take();
        finally_list = lists[2].Take();
        return kZnParseNormal;
      default:
        Znparseerrors->AddAtScriptCursor(kZnParseErrorTryStatement, cursor);
        return kZnParseError;
    }
  }
}

void ZnTryStatement::Exec(ZnExecContext& context) {
  // The depth stays raised while the catch and finally lists run too. The function has no early
  // return, so the decrement at the end is always reached; a new return would have to lower it as
  // well.
  ++Zntrydepth;
  int32_t result = kZnExecStatusNormal;
  bool run_finally = true;

  int32_t status = ZnStatementListRun(try_list, context, 0);
  // An exit to top is not caught, even when the list ended with an error: the catch and finally
  // lists are both skipped and the result stays normal.
  if (Znexittotop && (status == kZnExecStatusNormal || status == kZnExecStatusError)) {
    run_finally = false;
  } else if (status == kZnExecStatusError) {
    // Caught: the catch variable receives the error text.
    if (catch_variable != nullptr) {
      ZnStringRef text = nullptr;
      // The text has to be copied before the error list is cleared below. If the copy fails, the
      // variable is not set and the catch list still runs.
      if (Znexecerrors->CopyText(&text)) {
        context.line = line;
        context.column = column;
        catch_variable->SetValue(context, text);
        ZnValueReleaseInline(text);
      } else {
        ZnExecDropPendingError();
      }
      // Setting the variable may have changed the status, and the catch list should start from
      // normal.
      context.status = kZnExecStatusNormal;
    }
    Znexecerrors->Clear();
    Znparseerrors->Clear();
    // Without a catch list the error is simply dropped: the result stays normal and the finally
    // list runs.
    if (catch_list != nullptr) {
      status = ZnStatementListRun(catch_list, context, kZnExecErrorTryRethrow);
      if (status == kZnExecStatusNormal) {
        if (Znexittotop)
          run_finally = false;
        else
          Znexecerrors->Clear();
      } else if (status == kZnExecStatusError) {
        // The error stands: the try ends at once.
        result = Znexittotop ? kZnExecStatusNormal : kZnExecStatusError;
        run_finally = false;
      } else if (status == kZnExecStatusPass) {
        // Pass rethrows the caught error.
        ZnStringRef text = nullptr;
        // The text is read back from the variable, so a change made by the catch list goes into
        // the rethrown error. If the variable held "a" and the list set it to "b", "b" is thrown.
        if (catch_variable != nullptr) {
          ZnValueRef held = nullptr;
          ZnExecValue value = ZnExecValueMakeNone();
          catch_variable->Eval(context, value);
          if (!context.IsFailedStatus() && ZnExecValueToValueRef(context, value, &held))
            ZnExecConvertToString(context, held, &text);
          ZnExecValueRelease(value);
          ZnValueReleaseInline(held);
          context.status = kZnExecStatusNormal;
        }
        Znexecerrors->SetText(text != nullptr ? text : kZnEmptyString, false);
        ZnValueReleaseInline(text);
        context.line = line;
        context.column = column;
        ZnExecContextThrow(context, kZnExecErrorTryRethrow, nullptr);
        // The error is kept in result while the context returns to normal, so that the finally
        // list can run before the error is handed on.
        context.status = kZnExecStatusNormal;
        result = kZnExecStatusError;
      } else {
        // Statuses such as exit repeat are kept here until the finally list has run.
        result = status;
      }
    }
  } else if (status != kZnExecStatusNormal) {
    result = status;
  }

  // A finally list that ends normally leaves result as it was, so a pending exit repeat or
  // rethrown error still goes on.
  if (run_finally && finally_list != nullptr) {
    status = ZnStatementListRun(finally_list, context, kZnExecErrorTryRethrow);
    if (status == kZnExecStatusError) {
      result = Znexittotop ? kZnExecStatusNormal : kZnExecStatusError;
    } else if (status != kZnExecStatusNormal) {
      // Another status from the finally list cancels what was pending: after a rethrow, a break
      // here clears the errors and the try ends as normal.
      Znexecerrors->Clear();
      result = kZnExecStatusNormal;
    } else if (Znexittotop) {
      result = kZnExecStatusNormal;
    }
  }
  --Zntrydepth;
  // Written last, because the lists and evaluations above use the same context and may leave their
  // own status in it.
  context.status = result;
}
