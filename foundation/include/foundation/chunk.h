// Chunks of values: resolving 1-based (or negative, from the end) chunk
// indexes and ranges into a start and a count, strictly or leniently, for
// bytes of data, code units and characters of strings and elements of
// proper lists; and text chunk iterators, which walk a string (or a
// sub-range of it) chunk by chunk.
#pragma once

#include "foundation/api.h"

// Text chunk types of the iterators.
enum : uint32_t {
  kZnTextChunkTypeDelimiter = 0,
  kZnTextChunkTypeLine = 1,
  kZnTextChunkTypeSentence = 2,
  kZnTextChunkTypeItem = 3,
  kZnTextChunkTypeTrueWord = 4,
  kZnTextChunkTypeWord = 5,
  kZnTextChunkTypeNone = 6,
  kZnTextChunkTypeCharacter = 7,
  kZnTextChunkTypeCodepoint = 8,
  kZnTextChunkTypeCodeunit = 9,
};

// ---------------------------------------------------------------------------
// Resolution. A sub-range is {start, count} in the value's units, a count of
// UINT32_MAX (-1) meaning up to the end; null means the whole value. Every
// operation gives a 0-based start and a count, or false (nothing pending)
// when a strict check fails. Lenient resolution never fails and may give a
// range beyond the value (the caller clips it).

// Counts the chunks of the value inside the sub-range (null: the whole).
typedef uint32_t (*ZnChunkCountCallback)(void* context, const ZnRange* sub_range);

ZN_API bool ZnChunkGetExtentsByRangeWithCounter(bool strict, bool allow_before_start, bool allow_after_end,
                                                int32_t first, int32_t last, ZnChunkCountCallback counter,
                                                void* context, const ZnRange* sub_range, uint32_t* r_start,
                                                uint32_t* r_count);
ZN_API bool ZnChunkGetExtentsByExpressionWithCounter(bool strict, bool allow_before_start, bool allow_after_end,
                                                     int32_t index, ZnChunkCountCallback counter, void* context,
                                                     const ZnRange* sub_range, uint32_t* r_start,
                                                     uint32_t* r_count);

ZN_API bool ZnChunkGetExtentsOfByteByRange(ZnDataRef data, bool strict, bool allow_before_start,
                                           bool allow_after_end, int32_t first, int32_t last,
                                           const ZnRange* sub_range, uint32_t* r_start, uint32_t* r_count);
ZN_API bool ZnChunkGetExtentsOfByteByExpression(ZnDataRef data, bool strict, bool allow_before_start,
                                                bool allow_after_end, int32_t index, const ZnRange* sub_range,
                                                uint32_t* r_start, uint32_t* r_count);
ZN_API bool ZnChunkGetExtentsOfCodeunitByRange(ZnStringRef string, bool strict, bool allow_before_start,
                                               bool allow_after_end, int32_t first, int32_t last,
                                               const ZnRange* sub_range, uint32_t* r_start, uint32_t* r_count);
ZN_API bool ZnChunkGetExtentsOfCodeunitByExpression(ZnStringRef string, bool strict, bool allow_before_start,
                                                    bool allow_after_end, int32_t index, const ZnRange* sub_range,
                                                    uint32_t* r_start, uint32_t* r_count);
// Characters are grapheme clusters; start and count are in characters.
ZN_API bool ZnChunkGetExtentsOfCharByRange(ZnStringRef string, bool strict, bool allow_before_start,
                                           bool allow_after_end, int32_t first, int32_t last,
                                           const ZnRange* sub_range, uint32_t* r_start, uint32_t* r_count);
ZN_API bool ZnChunkGetExtentsOfCharByExpression(ZnStringRef string, bool strict, bool allow_before_start,
                                                bool allow_after_end, int32_t index, const ZnRange* sub_range,
                                                uint32_t* r_start, uint32_t* r_count);
ZN_API bool ZnChunkGetExtentsOfElementByRange(ZnProperListRef list, bool strict, bool allow_before_start,
                                              bool allow_after_end, int32_t first, int32_t last,
                                              const ZnRange* sub_range, uint32_t* r_start, uint32_t* r_count);
ZN_API bool ZnChunkGetExtentsOfElementByExpression(ZnProperListRef list, bool strict, bool allow_before_start,
                                                   bool allow_after_end, int32_t index, const ZnRange* sub_range,
                                                   uint32_t* r_start, uint32_t* r_count);

// ---------------------------------------------------------------------------
// Text chunk iterators. A fresh iterator stands before its first chunk:
// each Next moves to the following chunk and false means there is none.
// Ranges are in code units of the whole string, also over a sub-range.
class ZnTextChunkIterator {
 public:
  virtual ~ZnTextChunkIterator();
  // Moves to the next chunk; false when there is none.
  virtual bool Next() = 0;
  // The 1-based number, counted after skipping `skip` chunks, of the first
  // chunk that equals the needle (whole) or contains it; 0 when there is
  // none or the number would exceed *upper_bound (null: no bound).
  virtual uint32_t ChunkOffset(ZnStringRef needle, uint32_t skip, const uint32_t* upper_bound, bool whole);
  // The number of chunks still ahead (all of them for a fresh iterator).
  virtual uint32_t CountChunks();
  // Whether some chunk (from the current one on) equals the needle.
  virtual bool IsAmong(ZnStringRef needle);

  ZnStringRef GetText() const { return text_; }
  ZnRange GetRange() const { return ZnRange{start_, length_}; }
  // True when the current chunk is known to be the last.
  bool IsExhausted() const { return exhausted_; }
  uint32_t GetType() const { return type_; }
  uint32_t GetOptions() const { return options_; }
  void SetOptions(uint32_t options) { options_ = options; }

  ZnTextChunkIterator(const ZnTextChunkIterator&) = delete;
  ZnTextChunkIterator& operator=(const ZnTextChunkIterator&) = delete;

 protected:
  // Retains the text. Without a sub-range the walk covers the whole text;
  // with one it covers [start, start + count) (count UINT32_MAX: to the
  // end), clamped to the text.
  ZnTextChunkIterator(ZnStringRef text, const ZnRange* sub_range, uint32_t type, uint32_t options);

  // The end of the walk as a range from the given position.
  ZnRange RestFrom(uint32_t position) const {
    return ZnRange{position, position < end_ ? end_ - position : 0};
  }

  ZnStringRef text_;
  uint32_t start_;
  uint32_t length_;
  bool exhausted_;
  uint32_t end_;
  uint32_t options_;
  uint32_t type_;
  // Where the walk began (the sub-range's start, else 0).
  uint32_t walk_start_;
};

// Lines, items and chunks between occurrences of any delimiter.
class ZnDelimitedTextChunkIterator : public ZnTextChunkIterator {
 public:
  // Retains the delimiter (null or empty: the walk has a single chunk).
  ZnDelimitedTextChunkIterator(ZnStringRef text, const ZnRange* sub_range, uint32_t type, uint32_t options,
                               ZnStringRef delimiter);
  ~ZnDelimitedTextChunkIterator() override;
  bool Next() override;
  uint32_t ChunkOffset(ZnStringRef needle, uint32_t skip, const uint32_t* upper_bound, bool whole) override;
  bool IsAmong(ZnStringRef needle) override;

  // Replaces the delimiter (retained); meant for before the first step.
  void SetDelimiter(ZnStringRef delimiter);

 private:
  // Whether the occurrence [offset, offset + count) fills a whole chunk:
  // it begins the walk or follows a delimiter, and ends the walk or is
  // followed by one.
  bool IsBounded(uint32_t offset, uint32_t count) const;
  // The first occurrence at or after from (bounded ones only for whole).
  bool FindNeedle(ZnStringRef needle, uint32_t from, bool whole, ZnRange* r_found) const;

  ZnStringRef delimiter_;
  uint32_t delimiter_length_;
  bool first_;
};

// A new iterator for the chunk type: the delimiter is that of type 0 and
// the line delimiter of the word iterator (type 5), the item delimiter that
// of type 3; lines (type 1) are delimited by "\n". Null with nothing
// pending for type 6 or a type outside 0-9; null with the out-of-memory
// error pending when memory runs out. The caller deletes the iterator.
ZN_API ZnTextChunkIterator* ZnChunkCreateTextChunkIterator(ZnStringRef string, const ZnRange* sub_range,
                                                           uint32_t type, ZnStringRef delimiter,
                                                           ZnStringRef item_delimiter, uint32_t options);

// Internal to the program. The text chunk type of an index kind: 0 (code
// units) gives 9, 1 (code points) 8, anything else 7 (characters).
uint32_t ZnChunkIndexKindToTextChunkType(uint32_t kind);
// The type an iterator over the string really walks: characters of a
// trivial string and code points of a basic string are code units.
uint32_t ZnChunkAdjustTextChunkType(ZnStringRef string, uint32_t type);
// The next grapheme cluster boundary after the unit at index, or the
// string's length when there is none.
uint32_t ZnChunkNextGraphemeBoundary(ZnStringRef string, uint32_t index);
// The number of grapheme clusters that start inside [start, start + count)
// of the string (clamped).
uint32_t ZnChunkCountGraphemes(ZnStringRef string, uint32_t start, uint32_t count);
