// The switch statement: one list of statements holding every case block in
// order; each case records where its block begins, so that a matching case
// runs the rest of the list from there (falling through into the following
// cases until a status ends the list).
#include <cstring>
#include <new>

#include "engine/exec_context.h"
#include "script/control_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/expression_parser.h"
#include "script/statement_list.h"
#include "statements/statement_block.h"

namespace {

// The entries are matched to ZnStatementBlockErrors by position, so their order must follow that
// struct. The second and third hold the same code, so those two failures are reported alike.
const ZnStatementBlockErrors kSwitchBlockErrors = {
    kZnParseErrorSwitchStatement,
    kZnParseErrorSwitchEndsInside,
    kZnParseErrorSwitchEndsInside,
    kZnParseErrorSwitchBadLine,
};

}  // namespace

ZnSwitchStatement::~ZnSwitchStatement() {
  delete value;
  // The loop stops at case_count because the slots from there up to case_capacity_ were never
  // initialised.
  for (uint16_t i = 0; i < case_count; ++i) delete cases[i];
  delete[] cases;
  delete[] case_indexes;
  ZnStatementDeleteList(statements);
}

// Adds one case to the two parallel arrays, where cases[i] belongs with case_indexes[i]. The
// statement owns the expression only after a true result; after false the caller still has to
// delete it, as Parse does.
bool ZnSwitchStatement::AppendCase(ZnExpression* expression, uint16_t index) {
  if (case_count == case_capacity_) {
    if (case_capacity_ >= 65535 - 1) return false;
    // Capacity starts at 8 and doubles up to 32768; the next doubling gives 65536, which would
    // become 0 in 16 bits, so it is cut to 65534. Once that is reached, the test above refuses to
    // grow.
    uint32_t wanted = case_capacity_ == 0 ? 8u : case_capacity_ * 2u;
    uint16_t capacity = static_cast<uint16_t>(wanted > 65534 ? 65534 : wanted);
    ZnExpression** grown_cases = new (std::nothrow) ZnExpression*[capacity];
    uint16_t* grown_indexes = new (std::nothrow) uint16_t[capacity];
    // Both allocations must succeed before any member changes. If one fails the other is freed,
    // and the old arrays stay valid for the destructor.
    if (grown_cases == nullptr || grown_indexes == nullptr) {
      delete[] grown_cases;
      delete[] grown_indexes;
      return false;
    }
    if (case_count > 0) {
      std::memcpy(grown_cases, cases, case_count * sizeof(ZnExpression*));
      std::memcpy(grown_indexes, case_indexes, case_count * sizeof(uint16_t));
    }
    delete[] cases;
    delete[] case_indexes;
    cases = grown_cases;
    case_indexes = grown_indexes;
    case_capacity_ = capacity;
  }
  cases[case_count] = expression;
  case_indexes[case_count] = index;
  ++case_count;
  return true;
}

// Each ZnStatementBlockRead adds statements to the one list and stops at a keyword, which the loop
// then handles. The members fill up as parsing goes on, except for statements, which is set when
// the closing line has been read.
ZnParseStatus ZnSwitchStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  ZnStatementNestingGuard guard;
  if (!guard.Admit(cursor, kZnParseErrorSwitchStatement)) return kZnParseError;
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  // With nothing after the keyword, value stays null and Exec compares the cases with the string
  // of kZnTrueName instead. A token that is found is put back, because it is the first one of the
  // expression.
  if (status == kZnParseNormal) {
    cursor.StepBack();
    if (ZnScriptCursorParseExpression(cursor, false, false, &value) != kZnParseNormal) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorSwitchExpression, cursor);
      return kZnParseError;
    }
    if (!cursor.AtLineEnd()) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorSwitchEnd, cursor);
      return kZnParseError;
    }
  } else if (status == kZnParseError) {
    return kZnParseError;
  }
  if (cursor.NextLine() == kZnParseEndOfScript) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorSwitchEndsInside, cursor);
    return kZnParseError;
  }

  ZnStatementListBuilder list;
  for (;;) {
    const ZnKeywordEntry* entry = nullptr;
    if (ZnStatementBlockRead(cursor, kSwitchBlockErrors, list, &entry) != kZnParseNormal) return kZnParseError;
    // The statement indexes are 16-bit.
    if (list.Count() >= 65535) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorSwitchStatement, cursor);
      return kZnParseError;
    }
    // The index is the number of statements read before this keyword. If the first case has two
    // statements, it gets index 0 and the second case gets 2; case lines that follow each other
    // directly share one index.
    uint16_t index = static_cast<uint16_t>(list.Count());
    switch (entry->type) {
      case kZnKeywordTypeCase: {
        ZnExpression* expression = nullptr;
        if (ZnScriptCursorParseExpression(cursor, false, false, &expression) != kZnParseNormal ||
            !cursor.AtLineEnd()) {
          // The expression may have parsed well and been followed by extra tokens, so it has to be
          // deleted here: the statement does not own it yet.
          delete expression;
          Znparseerrors->AddAtScriptCursor(kZnParseErrorCase, cursor);
          return kZnParseError;
        }
        if (!AppendCase(expression, index)) {
          delete expression;
          Znparseerrors->AddAtScriptCursor(kZnParseErrorCase, cursor);
          return kZnParseError;
        }
        break;
      }
      case kZnKeywordTypeDefault:
        // The default may stand anywhere among the cases, since Exec uses its index only when no
        // case matches. A later default replaces an earlier one.
        default_index = index;
        break;
      case kZnKeywordTypeEnd:
        if (cursor.NextToken(&type) != kZnParseNormal || !cursor.TokenIs("switch")) {
          Znparseerrors->AddAtScriptCursor(kZnParseErrorSwitchEnd, cursor);
          return kZnParseError;
        }
        statements = list.Take();
        return kZnParseNormal;
      default:
        Znparseerrors->AddAtScriptCursor(kZnParseErrorSwitchStatement, cursor);
        return kZnParseError;
    }
  }
}

// Evaluates the cases in source order and stops at the first equal one, so the expressions after
// it are not evaluated. The comparison is between strings and follows the context's
// string_options.
void ZnSwitchStatement::Exec(ZnExecContext& context) {
  ZnStringRef wanted = nullptr;
  if (value != nullptr) {
    if (!ZnExecContextEvalExprAsString(context, value, kZnExecErrorSwitchValue, &wanted)) {
      context.status = kZnExecStatusError;
      return;
    }
  } else {
    wanted = ZnValueRetainInline(ZnNameGetString(kZnTrueName));
  }
  uint16_t index = default_index;
  for (uint16_t i = 0; i < case_count; ++i) {
    ZnStringRef candidate = nullptr;
    // The position is set again for every case, because evaluating an expression may have moved
    // it; an error is then placed at the switch statement.
    context.line = line;
    context.column = column;
    if (!ZnExecContextEvalExprAsString(context, cases[i], kZnExecErrorCaseValue, &candidate)) {
      ZnValueReleaseInline(wanted);
      context.status = kZnExecStatusError;
      return;
    }
    bool equal = ZnStringIsEqualTo(candidate, wanted, context.string_options);
    ZnValueReleaseInline(candidate);
    if (equal) {
      index = case_indexes[i];
      break;
    }
  }
  ZnValueReleaseInline(wanted);
  if (index == kNoDefault) {
    context.status = kZnExecStatusNormal;
    return;
  }
  ZnStatement* from = statements;
  // Walks index links from the head, so index 2 starts at the third statement. The result is null
  // when the chosen block and those after it are empty.
  for (uint16_t i = 0; i < index && from != nullptr; ++i) from = from->next;
  int32_t status = ZnStatementListExecute(from, context, kZnExecErrorSwitchList);
  // The exit-switch status ends here, whether it came from "exit" or from break. Other statuses,
  // such as the one set by next, go on to the enclosing statements.
  context.status = status == kZnExecStatusExitSwitch ? kZnExecStatusNormal : status;
}
