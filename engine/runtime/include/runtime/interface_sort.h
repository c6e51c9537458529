// The interface module's sort of a container's text: its lines or items,
// by the sorting machinery of sorting.h.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

class ZnExpression;
class ZnObjectBase;

// Execution error of a sort that cannot be done.
constexpr uint16_t kZnExecErrorSortFailed = 551;

// Chunk types that a container sort cuts the text into.
enum : uint32_t {
  kZnSortChunkLines = 61,
  kZnSortChunkItems = 64,
};

// The text's items (chunk type 64) at the item delimiter, or its lines (any
// other type) at the line delimiter, sorted in the order (ascending or not)
// by the sort type and key expression (or none), and joined again. The
// empty text stays empty. A last empty line is left out of the sort and the
// line delimiter ends the result again; an empty last item is sorted with
// the others. An empty delimiter raises error 551.
void ZnInterfaceExecSortContainer(ZnExecContext& context, ZnStringRef text, uint32_t chunk_type, bool ascending,
                                  uint32_t sort_type, ZnExpression* key, ZnStringRef* r_sorted);
// The field's lines (chunk type 61) sorted by the keys of their texts and
// put in that order, styles kept (an empty last line stays last); its items
// (64) sorted as its plain text, which is set back.
void ZnInterfaceExecSortField(ZnExecContext& context, ZnObjectBase* field, uint32_t chunk_type, bool ascending,
                              uint32_t sort_type, ZnExpression* key);
// The cards of the stack (none: the default stack) sorted by the key
// expression evaluated on each, the unmarked ones kept to the placeholder
// key with marked_only; error 551 without a key.
void ZnInterfaceExecSortCardsOfStack(ZnExecContext& context, ZnObjectBase* stack, bool ascending, uint32_t sort_type,
                                     ZnExpression* key, bool marked_only);
