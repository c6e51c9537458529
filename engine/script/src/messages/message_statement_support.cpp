// What the message statements share.
#include "messages/message_statement_support.h"

#include <new>

#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/object_access.h"

// Helpers for parsing and running statements that name an object or contain fixed words. One
// object parser reports an error on failure, while the trying form stays quiet and moves the
// cursor back. The caller owns the chunk returned. The word readers consume a token only when it
// fits.
ZnChunk* ZnParseObjectChunk(ZnScriptCursor& cursor, uint16_t error) {
  ZnChunk* chunk = new (std::nothrow) ZnChunk(false);
  if (chunk == nullptr || chunk->Parse(cursor, false) != kZnParseNormal) {
    delete chunk;
    Znparseerrors->AddAtScriptCursor(error, cursor);
    return nullptr;
  }
  return chunk;
}

ZnChunk* ZnTryParseObjectChunk(ZnScriptCursor& cursor) {
  ZnScriptCursor saved(cursor);
  // A counter, not a flag, so an attempt nested in another does not turn reporting back on too
  // early.
  ++Znerrorsuppression;
  ZnChunk* chunk = new (std::nothrow) ZnChunk(false);
  bool parsed = chunk != nullptr && chunk->Parse(cursor, false) == kZnParseNormal;
  --Znerrorsuppression;
  if (parsed) return chunk;
  delete chunk;
  cursor = saved;
  return nullptr;
}

// A null chunk means no object was named: the result is true with *r_object null, so callers must
// handle both.
bool ZnResolveStatementObject(ZnExecContext& context, ZnChunk* chunk, uint16_t error, ZnObjectBase** r_object) {
  *r_object = nullptr;
  if (chunk == nullptr) return true;
  uint32_t part = 0;
  if (ZnScriptResolveChunkObject(context, *chunk, r_object, &part)) return true;
  ZnExecContextThrow(context, error, nullptr);
  return false;
}

ZnParseStatus ZnReadKeywordRow(ZnScriptCursor& cursor, uint32_t table, const ZnKeywordEntry** r_entry) {
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  // No token was read here, so there is nothing to step back over.
  if (status != kZnParseNormal) return status;
  if (type == kZnTokenWord && cursor.LookupKeyword(table, r_entry) == kZnParseNormal) return kZnParseNormal;
  cursor.StepBack();
  return kZnParseNoMatch;
}

bool ZnSkipFactorWord(ZnScriptCursor& cursor, uint32_t type, uint32_t id) {
  return cursor.SkipKeyword(kZnKeywordTableFactor, type, id) == kZnParseNormal;
}

bool ZnSkipWord(ZnScriptCursor& cursor, const char* word) {
  uint32_t type = 0;
  if (cursor.NextToken(&type) != kZnParseNormal) return false;
  if (type == kZnTokenWord && cursor.TokenIs(word)) return true;
  cursor.StepBack();
  return false;
}
