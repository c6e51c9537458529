// "The number of" chunks of a text type in a chunk.
#include <new>

#include "engine/exec_context.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/keyword_tables.h"

namespace {

// The next token's row of the factor table, consumed; null (nothing
// consumed) when it is no word of the table. *r_status says what reading
// found.
const ZnKeywordEntry* NextKeyword(ZnScriptCursor& cursor, ZnParseStatus* r_status) {
  ZnScriptCursor before(cursor);
  uint32_t type = 0;
  const ZnKeywordEntry* entry = nullptr;
  *r_status = cursor.NextToken(&type);
  // A token that is no keyword leaves the status normal, while the end of the script or a reading
  // error leaves another. Parse picks its error by that difference.
  if (*r_status == kZnParseNormal && type == kZnTokenWord &&
      cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal)
    return entry;
  cursor = before;
  return nullptr;
}

}  // namespace

// Parse can fail before it creates the target, and the node is then deleted, so target must be
// null from construction.
ZnChunkCount::~ZnChunkCount() { delete target; }

// Reads "of", a plural chunk word, "of" or "in", and the target. Up to the plural a mismatch is no
// match and rewinds the cursor; after it, a failure is an error.
ZnParseStatus ZnChunkCount::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  ZnScriptCursor start(cursor);
  ZnParseStatus status = kZnParseNormal;
  const ZnKeywordEntry* of = NextKeyword(cursor, &status);
  const ZnKeywordEntry* plural = of != nullptr && of->type == kZnKeywordTypeOf ? NextKeyword(cursor, &status) : nullptr;
  // The chunk type sits in the low 16 bits of the id: 0x20005 gives 5.
  const uint32_t type = plural != nullptr ? plural->id & 0xFFFF : 0;
  if (plural == nullptr || plural->type != kZnKeywordTypePlural || type < kZnChunkTypeLine ||
      type > kZnChunkTypeElement) {
    cursor = start;
    return kZnParseNoMatch;
  }
  count_type = type;
  const ZnKeywordEntry* in = NextKeyword(cursor, &status);
  if (in == nullptr || (in->type != kZnKeywordTypeOf && in->type != kZnKeywordTypeIn)) {
    // A reading error is passed on without adding a second one.
    if (status == kZnParseError) return kZnParseError;
    Znparseerrors->AddAtScriptCursor(status == kZnParseNormal ? kZnParseErrorCountWithoutOf : kZnParseErrorCountAtEnd,
                                     cursor);
    return kZnParseError;
  }
  target = new (std::nothrow) ZnChunk(false);
  // A target that failed to parse stays with the node, whose destructor deletes it.
  if (target == nullptr || target->Parse(cursor, false) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorCountTarget, cursor);
    return kZnParseError;
  }
  return kZnParseNormal;
}

void ZnChunkCount::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  context.line = line;
  context.column = column;
  uint32_t count = 0;
  // On failure Count has set the status, and r_value stays untouched.
  if (!target->Count(context, count_type, 0, &count)) return;
  r_value = ZnExecValueMakeNone();
  r_value.uint_value = count;
  r_value.type = kZnExecTypeUInt;
}

ZnParseStatus ZnChunkCountParse(ZnScriptCursor& cursor, ZnExpression** r_node) {
  *r_node = nullptr;
  ZnChunkCount* node = new (std::nothrow) ZnChunkCount();
  // Nothing has been read yet, so the cursor needs no rewinding.
  if (node == nullptr) return kZnParseNoMatch;
  ZnParseStatus status = node->Parse(cursor, true);
  if (status != kZnParseNormal) {
    delete node;
    return status;
  }
  *r_node = node;
  return kZnParseNormal;
}
