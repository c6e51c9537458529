// What the message statements share: reading an object chunk, finding the
// object it names, and reading keyword tables.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "script/chunk.h"
#include "script/keyword_tables.h"
#include "script/script_cursor.h"

class ZnObjectBase;

// A new object chunk read from the cursor; null after adding the error at
// the cursor.
ZnChunk* ZnParseObjectChunk(ZnScriptCursor& cursor, uint16_t error);
// The same tried with parse errors suppressed: null (and the cursor put
// back) when no chunk can be read.
ZnChunk* ZnTryParseObjectChunk(ZnScriptCursor& cursor);
// The object the chunk names: true with null for no chunk; false after
// raising the error when it names none.
bool ZnResolveStatementObject(ZnExecContext& context, ZnChunk* chunk, uint16_t error, ZnObjectBase** r_object);
// The next word as a row of the keyword table: 1 with the row; 4 with the
// token given back when it is no row (or no word); 2 or 3 at a line or
// script end.
ZnParseStatus ZnReadKeywordRow(ZnScriptCursor& cursor, uint32_t table, const ZnKeywordEntry** r_entry);
// The next token is a word of the factor table of that type (and id unless
// 0): true with it read, else false with nothing read.
bool ZnSkipFactorWord(ZnScriptCursor& cursor, uint32_t type, uint32_t id);
// The next token is that word (caseless): true with it read.
bool ZnSkipWord(ZnScriptCursor& cursor, const char* word);
