// The combine, split, intersect and union statements.
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/array_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/runtime_binding.h"
#include "script/statement_factory.h"
#include "script/variable.h"
#include "script/variable_ref.h"
#include "statements/files/statement_words.h"

namespace {

using SplitText = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef, ZnArrayRef*);
using SplitTextBy = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnArrayRef*);
using SplitTextByColumn = void (*)(ZnExecContext&, ZnStringRef, ZnArrayRef*);
using CombineArray = void (*)(ZnExecContext&, ZnArrayRef, ZnStringRef, ZnStringRef, ZnStringRef*);
using CombineArrayBy = void (*)(ZnExecContext&, ZnArrayRef, ZnStringRef, ZnStringRef*);
using CombineArrayByForm = void (*)(ZnExecContext&, ZnArrayRef, ZnStringRef*);
using Merge = void (*)(ZnExecContext&, ZnValueRef, ZnValueRef, ZnValueRef*);

// One lookup per operation.
ZnMethodLookup s_split, s_split_as_set, s_split_by_column, s_combine, s_combine_as_set, s_combine_by_row,
    s_combine_by_column;
// [union or intersect][flat or recursive].
ZnMethodLookup s_merges[2][2];
// Indexed exactly like s_merges, so that each cached lookup stays tied to one name: a recursive
// intersect uses [1][1], "Arrays.IntersectRecursive", in both tables.
constexpr const char* kMergeNames[2][2] = {{"Arrays.Union", "Arrays.UnionRecursive"},
                                           {"Arrays.Intersect", "Arrays.IntersectRecursive"}};

// Combine and split share a class, as do intersect and union. The flag chooses the direction, and
// it is true for combine and for intersect.
ZnStatement* NewCombine(uint32_t) { return new (std::nothrow) ZnSplitStatement(true); }
ZnStatement* NewSplit(uint32_t) { return new (std::nothrow) ZnSplitStatement(false); }
ZnStatement* NewIntersect(uint32_t) { return new (std::nothrow) ZnUnionStatement(true); }
ZnStatement* NewUnion(uint32_t) { return new (std::nothrow) ZnUnionStatement(false); }

// The destination: a word that names a variable in scope, with its key
// path. 14 otherwise.
ZnParseStatus ParseVariable(ZnScriptCursor& cursor, ZnVariableRef** r_variable) {
  // On success the caller owns the reference. On failure the output is left untouched and the node
  // is deleted here.
  uint32_t type = 0;
  ZnExpression* node = nullptr;
  if (cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord &&
      ZnScriptCursorFindVariable(cursor, cursor.GetTokenName(), &node) == kZnParseNormal && node != nullptr &&
      node->GetRootVariableRef() == node) {
    ZnVariableRef* variable = node->GetRootVariableRef();
    variable->SetPosition(cursor);
    if (variable->ParsePath(cursor) == kZnParseNormal) {
      *r_variable = variable;
      return kZnParseNormal;
    }
  }
  // This also covers a key path that does not parse, since the variable is the node itself.
  delete node;
  return ZnStatementFail(cursor, kZnParseErrorArrayVariable);
}

// The value of the variable or element, and its container (which the
// caller deletes); false after 23.
bool EvalDestination(ZnExecContext& context, ZnVariableRef* variable, ZnContainer** r_container,
                     ZnValueRef* r_value) {
  ZnContainer* container = nullptr;
  if (!variable->EvalContainer(context, container)) {
    // Whatever error the evaluation left pending is replaced by the one code these statements
    // share.
    ZnExecDropPendingError();
    ZnExecContextThrow(context, kZnExecErrorArrayStatement, nullptr);
    return false;
  }
  // The value is a copy that the caller releases. If the path cannot be read, the container is
  // freed here because the caller never receives it.
  if (!container->variable->CopyValueOnPath(container->keys, container->key_count, container->case_sensitive != 0,
                                            r_value)) {
    ZnContainer::Delete(container);
    ZnExecDropPendingError();
    ZnExecContextThrow(context, kZnExecErrorArrayStatement, nullptr);
    return false;
  }
  *r_container = container;
  return true;
}

// Stores the result with mode "into", unless the operation failed. A
// variable that still reads as its own name stops doing so.
void StoreResult(ZnExecContext& context, ZnVariableRef* variable, ZnContainer* container, ZnValueRef result) {
  // The test comes before anything is touched, so a failed or empty result leaves the variable
  // with its old value and its literal state.
  if (context.IsFailedStatus() || result == nullptr) return;
  variable->ClearLiteral(context);
  // A store can fail without setting the status; the error is then set here so that the script
  // does not go on unaware.
  if (!container->variable->SetOnPath(context, result, container->keys, container->key_count, kZnVariableSetInto) &&
      !context.IsFailedStatus()) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
}

}  // namespace

// ---- combine and split ----------------------------------------------------------

ZnSplitStatement::~ZnSplitStatement() {
  delete variable;
  delete first_delimiter;
  delete second_delimiter;
}

// Accepts the variable, then one of "with", "by" or "using", then "column", "row" or one or two
// delimiters, and finally an optional "as set". Parts already parsed sit in members, so the
// destructor frees them after a failure.
ZnParseStatus ZnSplitStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (ParseVariable(cursor, &variable) != kZnParseNormal) return kZnParseError;
  if (!cursor.SkipWord("with") && !cursor.SkipWord("by") && !cursor.SkipWord("using"))
    return ZnStatementFail(cursor, kZnParseErrorArrayPreposition);
  // These words are tested before an expression is tried, so "column" and "row" here always choose
  // a form and are never read as a delimiter expression.
  if (cursor.SkipWord("column")) {
    form = kZnSplitFormByColumn;
  } else if (cursor.SkipWord("row")) {
    form = kZnSplitFormByRow;
  } else {
    // Single factors, so that "and" stays free to join the two.
    if (!ZnScriptCursorParseExpressionOrNothing(cursor, true, false, &first_delimiter))
      return ZnStatementFail(cursor, kZnParseErrorArrayDelimiter);
    // Without "and" the second delimiter stays null, and Convert passes that null on to the
    // runtime.
    if (cursor.SkipWord("and") && !ZnScriptCursorParseExpressionOrNothing(cursor, true, false, &second_delimiter))
      return ZnStatementFail(cursor, kZnParseErrorArrayDelimiter);
  }
  if (cursor.SkipWord("as")) {
    // A set takes one delimiter only, so "by comma and colon as set" is refused, while "by row as
    // set" passes.
    if (!cursor.SkipWord("set") || second_delimiter != nullptr) return ZnStatementFail(cursor, kZnParseErrorArrayAsSet);
    as_set = true;
  }
  return kZnParseNormal;
}

// Evaluates the delimiters before the destination, so a bad delimiter stops the statement before
// the variable is read.
void ZnSplitStatement::Exec(ZnExecContext& context) {
  ZnStringRef first = nullptr, second = nullptr;
  if (form == kZnSplitFormDelimiters) {
    if (!ZnExecContextEvalExprAsString(context, first_delimiter, kZnExecErrorArrayStatement, &first)) return;
    if (second_delimiter != nullptr &&
        !ZnExecContextEvalExprAsString(context, second_delimiter, kZnExecErrorArrayStatement, &second)) {
      // The first delimiter is already held at this point and has to be let go before leaving.
      ZnValueReleaseInline(first);
      return;
    }
  } else {
    // Retained so that the release at the end is balanced whichever way the delimiter was
    // obtained.
    first = ZnValueRetainInline(form == kZnSplitFormByRow ? context.GetRowDelimiter() : context.GetColumnDelimiter());
  }
  ZnContainer* container = nullptr;
  ZnValueRef value = nullptr;
  if (EvalDestination(context, variable, &container, &value)) {
    // The result may be null after a failed conversion or operation; StoreResult then writes
    // nothing.
    ZnValueRef result = Convert(context, value, first, second);
    StoreResult(context, variable, container, result);
    ZnValueReleaseInline(result);
    ZnValueReleaseInline(value);
    ZnContainer::Delete(container);
  }
  ZnValueReleaseInline(first);
  ZnValueReleaseInline(second);
}

// Converts the value to an array or to text and calls the matching runtime operation. The caller
// releases the result, which stays null when the value does not convert or the operation cannot be
// obtained.
ZnValueRef ZnSplitStatement::Convert(ZnExecContext& context, ZnValueRef value, ZnStringRef first,
                                     ZnStringRef second) {
  ZnValueRef result = nullptr;
  // A value that does not convert at all ends the statement silently.
  if (combine) {
    ZnArrayRef array = nullptr;
    if (!ZnExecConvertToArray(context, value, false, &array)) {
      ZnExecDropPendingError();
      return nullptr;
    }
    // Tested before the form, because "by row as set" sets both. Exec has by then put the row
    // delimiter in first, so the set operation needs no special case.
    if (as_set) {
      auto code = ZnRuntimeOperation<CombineArrayBy>(context, s_combine_as_set, "combine", "Arrays.CombineAsSet");
      if (code != nullptr) code(context, array, first, &result);
    } else if (form == kZnSplitFormByRow) {
      // The row and column forms pass no delimiter to the runtime when combining.
      auto code = ZnRuntimeOperation<CombineArrayByForm>(context, s_combine_by_row, "combine", "Arrays.CombineByRow");
      if (code != nullptr) code(context, array, &result);
    } else if (form == kZnSplitFormByColumn) {
      auto code =
          ZnRuntimeOperation<CombineArrayByForm>(context, s_combine_by_column, "combine", "Arrays.CombineByColumn");
      if (code != nullptr) code(context, array, &result);
    } else {
      auto code = ZnRuntimeOperation<CombineArray>(context, s_combine, "combine", "Arrays.Combine");
      if (code != nullptr) code(context, array, first, second, &result);
    }
    ZnValueReleaseInline(array);
    return result;
  }
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, value, &text)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  // As with combine, the set form wins, and first holds the column or row delimiter if one of
  // those words was given.
  if (as_set) {
    auto code = ZnRuntimeOperation<SplitTextBy>(context, s_split_as_set, "split", "Arrays.SplitAsSet");
    if (code != nullptr) code(context, text, first, &result);
  } else if (form == kZnSplitFormByColumn) {
    auto code = ZnRuntimeOperation<SplitTextByColumn>(context, s_split_by_column, "split", "Arrays.SplitByColumn");
    if (code != nullptr) code(context, text, &result);
  } else {
    // By row is the split at the row delimiter.
    auto code = ZnRuntimeOperation<SplitText>(context, s_split, "split", "Arrays.Split");
    // For "by row" first is the row delimiter and second is null, the same shape as a split with a
    // single delimiter.
    if (code != nullptr) code(context, text, first, second, &result);
  }
  ZnValueReleaseInline(text);
  return result;
}

// ---- intersect and union --------------------------------------------------------

ZnUnionStatement::~ZnUnionStatement() {
  delete variable;
  delete source;
}

ZnParseStatus ZnUnionStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (ParseVariable(cursor, &variable) != kZnParseNormal) return kZnParseError;
  // "with" or "by" may be left out.
  uint32_t type = 0;
  // The preposition is optional, but a line that ends right after the variable still fails with
  // the preposition's code.
  if (cursor.NextToken(&type) != kZnParseNormal) return ZnStatementFail(cursor, kZnParseErrorArrayPreposition);
  // Any other token already belongs to the source expression, so it is put back.
  if (type != kZnTokenWord || (!cursor.TokenIs("with") && !cursor.TokenIs("by"))) cursor.StepBack();
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, true, false, &source))
    return ZnStatementFail(cursor, kZnParseErrorArrayDelimiter);
  recursively = cursor.SkipWord("recursively");
  return kZnParseNormal;
}

void ZnUnionStatement::Exec(ZnExecContext& context) {
  const char* name = kMergeNames[intersect ? 1 : 0][recursively ? 1 : 0];
  // The operation is fetched first, so neither the source nor the destination is evaluated when it
  // is unavailable.
  Merge code = ZnRuntimeOperation<Merge>(context, s_merges[intersect ? 1 : 0][recursively ? 1 : 0],
                                         intersect ? "intersect" : "union", name);
  if (code == nullptr) return;
  ZnValueRef other = nullptr;
  // The source is evaluated before the destination is read.
  if (!ZnExecContextEvalExprAsValue(context, source, kZnExecErrorArrayStatement, &other)) return;
  ZnContainer* container = nullptr;
  ZnValueRef value = nullptr;
  if (EvalDestination(context, variable, &container, &value)) {
    ZnValueRef result = nullptr;
    // Both values go to the runtime without being converted to arrays here.
    code(context, value, other, &result);
    StoreResult(context, variable, container, result);
    ZnValueReleaseInline(result);
    ZnValueReleaseInline(value);
    ZnContainer::Delete(container);
  }
  // Released outside the block because the source is held even when the destination could not be
  // read.
  ZnValueReleaseInline(other);
}

// Each id has to agree with the creator beside it, since the flag passed there decides what the
// statement does.
void ZnArrayStatementsRegister() {
  ZnStatementFactoryRegister(15, NewCombine);
  ZnStatementFactoryRegister(113, NewSplit);
  ZnStatementFactoryRegister(56, NewIntersect);
  ZnStatementFactoryRegister(127, NewUnion);
}
