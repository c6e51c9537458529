// Waits for the script front end's text chunk iterators (the text chunk ranges and iterators of the chunk grammar).
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/foundation.h"

// An iterator over the text's chunks of the type (a chunk word's id, 61
// "line" to 70 "codeunit"), with the context's delimiters and options;
// null for any other type or when memory runs out. The caller deletes it.
ZnTextChunkIterator* ZnTextChunkIteratorCreate(ZnExecContext& context, ZnStringRef text, uint32_t type);
