// Parsers of parameter lists, parameter chains, command parameters,
// modifier keys and time clauses.
#include "script/parameter.h"

#include <new>

#include "script/error_list.h"
#include "script/expression_parser.h"
#include "script/keyword_tables.h"
#include "script/variable.h"

namespace {

void RaiseAt(uint16_t number, ZnScriptCursor& cursor) { Znparseerrors->AddAtScriptCursor(number, cursor); }

// Reads the next token and tells whether it is of the type; a token of
// another type is given back. A lexical error gives kZnParseError.
ZnParseStatus ReadTokenOfType(ZnScriptCursor& cursor, uint32_t wanted, bool* r_matched) {
  uint32_t type = 0;
  *r_matched = false;
  // When no token is left, the status is neither normal nor an error. It passes through with
  // *r_matched false and without a step back, as nothing was read. The callers in this file test
  // for kZnParseError alone, so to them the end of the line is simply no match.
  ZnParseStatus status = cursor.NextToken(&type);
  if (status != kZnParseNormal) return status;
  if (type == wanted) {
    *r_matched = true;
  } else {
    cursor.StepBack();
  }
  return kZnParseNormal;
}

// The list with a count in [minimum, maximum], copied into the outputs.
ZnParseStatus ParseCounted(ZnScriptCursor& cursor, uint16_t minimum, uint16_t maximum, ZnExpression** outputs[],
                           uint16_t* r_count = nullptr) {
  ZnExpression* array[kZnMaximumParameters] = {};
  uint16_t count = 0;
  // The list is parsed into a full-size local array first, because the parser may fill up to
  // kZnMaximumParameters slots while outputs holds just the few that the caller wants.
  if (ZnExpressionParseParameterList(cursor, array, &count) != kZnParseNormal) return kZnParseError;
  // On a wrong count the expressions are freed here, since no caller has seen them yet. The
  // outputs stay untouched, so a caller cannot end up holding a deleted expression.
  if (count < minimum || count > maximum) {
    ZnExpressionArrayDelete(array, count);
    return kZnParseError;
  }
  // Ownership moves to the caller. Outputs past count are not written: with a range of 1 to 2,
  // "(a)" sets outputs[0] and leaves *outputs[1] as it was, so a caller must preset its optional
  // outputs. The outputs array needs at least maximum entries.
  for (uint16_t i = 0; i < count; ++i) *outputs[i] = array[i];
  if (r_count != nullptr) *r_count = count;
  return kZnParseNormal;
}

}  // namespace

// The parameter owns its expression, its value and a container bound to it, but not the variable
// it may point to. It does not delete next either; ZnParameterChainDelete walks the chain.
ZnParameter::~ZnParameter() {
  delete expression;
  // whole_variable_ is a member of this record, so it must not be deleted as a separate object.
  if (container != &whole_variable_) ZnContainer::Delete(container);
  ZnExecValueRelease(value);
}

ZnParseStatus ZnParameter::Parse(ZnScriptCursor& cursor) {
  // The position is taken before the expression is read, so that an error points at the start of
  // the parameter and not at the place where parsing stopped.
  line = cursor.Line();
  column = cursor.Column();
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, false, &expression)) {
    Znparseerrors->AddAt(kZnParseErrorBadParameterExpression, line, column);
    return kZnParseError;
  }
  return kZnParseNormal;
}

void ZnParameterChainDelete(ZnParameter* first) {
  while (first != nullptr) {
    // The link has to be read before the delete, as it lives in the record being freed. A null
    // chain is accepted and does nothing.
    ZnParameter* next = first->next;
    delete first;
    first = next;
  }
}

// Frees the first count entries from the last to the first and nulls each slot, so an array that
// belongs to a caller keeps no dangling pointers.
void ZnExpressionArrayDelete(ZnExpression** array, uint16_t count) {
  while (count > 0) {
    --count;
    delete array[count];
    array[count] = nullptr;
  }
}

// Parses "(a, b, c)" into r_array, which must have room for kZnMaximumParameters entries. On
// success the caller owns the first *r_count expressions. On failure *r_count stays 0 and the
// expressions stored so far are deleted. The parentheses are required even when there are no
// parameters.
ZnParseStatus ZnExpressionParseParameterList(ZnScriptCursor& cursor, ZnExpression* r_array[kZnMaximumParameters],
                                             uint16_t* r_count) {
  *r_count = 0;
  bool matched;
  ZnParseStatus status = ReadTokenOfType(cursor, kZnTokenOpenParenthesis, &matched);
  if (status == kZnParseError) return kZnParseError;
  if (!matched) {
    RaiseAt(kZnParseErrorMissingOpenParenthesis, cursor);
    return kZnParseError;
  }
  // "()" has to be caught before the loop, because the loop starts by demanding an expression. It
  // gives a count of 0.
  status = ReadTokenOfType(cursor, kZnTokenCloseParenthesis, &matched);
  if (status == kZnParseError) return kZnParseError;
  if (matched) return kZnParseNormal;

  uint16_t count = 0;
  for (;;) {
    ZnExpression* expression = nullptr;
    if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, false, &expression)) {
      RaiseAt(kZnParseErrorBadParameter, cursor);
      break;
    }
    // The index stays in range because a full array ends the loop below, before another expression
    // can be read.
    r_array[count++] = expression;
    uint32_t type = 0;
    status = cursor.NextToken(&type);
    if (status == kZnParseError) break;
    // The closing parenthesis is tested before the limit, so a list of exactly
    // kZnMaximumParameters entries is accepted. One more comma after a full list is reported as a
    // missing end.
    if (status == kZnParseNormal && type == kZnTokenCloseParenthesis) {
      *r_count = count;
      return kZnParseNormal;
    }
    if (status != kZnParseNormal || count == kZnMaximumParameters) {
      RaiseAt(kZnParseErrorParameterListEnd, cursor);
      break;
    }
    if (type != kZnTokenComma) {
      RaiseAt(kZnParseErrorParameterSeparator, cursor);
      break;
    }
  }
  // Every failure inside the loop ends here. The count covers just the stored expressions, so the
  // slots after it are not touched.
  ZnExpressionArrayDelete(r_array, count);
  return kZnParseError;
}

// Accepts just "()". A list that parses but holds something is freed and refused.
ZnParseStatus ZnExpressionParseNoParameters(ZnScriptCursor& cursor) {
  ZnExpression* array[kZnMaximumParameters] = {};
  uint16_t count = 0;
  if (ZnExpressionParseParameterList(cursor, array, &count) != kZnParseNormal) return kZnParseError;
  if (count != 0) {
    ZnExpressionArrayDelete(array, count);
    return kZnParseError;
  }
  return kZnParseNormal;
}

// Reads a parameter that may be left out, in one of two forms. With after_the it follows a keyword
// of type kZnKeywordTypeOf, otherwise it stands in parentheses. When it is left out the result is
// still normal and *r_first is not written, so the caller should set it to null beforehand.
ZnParseStatus ZnExpressionParseOptionalParameter(ZnScriptCursor& cursor, bool after_the, ZnExpression** r_first) {
  if (after_the) {
    ZnParseStatus status = cursor.SkipKeyword(kZnKeywordTableFactor, kZnKeywordTypeOf, 0);
    if (status == kZnParseError) return kZnParseError;
    // Without the keyword there is no parameter, which is valid here.
    // ZnExpressionParseOneParameter treats the same case as an error.
    if (status != kZnParseNormal) return kZnParseNormal;
    if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, false, r_first)) {
      RaiseAt(kZnParseErrorBadParameter, cursor);
      return kZnParseError;
    }
    return kZnParseNormal;
  }
  ZnExpression** outputs[] = {r_first};
  return ParseCounted(cursor, 0, 1, outputs);
}

// Has the same two forms as ZnExpressionParseOptionalParameter, but the parameter must be there: a
// missing keyword raises kZnParseErrorMissingOf, and "()" fails the count check.
ZnParseStatus ZnExpressionParseOneParameter(ZnScriptCursor& cursor, bool after_the, ZnExpression** r_first) {
  if (after_the) {
    ZnParseStatus status = cursor.SkipKeyword(kZnKeywordTableFactor, kZnKeywordTypeOf, 0);
    if (status == kZnParseError) return kZnParseError;
    if (status != kZnParseNormal) {
      RaiseAt(kZnParseErrorMissingOf, cursor);
      return kZnParseError;
    }
    if (!ZnScriptCursorParseExpressionOrNothing(cursor, true, false, r_first)) {
      RaiseAt(kZnParseErrorBadParameter, cursor);
      return kZnParseError;
    }
    return kZnParseNormal;
  }
  ZnExpression** outputs[] = {r_first};
  return ParseCounted(cursor, 1, 1, outputs);
}

ZnParseStatus ZnExpressionParseOneOrTwoParameters(ZnScriptCursor& cursor, bool after_the, ZnExpression** r_first,
                                                  ZnExpression** r_second) {
  // The form after "the" has room for one parameter, so *r_second is left as the caller set it.
  if (after_the) return ZnExpressionParseOneParameter(cursor, true, r_first);
  ZnExpression** outputs[] = {r_first, r_second};
  return ParseCounted(cursor, 1, 2, outputs);
}

ZnParseStatus ZnExpressionParseTwoParameters(ZnScriptCursor& cursor, ZnExpression** r_first,
                                             ZnExpression** r_second) {
  ZnExpression** outputs[] = {r_first, r_second};
  return ParseCounted(cursor, 2, 2, outputs);
}

ZnParseStatus ZnExpressionParseTwoOrThreeParameters(ZnScriptCursor& cursor, ZnExpression** r_first,
                                                    ZnExpression** r_second, ZnExpression** r_third) {
  // With two parameters *r_third keeps the value the caller gave it, which is how the caller can
  // tell the two cases apart.
  ZnExpression** outputs[] = {r_first, r_second, r_third};
  return ParseCounted(cursor, 2, 3, outputs);
}

ZnParseStatus ZnExpressionParseThreeParameters(ZnScriptCursor& cursor, ZnExpression** r_first,
                                               ZnExpression** r_second, ZnExpression** r_third) {
  ZnExpression** outputs[] = {r_first, r_second, r_third};
  return ParseCounted(cursor, 3, 3, outputs);
}

ZnParseStatus ZnExpressionParseFourOrFiveParameters(ZnScriptCursor& cursor, ZnExpression* r_array[5]) {
  // Passing the address of each slot lets ParseCounted fill a plain array. With four parameters
  // r_array[4] is not written.
  ZnExpression** outputs[] = {&r_array[0], &r_array[1], &r_array[2], &r_array[3], &r_array[4]};
  return ParseCounted(cursor, 4, 5, outputs);
}

ZnParseStatus ZnExpressionParseSixParameters(ZnScriptCursor& cursor, ZnExpression* r_array[6]) {
  ZnExpression** outputs[] = {&r_array[0], &r_array[1], &r_array[2], &r_array[3], &r_array[4], &r_array[5]};
  return ParseCounted(cursor, 6, 6, outputs);
}

// Parses a list in parentheses into linked ZnParameter records, each with its own source position.
// Unlike ZnExpressionParseParameterList it sets no limit on the count and accepts an empty last
// parameter. The caller owns the chain and frees it with ZnParameterChainDelete; "()" and failures
// leave *r_first null.
ZnParseStatus ZnExpressionParseParameterChain(ZnScriptCursor& cursor, ZnParameter** r_first) {
  *r_first = nullptr;
  bool matched;
  ZnParseStatus status = ReadTokenOfType(cursor, kZnTokenOpenParenthesis, &matched);
  if (status == kZnParseError) return kZnParseError;
  if (!matched) {
    RaiseAt(kZnParseErrorMissingOpenParenthesis, cursor);
    return kZnParseError;
  }
  status = ReadTokenOfType(cursor, kZnTokenCloseParenthesis, &matched);
  if (status == kZnParseError) return kZnParseError;
  if (matched) return kZnParseNormal;

  ZnParameter* first = nullptr;
  // tail points at the link to be filled next, first itself and then the next field of the last
  // record, so the first record needs no special case.
  ZnParameter** tail = &first;
  for (;;) {
    ZnParameter* parameter = new (std::nothrow) ZnParameter();
    if (parameter == nullptr) {
      RaiseAt(kZnParseErrorBadParameter, cursor);
      break;
    }
    *tail = parameter;
    // The record is linked before it is parsed, so that a failed parse leaves it in the chain and
    // the cleanup at the end frees it too.
    tail = &parameter->next;
    if (parameter->Parse(cursor) != kZnParseNormal) {
      RaiseAt(kZnParseErrorBadParameter, cursor);
      break;
    }
    uint32_t type = 0;
    status = cursor.NextToken(&type);
    if (status == kZnParseError) break;
    if (status == kZnParseNormal && type == kZnTokenCloseParenthesis) {
      *r_first = first;
      return kZnParseNormal;
    }
    if (status != kZnParseNormal) {
      RaiseAt(kZnParseErrorParameterListEnd, cursor);
      break;
    }
    if (type != kZnTokenComma) {
      RaiseAt(kZnParseErrorParameterSeparator, cursor);
      break;
    }
    // "f(a,)": one more, empty, parameter.
    status = ReadTokenOfType(cursor, kZnTokenCloseParenthesis, &matched);
    if (status == kZnParseError) break;
    if (matched) {
      ZnParameter* empty = new (std::nothrow) ZnParameter();
      if (empty == nullptr) {
        RaiseAt(kZnParseErrorBadParameter, cursor);
        break;
      }
      // The empty parameter has no expression to parse, so its position is set by hand, just after
      // the closing parenthesis was read. "f(a,)" thus gives a chain of two, the second with a
      // null expression.
      empty->line = cursor.Line();
      empty->column = cursor.Column();
      *tail = empty;
      *r_first = first;
      return kZnParseNormal;
    }
  }
  ZnParameterChainDelete(first);
  return kZnParseError;
}

// Parses the parameters of a command, which have no parentheses and run to the end of the line or
// to an "else". No parameters is a normal result with a null chain. Ownership is as for
// ZnExpressionParseParameterChain.
ZnParseStatus ZnParseCommandParameters(ZnScriptCursor& cursor, ZnParameter** r_first) {
  *r_first = nullptr;
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseError) {
    RaiseAt(kZnParseErrorCommandToken, cursor);
    return kZnParseError;
  }
  if (status != kZnParseNormal) return kZnParseNormal;
  // "if c then foo else bar": no parameters before the "else".
  bool at_else = type == kZnTokenWord && ZnTokenIsElse(cursor);
  // The token was read just to look ahead, so it goes back in both cases: an "else" belongs to the
  // enclosing statement, and another token starts the first parameter. The "else" test must come
  // first, while the token is still the current one.
  cursor.StepBack();
  if (at_else) return kZnParseNormal;

  ZnParameter* first = nullptr;
  ZnParameter** tail = &first;
  for (;;) {
    ZnParameter* parameter = new (std::nothrow) ZnParameter();
    if (parameter == nullptr) {
      RaiseAt(kZnParseErrorBadCommandParameter, cursor);
      break;
    }
    *tail = parameter;
    tail = &parameter->next;
    if (parameter->Parse(cursor) != kZnParseNormal) {
      RaiseAt(kZnParseErrorBadCommandParameter, cursor);
      break;
    }
    status = cursor.NextToken(&type);
    if (status == kZnParseError) {
      RaiseAt(kZnParseErrorCommandToken, cursor);
      break;
    }
    if (status != kZnParseNormal) {
      *r_first = first;
      return kZnParseNormal;
    }
    if (type == kZnTokenWord && ZnTokenIsElse(cursor)) {
      // The "else" is given back for the code that parses the enclosing "if".
      cursor.StepBack();
      *r_first = first;
      return kZnParseNormal;
    }
    if (type != kZnTokenComma) {
      RaiseAt(kZnParseErrorCommandSeparator, cursor);
      break;
    }
    // A "," must be followed by another parameter on the line.
    status = cursor.NextToken(&type);
    if (status == kZnParseError) {
      RaiseAt(kZnParseErrorCommandToken, cursor);
      break;
    }
    if (status != kZnParseNormal) {
      RaiseAt(kZnParseErrorBadCommandParameter, cursor);
      break;
    }
    // The token after the comma was read just to prove that the line goes on. It is the start of
    // the next parameter and must be there for Parse.
    cursor.StepBack();
  }
  ZnParameterChainDelete(first);
  return kZnParseError;
}

// Parses one or more modifier key names separated by commas and joins them into a bit set.
// *r_flags is written on success alone. A repeated key has no further effect, since its bit is
// already set.
ZnParseStatus ZnParseModifierKeys(ZnScriptCursor& cursor, uint16_t* r_flags) {
  uint16_t flags = 0;
  for (;;) {
    uint32_t type = 0;
    ZnParseStatus status = cursor.NextToken(&type);
    if (status == kZnParseError) return kZnParseError;
    if (status != kZnParseNormal) {
      // This is reached both when no key is given at all and when the line ends after a comma.
      RaiseAt(kZnParseErrorMissingModifierKey, cursor);
      return kZnParseError;
    }
    const ZnKeywordEntry* entry = nullptr;
    uint16_t flag = 0;
    // An unknown word, a keyword of another type and a function that is not a modifier all leave
    // flag at 0, so one test after the switch covers them.
    if (cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal &&
        entry->type == kZnKeywordTypeFunction) {
      switch (entry->id) {
        // Two keyword ids share one flag, so naming both keys gives the same result as naming
        // either.
        case 41:
        case 47:
          flag = kZnModifierCommand;
          break;
        case 158:
          flag = kZnModifierOption;
          break;
        case 204:
          flag = kZnModifierShift;
          break;
        default:
          break;
      }
    }
    if (flag == 0) {
      RaiseAt(kZnParseErrorBadModifierKey, cursor);
      return kZnParseError;
    }
    flags |= flag;
    status = cursor.NextToken(&type);
    if (status == kZnParseError) return kZnParseError;
    if (status != kZnParseNormal) break;
    if (type == kZnTokenWord && ZnTokenIsElse(cursor)) {
      cursor.StepBack();
      break;
    }
    if (type != kZnTokenComma) {
      RaiseAt(kZnParseErrorCommandSeparator, cursor);
      return kZnParseError;
    }
  }
  *r_flags = flags;
  return kZnParseNormal;
}

// Reads an optional unit word. *x_unit is changed on a match alone, so the caller presets it with
// its default. Without a match the token is given back and the result is kZnParseNoMatch, which is
// not an error.
ZnParseStatus ZnParseTimeUnit(ZnScriptCursor& cursor, uint16_t* x_unit) {
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseError) return kZnParseError;
  if (status != kZnParseNormal) return kZnParseNoMatch;
  const ZnKeywordEntry* entry = nullptr;
  if (cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal) {
    if (entry->type == kZnKeywordTypeFunction &&
        (entry->id == kZnTimeUnitMilliseconds || entry->id == kZnTimeUnitSeconds || entry->id == kZnTimeUnitTicks)) {
      *x_unit = static_cast<uint16_t>(entry->id);
      return kZnParseNormal;
    }
    if (entry->type == kZnKeywordTypeChunk && entry->id == 12) {
      // "second" is the ordinal word.
      *x_unit = kZnTimeUnitSeconds;
      return kZnParseNormal;
    }
  }
  cursor.StepBack();
  return kZnParseNoMatch;
}

// Parses an optional clause made of the "in" keyword, an expression and perhaps a unit. Without
// the keyword the result is normal, *r_expression is null and *r_unit is not written, so the
// caller must look at the expression before it uses the unit.
ZnParseStatus ZnParseTimeClause(ZnScriptCursor& cursor, ZnExpression** r_expression, uint16_t* r_unit) {
  *r_expression = nullptr;
  ZnParseStatus status = cursor.SkipKeyword(kZnKeywordTableFactor, kZnKeywordTypeIn, 0);
  if (status == kZnParseError) return kZnParseError;
  if (status != kZnParseNormal) return kZnParseNormal;
  ZnExpression* root = nullptr;
  if (ZnScriptCursorParseExpression(cursor, false, true, &root) != kZnParseNormal) {
    // A failed parse may have left a partial tree in root, and deleting null does nothing.
    delete root;
    RaiseAt(kZnParseErrorBadTimeExpression, cursor);
    return kZnParseError;
  }
  // Ticks apply when no unit follows: "in 5" gives 5 with kZnTimeUnitTicks, while "in 5 seconds"
  // gives 5 with kZnTimeUnitSeconds.
  uint16_t unit = kZnTimeUnitTicks;
  if (ZnParseTimeUnit(cursor, &unit) == kZnParseError) {
    delete root;
    return kZnParseError;
  }
  *r_expression = root;
  *r_unit = unit;
  return kZnParseNormal;
}

// Looks up the token the cursor read last, so it must be called after NextToken and before
// StepBack. It does not move the cursor.
bool ZnTokenIsElse(ZnScriptCursor& cursor) {
  const ZnKeywordEntry* entry = nullptr;
  return cursor.LookupKeyword(kZnKeywordTableStatement, &entry) == kZnParseNormal &&
         entry->type == kZnKeywordTypeElse;
}
