// Text chunk ranges: where the lines, paragraphs, sentences, items, words,
// true words, tokens, characters, code points, code units or bytes of a
// region of a text lie, each type with its own counting rule and its own
// treatment of delimiters; the marks that chunk expressions narrow level
// by level; counting; and the iterators that walk a text chunk by chunk.
// Delimiters and comparison options come from the execution context.
//
// Searches work on offsets into the one text: nothing copies the whole
// text. Sentences, true words and tokens copy only the region they search.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "foundation/chunk.h"

class ZnExecContext;

// Chunk types (the ids of the chunk words).
enum : uint32_t {
  kZnChunkTypeLine = 61,
  kZnChunkTypeParagraph = 62,
  kZnChunkTypeSentence = 63,
  kZnChunkTypeItem = 64,
  kZnChunkTypeWord = 65,
  kZnChunkTypeTrueWord = 66,
  kZnChunkTypeToken = 67,
  kZnChunkTypeChar = 68,
  kZnChunkTypeCodepoint = 69,
  kZnChunkTypeCodeunit = 70,
  kZnChunkTypeByte = 71,
  kZnChunkTypeElement = 72,
};

inline bool ZnChunkTypeIsText(uint32_t type) { return type >= kZnChunkTypeLine && type <= kZnChunkTypeByte; }

// Ordinals (ids of the ordinal words).
enum : uint32_t {
  kZnChunkOrdinalRecent = 9,
  kZnChunkOrdinalThis = 10,
  kZnChunkOrdinalFirst = 11,
  kZnChunkOrdinalTenth = 20,
  kZnChunkOrdinalLast = 21,
  kZnChunkOrdinalNext = 22,
  kZnChunkOrdinalPrevious = 23,
  kZnChunkOrdinalMiddle = 24,
  kZnChunkOrdinalAny = 25,
};

// Prepositions of a put into a chunk (their ids in the factor table).
enum : uint32_t {
  kZnChunkPrepositionAfter = 1,
  kZnChunkPrepositionBefore = 4,
  kZnChunkPrepositionInto = 7,
};

// Execution errors of the text chunks.
enum : uint16_t {
  // Memory ran out (also: a padded text would pass 2^31 - 1 units).
  kZnExecErrorChunkOutOfMemory = 1,
  // An ordinal that text chunks do not allow (this, next, previous).
  kZnExecErrorChunkOrdinal = 810,
};

// The largest text a padding may make.
constexpr uint64_t kZnChunkMaximumTextLength = 0x7FFFFFFF;

// A marked region of a text: [start, end) in code units (bytes once a byte
// chunk turned the text into data), and how many units padding added.
struct ZnTextMark {
  ZnTextMark() = default;
  ZnTextMark(const ZnTextMark&) = delete;
  ZnTextMark& operator=(const ZnTextMark&) = delete;
  ~ZnTextMark();
  // Takes over the caller's reference; the region becomes the whole text.
  void Reset(ZnValueRef new_text);
  // Drops the text and returns the reference to the caller.
  ZnValueRef Take();
  bool HoldsData() const;
  uint32_t Length() const;

  // A string or data value, owned.
  ZnValueRef text = nullptr;
  uint32_t start = 0;
  uint32_t end = 0;
  int32_t growth = 0;
};

// The foundation iterator kind of a chunk type (lines 0, paragraphs 1,
// sentences 2, items 3, words 5, true words 4, tokens 6, characters 7, code
// points 8, code units 9, bytes 10); any other type 0.
uint32_t ZnChunkTypeToTextChunkKind(uint32_t type);

// ---- Extents: (skip, count) of chunks from the start of a region ---------------
// The text is a string, or data for bytes; a null region is the whole text.

// "first" to "tenth", "last", "middle" and "any". Any other ordinal prints
// "ZnChunk: ERROR bad extents" on standard error and raises 810 (false).
bool ZnChunkGetOrdinalExtents(ZnExecContext& context, uint32_t type, uint32_t ordinal, ZnValueRef text,
                              const ZnRange* region, uint32_t* r_skip, uint32_t* r_count);
// 1-based positions, negative ones counted from the end of the region.
// False (status 0) only when memory runs out.
bool ZnChunkGetRangeExtents(ZnExecContext& context, uint32_t type, int32_t first, int32_t last, ZnValueRef text,
                            const ZnRange* region, uint32_t* r_skip, uint32_t* r_count);
bool ZnChunkGetIndexExtents(ZnExecContext& context, uint32_t type, int32_t index, ZnValueRef text,
                            const ZnRange* region, uint32_t* r_skip, uint32_t* r_count);

// ---- The search -----------------------------------------------------------------
// Where skip chunks from the region start, count chunks of the type lie:
// [*r_first, *r_last), clamped to the region's end. With include and no
// finer part following, lines, items, paragraphs and words take their
// delimiter in (the one after, or for the last chunk the one before).
// *r_missing counts the lines or items that the text lacks before the
// first one wanted. A count of 0 (except for words and chars) gives (0, 0),
// the start of the whole text. False (status 0) only when memory runs out.
bool ZnChunkFindRange(ZnExecContext& context, ZnStringRef text, uint32_t region_start, uint32_t region_length,
                      uint32_t type, uint32_t skip, uint32_t count, uint32_t* r_first, uint32_t* r_last,
                      bool include, bool finer, bool full, uint32_t* r_missing);

// ---- Marks ------------------------------------------------------------------------
// Each narrows the mark to the chunk inside its region; false with the
// status failed (the mark unchanged). With pad, missing lines and items
// are added to the text first (the text then belongs to the mark).

bool ZnChunkMarkRange(ZnExecContext& context, uint32_t type, int32_t first, int32_t last, bool pad, bool include,
                      bool finer, ZnTextMark& x_mark);
bool ZnChunkMarkOrdinal(ZnExecContext& context, uint32_t type, uint32_t ordinal, bool pad, bool include,
                        bool finer, ZnTextMark& x_mark);
// Bytes: a text that is not data yet is converted first and replaces the
// mark's text.
bool ZnChunkMarkBytesRange(ZnExecContext& context, int32_t first, int32_t last, ZnTextMark& x_mark);
bool ZnChunkMarkBytesOrdinal(ZnExecContext& context, uint32_t ordinal, ZnTextMark& x_mark);
// Lines and items when a chunk is evaluated: the region after first - 1
// delimiters spanning last - first + 1 chunks (negative positions go to
// ZnChunkMarkRange).
bool ZnChunkMarkDelimitedRange(ZnExecContext& context, uint32_t type, ZnStringRef delimiter, int32_t first,
                               int32_t last, ZnTextMark& x_mark);
// Inserts missing copies of the line or item delimiter at the mark's end.
// A text that would pass 2^31 - 1 units raises the out-of-memory error and
// changes nothing.
bool ZnChunkPadDelimiters(ZnExecContext& context, uint32_t type, uint32_t missing, ZnTextMark& x_mark);

// ---- Counting and copying -----------------------------------------------------

// The number of chunks of the type in the region (0 for an empty region or
// one beyond the text). False (status 0) only when memory runs out.
bool ZnChunkCountInRange(ZnExecContext& context, uint32_t type, ZnStringRef text, uint32_t region_start,
                         uint32_t region_length, uint32_t* r_count);
bool ZnChunkCountInString(ZnExecContext& context, uint32_t type, ZnStringRef text, uint32_t* r_count);

// The marked range; a reversed range gives an empty result. False with
// status 0 when the copy cannot be made.
bool ZnChunkCopySubstring(ZnExecContext& context, ZnStringRef text, uint32_t start, uint32_t end,
                          ZnStringRef* r_string);
bool ZnChunkCopyDataRange(ZnExecContext& context, ZnDataRef data, uint32_t start, uint32_t end, ZnDataRef* r_data);

// ---- Iterators -------------------------------------------------------------------
// A new iterator over the text (or its region) for the chunk type, with the
// context's delimiters and comparison options: the script lexer's tokens for
// type 67, the foundation's iterators otherwise. Null when memory runs out
// (the error pending) or for a type without one (bytes, elements). The
// caller deletes it.
ZnTextChunkIterator* ZnTextChunkIteratorCreate(ZnExecContext& context, ZnStringRef text, uint32_t type);
ZnTextChunkIterator* ZnTextChunkIteratorCreateForRange(ZnExecContext& context, ZnStringRef text, ZnRange region,
                                                       uint32_t type);

// ---- Whole strings ----------------------------------------------------------------
// The same searches over a whole string, for the runtime library: a copy
// of the chunk by range, by index or by ordinal (empty when the extent is),
// and a put by range, index or ordinal with the prepositions after (1),
// before (4) and into (7), which first fills missing lines or items. A put
// with another preposition prints "ZnChunk: ERROR bad prep in gets" and
// changes nothing. False with the status failed.

bool ZnChunkCopyRangeOfString(ZnExecContext& context, uint32_t type, int32_t first, int32_t last, ZnStringRef text,
                              ZnStringRef* r_chunk);
bool ZnChunkCopyIndexOfString(ZnExecContext& context, uint32_t type, int32_t index, ZnStringRef text,
                              ZnStringRef* r_chunk);
bool ZnChunkCopyOrdinalOfString(ZnExecContext& context, uint32_t type, uint32_t ordinal, ZnStringRef text,
                                ZnStringRef* r_chunk);
// The copy of the chunk and its offsets: *x_offset is moved to the chunk's
// start within text plus its old value, *r_end to its end likewise.
bool ZnChunkCopyRangeOfStringWithOffsets(ZnExecContext& context, uint32_t type, int32_t first, int32_t last,
                                         ZnStringRef text, ZnStringRef* r_chunk, uint32_t* x_offset,
                                         uint32_t* r_end);
// x_text is replaced by a new string holding the change.
bool ZnChunkPutIntoRangeOfString(ZnExecContext& context, uint32_t type, int32_t first, int32_t last,
                                 uint32_t preposition, ZnStringRef value, ZnStringRef* x_text);
bool ZnChunkPutIntoIndexOfString(ZnExecContext& context, uint32_t type, int32_t index, uint32_t preposition,
                                 ZnStringRef value, ZnStringRef* x_text);
bool ZnChunkPutIntoOrdinalOfString(ZnExecContext& context, uint32_t type, uint32_t ordinal, uint32_t preposition,
                                   ZnStringRef value, ZnStringRef* x_text);
