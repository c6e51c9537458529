// The filter statement.
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/runtime_binding.h"
#include "script/statement_factory.h"
#include "script/text_statements.h"
#include "script/variable_ref.h"

namespace {

// Whether the next word begins the mode ("with", "without", "matching",
// "not" or "no"); nothing is consumed.
bool AtMode(ZnScriptCursor& cursor) {
  // Reading the token moves the cursor, so the test works from a saved copy that is put back
  // whatever the answer.
  ZnScriptCursor before(cursor);
  uint32_t type = 0;
  bool mode = cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord &&
              (cursor.TokenIs("with") || cursor.TokenIs("without") || cursor.TokenIs("matching") ||
               cursor.TokenIs("not") || cursor.TokenIs("no"));
  cursor = before;
  return mode;
}

// A container chunk, tried with parse errors suppressed; null (the cursor
// as it was) when the words before the mode name none, as when they call
// a function ("filter keys of f(x) with ...").
ZnChunk* TryContainer(ZnScriptCursor& cursor) {
  ZnScriptCursor before(cursor);
  ZnChunk* chunk = new (std::nothrow) ZnChunk(true);
  // Suppression is a counter, raised and lowered as a pair with no return in between, so tries can
  // nest. A failed try is normal here, as the caller goes on to read the same words as an
  // expression.
  ++Znerrorsuppression;
  // A chunk that parses but stops short of the mode is refused as well. In "filter field 1 & x
  // with ..." the chunk would end at "&", so the whole source must be read as an expression
  // instead.
  bool parsed = chunk != nullptr && chunk->Parse(cursor, false) == kZnParseNormal && AtMode(cursor);
  --Znerrorsuppression;
  if (parsed) return chunk;
  delete chunk;
  cursor = before;
  return nullptr;
}

using TextFilter = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, bool, bool, ZnStringRef*);
using TextFilterIntoIt = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, bool, bool);

// The operations by pattern kind (wildcard, regular expression), for text
// and for arrays, with a result and into "it".
struct FilterOperations {
  const char* result;
  const char* into_it;
};
// Entry 0 is the wildcard and entry 1 the regular expression, matching the kind that ExecText and
// ExecArray compute; the array table below keeps the same order.
constexpr FilterOperations kTextOperations[2] = {
    {"Strings.FilterWildcard", "Strings.FilterWildcardIntoIt"},
    {"Strings.FilterRegex", "Strings.FilterRegexIntoIt"},
};
constexpr FilterOperations kArrayOperations[2] = {
    {"Arrays.FilterWildcard", "Arrays.FilterWildcardIntoIt"},
    {"Arrays.FilterRegex", "Arrays.FilterRegexIntoIt"},
};
// One lookup per operation: [text or array][wildcard or regex][result or it].
ZnMethodLookup s_operations[2][2][2];

ZnStatement* NewFilter(uint32_t) { return new (std::nothrow) ZnFilterStatement(); }

}  // namespace

ZnFilterStatement::~ZnFilterStatement() {
  // The node owns these four. Store picks between source_container and target for the destination
  // but takes over neither.
  delete source_container;
  delete source;
  delete target;
  delete pattern;
}

ZnParseStatus ZnFilterStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  static const struct {
    const char* word;
    uint32_t unit;
  } kUnits[] = {{"lines", kZnFilterUnitLines},
                {"items", kZnFilterUnitItems},
                {"keys", kZnFilterUnitKeys},
                {"elements", kZnFilterUnitElements}};
  // The unit is optional: when no word matches, the loop ends with unit unchanged and the source
  // follows directly. Once a unit word is taken, "of" or "on" must follow, and the break keeps a
  // second unit word from being read.
  for (const auto& candidate : kUnits) {
    if (!cursor.SkipWord(candidate.word)) continue;
    unit = candidate.unit;
    if (!cursor.SkipWord("of") && !cursor.SkipWord("on")) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorFilterSource, cursor);
      return kZnParseError;
    }
    break;
  }
  // The container is tried first because the result can be written back into it. If that fails,
  // the source is read as an expression, so a successful parse sets just one of the two.
  source_container = TryContainer(cursor);
  if (source_container == nullptr && !ZnScriptCursorParseExpressionOrNothing(cursor, true, false, &source)) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorFilterSource, cursor);
    return kZnParseError;
  }
  if (cursor.SkipWord("with") || cursor.SkipWord("matching")) {
    without = false;
  } else if (cursor.SkipWord("without")) {
    without = true;
  } else if ((cursor.SkipWord("not") || cursor.SkipWord("no")) && cursor.SkipWord("matching")) {
    // Reached by "not matching" and "no matching". When "not" or "no" is followed by another word,
    // the mode error below is reported.
    without = true;
  } else {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorFilterMode, cursor);
    return kZnParseError;
  }
  // Without either word pattern_kind is left as it was; the word "pattern" after it is optional as
  // well.
  if (cursor.SkipWord("regex")) {
    pattern_kind = kZnFilterPatternRegex;
  } else if (cursor.SkipWord("wildcard")) {
    pattern_kind = kZnFilterPatternWildcard;
  }
  cursor.SkipWord("pattern");
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, false, &pattern)) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorFilterPattern, cursor);
    return kZnParseError;
  }
  if (cursor.SkipWord("into") || cursor.SkipWord("onto")) {
    target = new (std::nothrow) ZnChunk(true);
    if (target == nullptr || target->Parse(cursor, false) != kZnParseNormal) {
      delete target;
      // The pointer is cleared after the delete because the destructor deletes target too.
      target = nullptr;
      Znparseerrors->AddAtScriptCursor(kZnParseErrorFilterSource, cursor);
      return kZnParseError;
    }
  }
  return kZnParseNormal;
}

void ZnFilterStatement::Exec(ZnExecContext& context) {
  ZnValueRef value = nullptr;
  ZnExpression* from = source_container != nullptr ? static_cast<ZnExpression*>(source_container) : source;
  if (!ZnExecContextEvalExprAsValue(context, from, kZnExecErrorFilterSource, &value)) return;
  ZnStringRef pattern_text = nullptr;
  // The pattern is evaluated after the source. If it fails, no filter runs, but the source value
  // is still released below.
  if (ZnExecContextEvalExprAsString(context, pattern, kZnExecErrorFilterPattern, &pattern_text)) {
    // Keys and elements are parts of an array; lines, items and a statement without a unit word go
    // to the text filter.
    if (unit == kZnFilterUnitKeys || unit == kZnFilterUnitElements) {
      ExecArray(context, value, pattern_text);
    } else {
      ExecText(context, value, pattern_text);
    }
    ZnValueReleaseInline(pattern_text);
  }
  ZnValueReleaseInline(value);
}

void ZnFilterStatement::ExecText(ZnExecContext& context, ZnValueRef value, ZnStringRef pattern_text) {
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, value, &text)) {
    // The conversion's own error is dropped before the throw, so that the script sees the filter's
    // source error in its place.
    ZnExecDropPendingError();
    ZnExecContextThrow(context, kZnExecErrorFilterSource, nullptr);
    return;
  }
  const uint32_t kind = pattern_kind == kZnFilterPatternRegex ? 1 : 0;
  const FilterOperations& names = kTextOperations[kind];
  // The operation takes one flag for the unit, so false stands for items.
  const bool lines = unit == kZnFilterUnitLines;
  // With a container to write to, the operation hands back a result for Store: "filter lines of
  // field 1 with p" changes field 1. With a plain expression as source and no "into", the second
  // form puts the result into "it".
  if (source_container != nullptr || target != nullptr) {
    TextFilter code = s_operations[0][kind][0].Code<TextFilter>(names.result);
    if (code == nullptr) {
      ZnExecContextThrowNotAvailable(context, "filter", names.result);
    } else {
      ZnStringRef result = nullptr;
      code(context, text, pattern_text, without, lines, &result);
      // Store runs before the release, while the result is still held. It also receives a null
      // result and turns it into the target error, so no check is needed here.
      Store(context, result);
      ZnValueReleaseInline(result);
    }
  } else {
    TextFilterIntoIt code = s_operations[0][kind][1].Code<TextFilterIntoIt>(names.into_it);
    if (code == nullptr) {
      ZnExecContextThrowNotAvailable(context, "filter", names.into_it);
    } else {
      code(context, text, pattern_text, without, lines);
      if (context.IsFailedStatus()) ZnExecContextThrow(context, kZnExecErrorFilterTarget, nullptr);
    }
  }
  ZnValueReleaseInline(text);
}

void ZnFilterStatement::ExecArray(ZnExecContext& context, ZnValueRef value, ZnStringRef pattern_text) {
  ZnArrayRef array = nullptr;
  if (!ZnExecConvertToArray(context, value, false, &array)) {
    ZnExecDropPendingError();
    ZnExecContextThrow(context, kZnExecErrorFilterSource, nullptr);
    return;
  }
  const uint32_t kind = pattern_kind == kZnFilterPatternRegex ? 1 : 0;
  const FilterOperations& names = kArrayOperations[kind];
  // Passed where the text filter passes its lines flag: true filters by key, false by element.
  const bool keys = unit == kZnFilterUnitKeys;
  // The array operations have the shapes of the text ones.
  if (source_container != nullptr || target != nullptr) {
    // The first index is 1 for arrays, so these lookups stay apart from the text ones. A regex
    // filter with a container uses [1][1][0] and "Arrays.FilterRegex".
    TextFilter code = s_operations[1][kind][0].Code<TextFilter>(names.result);
    if (code == nullptr) {
      ZnExecContextThrowNotAvailable(context, "filter", names.result);
    } else {
      ZnArrayRef result = nullptr;
      code(context, array, pattern_text, without, keys, &result);
      Store(context, result);
      ZnValueReleaseInline(result);
    }
  } else {
    TextFilterIntoIt code = s_operations[1][kind][1].Code<TextFilterIntoIt>(names.into_it);
    if (code == nullptr) {
      ZnExecContextThrowNotAvailable(context, "filter", names.into_it);
    } else {
      code(context, array, pattern_text, without, keys);
      if (context.IsFailedStatus()) ZnExecContextThrow(context, kZnExecErrorFilterTarget, nullptr);
    }
  }
  ZnValueReleaseInline(array);
}

void ZnFilterStatement::Store(ZnExecContext& context, ZnValueRef result) {
  // A null result counts as a failure even when the status is normal. Returning here leaves the
  // destination's contents as they were.
  if (context.IsFailedStatus() || result == nullptr) {
    ZnExecContextThrow(context, kZnExecErrorFilterTarget, nullptr);
    return;
  }
  // An explicit target wins over the source: "filter lines of field 1 with p into field 2" leaves
  // field 1 alone. Both callers have checked that at least one of the two is set, so the pointer
  // is not null.
  ZnChunk* into = target != nullptr ? target : source_container;
  if (into->variable != nullptr) into->variable->ClearLiteral(context);
  // A write can fail through the return value or through the status, so both are tested.
  if (!into->Put(context, kZnChunkPrepositionInto, result, false) || context.IsFailedStatus())
    ZnExecContextThrow(context, kZnExecErrorFilterTarget, nullptr);
}

void ZnFilterStatementRegister() { ZnStatementFactoryRegister(40, NewFilter); }
