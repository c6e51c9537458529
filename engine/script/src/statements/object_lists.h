// Lists of object chunks joined by "and", as the object statements read
// them, and their resolution into objects with their parts.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/exec_context.h"
#include "script/object_editing.h"
#include "script/script_cursor.h"

class ZnChunk;

// Reads chunks joined by "and" (made as destinations when asked). Quiet
// tries it with parse errors suppressed and leaves the cursor where it
// was when it fails; false when no list was read (nothing is kept).
bool ZnStatementParseObjectList(ZnScriptCursor& cursor, bool quiet, bool destination, ZnChunk** r_list);
void ZnStatementDeleteObjectList(ZnChunk* list);
uint32_t ZnStatementCountObjectList(const ZnChunk* list);
// Every chunk resolved with its part; false after raising the error (with
// the chunk's own error when it raised one) at the first that does not.
bool ZnStatementResolveObjectList(ZnExecContext& context, ZnChunk* list, uint16_t error,
                                  std::vector<ZnObjectPart>& r_objects);
