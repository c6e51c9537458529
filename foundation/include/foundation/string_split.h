// Cutting a string at a delimiter: into an array (optionally keyed) or a
// proper list, into {start, count} ranges, in two, and the delimited-region
// searches that line and item chunks rest on.
//
// The chunk convention: a delimiter ends the chunk before it, and the text
// after the last delimiter is a chunk of its own unless it is empty (so
// "a,b," has the chunks a and b, "a,,b" three chunks, ",a" an empty chunk
// and a). Occurrences are found left to right without overlap, under the
// comparison option (0 exact, 1 normalised, 2 caseless, 3 both). An empty
// delimiter matches nothing.
#pragma once

#include "foundation/api.h"

// Without a key delimiter the chunks are stored at the indices 1, 2, ...;
// with one, each chunk is cut at its first key delimiter into a key (a
// name) and a value (a string) stored under the key (case-sensitively; a
// later chunk with the same key replaces the earlier one). The empty string
// gives kZnEmptyArray.
ZN_API bool ZnStringSplit(ZnStringRef string, ZnStringRef element_delimiter, ZnStringRef key_delimiter,
                          uint32_t option, ZnArrayRef* r_array);
// The chunks as an immutable proper list of strings; the empty string gives
// kZnEmptyProperList.
ZN_API bool ZnStringSplitByDelimiter(ZnStringRef string, ZnStringRef delimiter, uint32_t option,
                                     ZnProperListRef* r_list);
// One {start, count} range per chunk, in order, in an array allocated with
// ZnMemoryAllocate (the caller frees it with ZnMemoryDeallocate). The empty
// string gives one empty range {0, 0}.
ZN_API bool ZnStringBreakIntoChunks(ZnStringRef string, ZnChar delimiter, uint32_t option, ZnRange** r_ranges,
                                    uint32_t* r_count);
// Head = [0, index), tail = [index + 1, end): the unit at the index is
// dropped (both clamped).
ZN_API bool ZnStringDivideAtIndex(ZnStringRef string, uint32_t index, ZnStringRef* r_head, ZnStringRef* r_tail);
// Divides at the first occurrence of the unit; without one the head is the
// string and the tail is empty.
ZN_API bool ZnStringDivideAtChar(ZnStringRef string, ZnChar delimiter, uint32_t option, ZnStringRef* r_head,
                                 ZnStringRef* r_tail);
// Inside the clamped range: the region that starts after the skip-th
// delimiter and ends before the take-th delimiter after that (the chunks
// skip + 1 to skip + take). Past the last delimiter it runs to the range's
// end; a take of 0 gives {0, 0}.
ZN_API bool ZnStringForwardDelimitedRegion(ZnStringRef string, ZnRange range, ZnStringRef delimiter,
                                           uint32_t skip, uint32_t take, uint32_t option, ZnRange* r_region);
// Finds the needle after skipping skip delimiters of the clamped range and
// says which chunk holds it: r_index counts chunks from the range's start
// (0 is the first). r_found gets the match, r_before the delimiter before
// its chunk (or {range start, 0}), r_after the first delimiter after the
// match (or {range end, 0}); the last three may be null. False with
// nothing pending when the needle is null or empty, is not found, or there
// are fewer than skip delimiters.
ZN_API bool ZnStringDelimitedOffset(ZnStringRef string, ZnRange range, ZnStringRef needle, ZnStringRef delimiter,
                                    uint32_t skip, uint32_t option, uint32_t* r_index, ZnRange* r_found,
                                    ZnRange* r_before, ZnRange* r_after);
