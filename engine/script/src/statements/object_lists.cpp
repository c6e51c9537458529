// Object lists of the object statements.
#include "statements/object_lists.h"

#include <new>

#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"

// Builds, counts, resolves and frees linked lists of chunks. Parsing hands the finished list to
// the caller, who frees it with the delete function; resolving only walks it at run time and fills
// a vector in list order. Both work on an all-or-nothing basis towards the caller, who must check
// the returned bool. Deleting and counting accept a null list.
void ZnStatementDeleteObjectList(ZnChunk* list) {
  while (list != nullptr) {
    ZnChunk* next = list->next;
    delete list;
    list = next;
  }
}

uint32_t ZnStatementCountObjectList(const ZnChunk* list) {
  uint32_t count = 0;
  for (; list != nullptr; list = list->next) ++count;
  return count;
}

bool ZnStatementParseObjectList(ZnScriptCursor& cursor, bool quiet, bool destination, ZnChunk** r_list) {
  *r_list = nullptr;
  ZnScriptCursor start(cursor);
  // Points at the link to fill next, so the first chunk needs no special case and order is kept.
  ZnChunk** tail = r_list;
  // A counter rather than a flag, so quiet attempts can nest. Every exit from the loop passes the
  // decrement below.
  if (quiet) ++Znerrorsuppression;
  bool parsed = true;
  for (;;) {
    auto* chunk = new (std::nothrow) ZnChunk(destination);
    if (chunk == nullptr || chunk->Parse(cursor, false) != kZnParseNormal) {
      delete chunk;
      parsed = false;
      break;
    }
    *tail = chunk;
    tail = &chunk->next;
    ZnScriptCursor before(cursor);
    uint32_t type = 0;
    if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord || !cursor.TokenIs("and")) {
      // Gives back the token that was not "and".
      cursor = before;
      break;
    }
  }
  if (quiet) --Znerrorsuppression;
  if (!parsed) {
    // A failure after "and" discards the chunks already read too.
    ZnStatementDeleteObjectList(*r_list);
    *r_list = nullptr;
    if (quiet) cursor = start;
  }
  return parsed;
}

bool ZnStatementResolveObjectList(ZnExecContext& context, ZnChunk* list, uint16_t error,
                                  std::vector<ZnObjectPart>& r_objects) {
  r_objects.clear();
  for (ZnChunk* chunk = list; chunk != nullptr; chunk = chunk->next) {
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    if (!chunk->GetObjectAndPart(context, &object, &part, true) || object == nullptr) {
      ZnExecContextThrow(context, error, nullptr);
      // Objects resolved before the failure remain in the vector.
      return false;
    }
    r_objects.push_back({object, part});
  }
  return true;
}
