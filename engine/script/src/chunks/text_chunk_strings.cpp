// Chunks of whole strings for the runtime library: copying the chunk named
// by a range, an index or an ordinal, and putting a value into, after or
// before it.
#include <cstdio>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/exec_context_ops.h"
#include "script/text_chunks.h"

namespace {

// How a chunk of the string is named.
struct Extent {
  enum class Kind { kRange, kIndex, kOrdinal } kind;
  int32_t first;
  int32_t last;
  uint32_t ordinal;
};

// Marks the chunk over the whole string (with pad, missing lines and items
// are added first).
bool MarkChunk(ZnExecContext& context, uint32_t type, const Extent& extent, ZnStringRef text, bool pad,
               ZnTextMark& r_mark) {
  r_mark.Reset(ZnValueRetainInline(text));
  ZnRange region{0, r_mark.end};
  uint32_t skip = 0;
  uint32_t count = 0;
  bool found = false;
  switch (extent.kind) {
    case Extent::Kind::kRange:
      found = ZnChunkGetRangeExtents(context, type, extent.first, extent.last, text, &region, &skip, &count);
      break;
    case Extent::Kind::kIndex:
      found = ZnChunkGetIndexExtents(context, type, extent.first, text, &region, &skip, &count);
      break;
    case Extent::Kind::kOrdinal:
      found = ZnChunkGetOrdinalExtents(context, type, extent.ordinal, text, &region, &skip, &count);
      break;
  }
  if (!found) {
    if (!context.IsFailedStatus()) context.status = kZnExecStatusError;
    return false;
  }
  uint32_t first = 0;
  uint32_t last = 0;
  uint32_t missing = 0;
  if (!ZnChunkFindRange(context, text, 0, region.count, type, skip, count, &first, &last, false, false, true,
                        &missing))
    return false;
  r_mark.start = first;
  r_mark.end = last;
  return !pad || ZnChunkPadDelimiters(context, type, missing, r_mark);
}

bool CopyChunk(ZnExecContext& context, uint32_t type, const Extent& extent, ZnStringRef text, ZnStringRef* r_chunk,
               ZnTextMark& r_mark) {
  if (!MarkChunk(context, type, extent, text, false, r_mark)) return false;
  return ZnChunkCopySubstring(context, text, r_mark.start, r_mark.end, r_chunk);
}

bool PutIntoChunk(ZnExecContext& context, uint32_t type, const Extent& extent, uint32_t preposition,
                  ZnStringRef value, ZnStringRef* x_text) {
  if (preposition != kZnChunkPrepositionAfter && preposition != kZnChunkPrepositionBefore &&
      preposition != kZnChunkPrepositionInto) {
    std::fputs("ZnChunk: ERROR bad prep in gets\n", stderr);
    return true;
  }
  ZnTextMark mark;
  if (!MarkChunk(context, type, extent, *x_text, true, mark)) return false;
  ZnRange range{mark.start, mark.end - mark.start};
  if (preposition == kZnChunkPrepositionAfter) range = ZnRange{mark.end, 0};
  if (preposition == kZnChunkPrepositionBefore) range.count = 0;
  ZnStringRef marked = static_cast<ZnStringRef>(mark.Take());
  ZnStringRef changed = nullptr;
  bool done = ZnStringMutableCopyAndRelease(marked, &changed);
  // A failed copy leaves the reference with us.
  if (!done) changed = marked;
  done = done && ZnStringReplace(changed, range, value);
  if (!done) {
    ZnValueReleaseInline(changed);
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
    return false;
  }
  ZnValueReleaseInline(*x_text);
  *x_text = changed;
  return true;
}

}  // namespace

bool ZnChunkCopyRangeOfString(ZnExecContext& context, uint32_t type, int32_t first, int32_t last, ZnStringRef text,
                              ZnStringRef* r_chunk) {
  ZnTextMark mark;
  return CopyChunk(context, type, Extent{Extent::Kind::kRange, first, last, 0}, text, r_chunk, mark);
}

bool ZnChunkCopyIndexOfString(ZnExecContext& context, uint32_t type, int32_t index, ZnStringRef text,
                              ZnStringRef* r_chunk) {
  ZnTextMark mark;
  return CopyChunk(context, type, Extent{Extent::Kind::kIndex, index, index, 0}, text, r_chunk, mark);
}

bool ZnChunkCopyOrdinalOfString(ZnExecContext& context, uint32_t type, uint32_t ordinal, ZnStringRef text,
                                ZnStringRef* r_chunk) {
  ZnTextMark mark;
  return CopyChunk(context, type, Extent{Extent::Kind::kOrdinal, 0, 0, ordinal}, text, r_chunk, mark);
}

bool ZnChunkCopyRangeOfStringWithOffsets(ZnExecContext& context, uint32_t type, int32_t first, int32_t last,
                                         ZnStringRef text, ZnStringRef* r_chunk, uint32_t* x_offset,
                                         uint32_t* r_end) {
  ZnTextMark mark;
  if (!CopyChunk(context, type, Extent{Extent::Kind::kRange, first, last, 0}, text, r_chunk, mark)) return false;
  *r_end = *x_offset + mark.end;
  *x_offset += mark.start;
  return true;
}

bool ZnChunkPutIntoRangeOfString(ZnExecContext& context, uint32_t type, int32_t first, int32_t last,
                                 uint32_t preposition, ZnStringRef value, ZnStringRef* x_text) {
  return PutIntoChunk(context, type, Extent{Extent::Kind::kRange, first, last, 0}, preposition, value, x_text);
}

bool ZnChunkPutIntoIndexOfString(ZnExecContext& context, uint32_t type, int32_t index, uint32_t preposition,
                                 ZnStringRef value, ZnStringRef* x_text) {
  return PutIntoChunk(context, type, Extent{Extent::Kind::kIndex, index, index, 0}, preposition, value, x_text);
}

bool ZnChunkPutIntoOrdinalOfString(ZnExecContext& context, uint32_t type, uint32_t ordinal, uint32_t preposition,
                                   ZnStringRef value, ZnStringRef* x_text) {
  return PutIntoChunk(context, type, Extent{Extent::Kind::kOrdinal, 0, 0, ordinal}, preposition, value, x_text);
}
