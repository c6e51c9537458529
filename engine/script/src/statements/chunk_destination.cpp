// The chunk node in its variable-destination form: parsing a word that names
// a variable with its key path, evaluating it, and putting into it.
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/keyword_tables.h"
#include "script/variable.h"
#include "script/variable_ref.h"

namespace {

// The typed put into a variable or element: into, after or before.
bool ZnEngineExecPutTypedIntoVariable(ZnExecContext& context, ZnVariableRef& variable, uint32_t preposition,
                                      const ZnExecValue& value) {
  uint8_t mode = 0;
  switch (preposition) {
    case kZnChunkPrepositionInto:
      mode = kZnVariableSetInto;
      break;
    case kZnChunkPrepositionAfter:
      mode = kZnVariableSetAfter;
      break;
    case kZnChunkPrepositionBefore:
      mode = kZnVariableSetBefore;
      break;
    default:
      context.status = kZnExecStatusError;
      return false;
  }
  if (variable.Set(context, value, mode)) return true;
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
  return false;
}

}  // namespace

ZnChunk::ZnChunk(bool destination) : source(destination ? kZnChunkSourceDestination : kZnChunkSourcePlain) {}

ZnChunk::~ZnChunk() { delete variable; }

ZnParseStatus ZnChunk::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  bool the_seen = after_the;
  for (;;) {
    uint32_t type = 0;
    if (cursor.NextToken(&type) != kZnParseNormal) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorChunkIncomplete, cursor);
      return kZnParseError;
    }
    if (type != kZnTokenWord) {
      // A number, string or operator: a source value, which a destination
      // cannot be.
      if (source != kZnChunkSourcePlain) Znparseerrors->AddAtScriptCursor(kZnParseErrorChunkSecondSource, cursor);
      return kZnParseError;
    }
    const ZnKeywordEntry* entry = nullptr;
    bool keyword = cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal;
    if (keyword && entry->type == kZnKeywordTypeThe && source == kZnChunkSourceDestination && !the_seen) {
      the_seen = true;
      continue;
    }
    if (keyword && entry->type != kZnKeywordTypeProperty) {
      // Object and text chunks are not held by this node.
      return kZnParseError;
    }
    if (source != kZnChunkSourceDestination || the_seen) {
      if (source == kZnChunkSourceDestination)
        Znparseerrors->AddAtScriptCursor(kZnParseErrorChunkNotAVariable, cursor);
      return kZnParseError;
    }
    // A constant is never a destination, even where a new local could be
    // made for the word.
    ZnExpression* constant = nullptr;
    ZnParseStatus is_constant = cursor.ParseConstant(&constant);
    delete constant;
    ZnVariableRef* reference = is_constant == kZnParseNoMatch ? ZnScriptCursorVariableForWord(cursor) : nullptr;
    if (reference == nullptr) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorChunkNotAVariable, cursor);
      return kZnParseError;
    }
    variable = reference;
    variable->SetPosition(cursor);
    if (variable->ParsePath(cursor) != kZnParseNormal) return kZnParseError;
    source = kZnChunkSourceVariable;
    return kZnParseNormal;
  }
}

void ZnChunk::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  if (variable == nullptr) {
    context.status = kZnExecStatusError;
    return;
  }
  variable->Eval(context, r_value);
  if (context.IsFailedStatus()) {
    context.line = line;
    context.column = column;
    ZnExecContextThrow(context, kZnExecErrorChunkVariableSource, nullptr);
  }
}

bool ZnChunk::PutTyped(ZnExecContext& context, uint32_t preposition, const ZnExecValue& value, bool) {
  if (variable == nullptr) {
    context.status = kZnExecStatusError;
    return false;
  }
  return ZnEngineExecPutTypedIntoVariable(context, *variable, preposition, value);
}
