// convert: a date or time in a container or an expression from one format
// to another; the container gets the converted text back, the expression's
// goes into "it".
#include <new>

#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/engine_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/keyword_tables.h"
#include "script/runtime_binding.h"
#include "script/statement_factory.h"
#include "script/text_chunks.h"

namespace {

using ConvertCode = void (*)(ZnExecContext&, ZnStringRef, uint32_t, uint32_t, uint32_t, uint32_t, ZnStringRef*);
using ConvertIntoItCode = void (*)(ZnExecContext&, ZnStringRef, uint32_t, uint32_t, uint32_t, uint32_t);

// Format codes of the date format table.
constexpr uint32_t kDate = 11;
constexpr uint32_t kTime = 7;
constexpr uint32_t kSeconds = 5;
constexpr uint32_t kDateItems = 6;
constexpr uint32_t kModifierShort = 1;
constexpr uint32_t kModifierLast = 4;
constexpr uint32_t kEnglish = 1000;
constexpr uint32_t kSystem = 2000;

ZnParseStatus Fail(ZnScriptCursor& cursor, uint16_t error) {
  Znparseerrors->AddAtScriptCursor(error, cursor);
  return kZnParseError;
}

// The next word as a row of the date format table, or null (nothing read).
const ZnKeywordEntry* NextFormatWord(ZnScriptCursor& cursor) {
  uint32_t type = 0;
  if (cursor.NextToken(&type) != kZnParseNormal) return nullptr;
  const ZnKeywordEntry* entry = nullptr;
  if (type == kZnTokenWord && cursor.LookupKeyword(kZnKeywordTableDateFormat, &entry) == kZnParseNormal) return entry;
  cursor.StepBack();
  return nullptr;
}

bool NextIsAnd(ZnScriptCursor& cursor) {
  uint32_t type = 0;
  if (cursor.NextToken(&type) != kZnParseNormal) return false;
  if (type == kZnTokenWord && cursor.TokenIs("and")) return true;
  cursor.StepBack();
  return false;
}

// One format: up to two date or time words, each with its modifier and
// locale word before it, or "seconds" or "dateitems" alone.
ZnParseStatus ParseFormat(ZnScriptCursor& cursor, ZnConvertFormat* r_format) {
  uint32_t modifier = 0;
  uint32_t locale = 0;
  uint32_t codes = 0;
  bool pending_words = false;
  for (;;) {
    const ZnKeywordEntry* entry = NextFormatWord(cursor);
    if (entry == nullptr) {
      if (codes == 0 && !pending_words) return Fail(cursor, kZnParseErrorConvertFormat);
      if (pending_words || codes == 0) return Fail(cursor, kZnParseErrorConvertFormatEnd);
      return kZnParseNormal;
    }
    uint32_t id = entry->id;
    if (id == kSeconds || id == kDateItems) {
      if (codes > 0 || pending_words) return Fail(cursor, kZnParseErrorConvertFormat);
      r_format->primary = id;
      return kZnParseNormal;
    }
    if (id == kEnglish || id == kSystem) {
      locale = id;
      pending_words = true;
      continue;
    }
    if (id >= kModifierShort && id <= kModifierLast) {
      modifier = id;
      pending_words = true;
      continue;
    }
    if (id != kDate && id != kTime) return Fail(cursor, kZnParseErrorConvertFormat);
    uint32_t code = id + (modifier != 0 ? modifier : kModifierShort) + locale;
    if (codes == 0) {
      r_format->primary = code;
    } else {
      r_format->secondary = code;
    }
    codes += 1;
    modifier = locale = 0;
    pending_words = false;
    if (codes == 2) return kZnParseNormal;
    if (NextIsAnd(cursor)) {
      // "and" must lead to a date or time word.
      ZnScriptCursor after_and(cursor);
      const ZnKeywordEntry* next = NextFormatWord(cursor);
      if (next == nullptr || next->id == kSeconds || next->id == kDateItems) return Fail(cursor, kZnParseErrorConvertAnd);
      cursor = after_and;
      pending_words = true;
    }
  }
}

}  // namespace

ZnConvertStatement::~ZnConvertStatement() {
  delete container_;
  delete expression_;
}

ZnParseStatus ZnConvertStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  // A container, when the operand names one; else any expression.
  ZnScriptCursor before(cursor);
  ZnChunk* chunk = new (std::nothrow) ZnChunk(true);
  ++Znerrorsuppression;
  bool container = chunk != nullptr && chunk->Parse(cursor, false) == kZnParseNormal &&
                   chunk->GetRootVariableRef() != nullptr;
  --Znerrorsuppression;
  if (container) {
    container_ = chunk;
  } else {
    delete chunk;
    cursor = before;
    if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, true, &expression_))
      return Fail(cursor, kZnParseErrorConvertOperand);
  }
  uint32_t type = 0;
  ZnScriptCursor at_word(cursor);
  if (cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord && cursor.TokenIs("from")) {
    if (ParseFormat(cursor, &from_) != kZnParseNormal) return kZnParseError;
  } else {
    cursor = at_word;
  }
  if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord || !cursor.TokenIs("to"))
    return Fail(cursor, kZnParseErrorConvertTo);
  return ParseFormat(cursor, &to_);
}

void ZnConvertStatement::Exec(ZnExecContext& context) {
  ZnStringRef text = nullptr;
  if (container_ != nullptr) {
    ZnExecValue value = ZnExecValueMakeNone();
    container_->Eval(context, value);
    ZnValueRef held = nullptr;
    bool got = !context.IsFailedStatus() && ZnExecValueToValueRef(context, value, &held) &&
               ZnExecConvertToString(context, held, &text);
    ZnExecValueRelease(value);
    ZnValueReleaseInline(held);
    if (!got) {
      ZnExecDropPendingError();
      ZnExecContextThrow(context, kZnExecErrorConvertValue, nullptr);
      return;
    }
    static ZnMethodLookup lookup;
    ConvertCode code = ZnRuntimeOperation<ConvertCode>(context, lookup, "convert", "DateTime.Convert");
    ZnStringRef converted = nullptr;
    if (code != nullptr) code(context, text, from_.primary, from_.secondary, to_.primary, to_.secondary, &converted);
    if (code != nullptr && !context.IsFailedStatus() && converted != nullptr &&
        !container_->Put(context, kZnChunkPrepositionInto, converted, false))
      ZnExecContextThrow(context, kZnExecErrorConvertPut, converted);
    ZnValueReleaseInline(converted);
    ZnValueReleaseInline(text);
    return;
  }
  if (!ZnExecContextEvalExprAsString(context, expression_, kZnExecErrorConvertValue, &text)) return;
  static ZnMethodLookup lookup;
  ConvertIntoItCode code = ZnRuntimeOperation<ConvertIntoItCode>(context, lookup, "convert", "DateTime.ConvertIntoIt");
  if (code != nullptr) code(context, text, from_.primary, from_.secondary, to_.primary, to_.secondary);
  ZnValueReleaseInline(text);
}
