// Chunk cursors: where the last chunk found in a text began, so that
// reading chunk i + 1 of the same text (line, item or word i + 1, the
// common loop) goes on from there instead of walking the text from its
// start again. A cursor belongs to one text, chunk type, delimiter,
// comparison options and region; it holds while the text is unchanged
// (the string's unchanged mark, which every edit clears) and is dropped
// otherwise.
#pragma once

#include <cstdint>

#include "foundation/api.h"

struct ZnChunkCursorKey {
  ZnStringRef text;
  // The chunk type (kZnChunkTypeLine, ...).
  uint32_t type;
  // The delimiter that separates the chunks (the line delimiter for words).
  ZnStringRef delimiter;
  uint32_t options;
  // The region searched, [start, end) of the text.
  uint32_t region_start;
  uint32_t region_end;
};

// The furthest chunk remembered for the key at or before the wanted one:
// true with its number (skip, 0-based) and the offset where it begins.
bool ZnChunkCursorFind(const ZnChunkCursorKey& key, uint32_t wanted, uint32_t* r_skip, uint32_t* r_start);
// Remembers that chunk number skip (0-based) of the key begins at start.
void ZnChunkCursorRemember(const ZnChunkCursorKey& key, uint32_t skip, uint32_t start);
// Forgets every cursor (engine shutdown, and between tests).
void ZnChunkCursorsReset();
