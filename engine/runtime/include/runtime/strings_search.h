// The Strings module's text tests and searches: "contains", "begins with"
// and "ends with", "is among" the chunks of a text, and the offset
// functions of every chunk type. They compare under the context's options
// (case and form sensitivity) and take its delimiters and its
// "wholematches" flag; characters are grapheme clusters, and an occurrence
// that begins or ends inside a character does not count as one.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

// Whether the text holds the needle: the first occurrence that begins and
// ends on character boundaries (one ending inside a character, as "e" does
// in "e" with a combining accent, is passed over). An empty needle is never
// held.
void ZnStringsEvalContains(ZnExecContext& context, ZnStringRef text, ZnStringRef needle, bool* r_result);
void ZnStringsEvalDoesNotContain(ZnExecContext& context, ZnStringRef text, ZnStringRef needle, bool* r_result);
// The matched prefix or suffix must end on a character boundary.
void ZnStringsEvalBeginsWith(ZnExecContext& context, ZnStringRef text, ZnStringRef prefix, bool* r_result);
void ZnStringsEvalEndsWith(ZnExecContext& context, ZnStringRef text, ZnStringRef suffix, bool* r_result);

// "needle is among the lines of text" and the other chunk types: whether
// one chunk equals the needle. Bytes: whether the needle's bytes occur in
// the data (never for an empty needle).
using ZnStringsIsAmong = void (*)(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsAmongTheLinesOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsNotAmongTheLinesOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                       bool* r_result);
void ZnStringsEvalIsAmongTheParagraphsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                         bool* r_result);
void ZnStringsEvalIsNotAmongTheParagraphsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                            bool* r_result);
void ZnStringsEvalIsAmongTheSentencesOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                        bool* r_result);
void ZnStringsEvalIsNotAmongTheSentencesOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                           bool* r_result);
void ZnStringsEvalIsAmongTheItemsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsNotAmongTheItemsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                       bool* r_result);
void ZnStringsEvalIsAmongTheWordsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsNotAmongTheWordsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                       bool* r_result);
void ZnStringsEvalIsAmongTheTrueWordsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                        bool* r_result);
void ZnStringsEvalIsNotAmongTheTrueWordsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                           bool* r_result);
void ZnStringsEvalIsAmongTheTokensOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsNotAmongTheTokensOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                        bool* r_result);
void ZnStringsEvalIsAmongTheCharsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsNotAmongTheCharsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                       bool* r_result);
void ZnStringsEvalIsAmongTheCodepointsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                         bool* r_result);
void ZnStringsEvalIsNotAmongTheCodepointsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                            bool* r_result);
void ZnStringsEvalIsAmongTheCodeunitsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                        bool* r_result);
void ZnStringsEvalIsNotAmongTheCodeunitsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                           bool* r_result);
void ZnStringsEvalIsAmongTheBytesOf(ZnExecContext& context, ZnDataRef needle, ZnDataRef data, bool* r_result);
void ZnStringsEvalIsNotAmongTheBytesOf(ZnExecContext& context, ZnDataRef needle, ZnDataRef data, bool* r_result);

// The number, counted from 1 after the skipped chunks, of the chunk in
// which the first occurrence of the needle after skip chunks begins; 0 when
// there is none. Lines and items search by the context's delimiters; under
// "wholematches" an occurrence counts only when it is a whole line or item
// (and a whole chunk for the iterator types). "offset" counts characters,
// "byteoffset" bytes of data.
void ZnStringsEvalLineOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                             uint32_t* r_result);
void ZnStringsEvalParagraphOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                                  uint32_t* r_result);
void ZnStringsEvalSentenceOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                                 uint32_t* r_result);
void ZnStringsEvalItemOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                             uint32_t* r_result);
void ZnStringsEvalWordOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                             uint32_t* r_result);
void ZnStringsEvalTrueWordOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                                 uint32_t* r_result);
void ZnStringsEvalTokenOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                              uint32_t* r_result);
void ZnStringsEvalOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                         uint32_t* r_result);
void ZnStringsEvalCodepointOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                                  uint32_t* r_result);
void ZnStringsEvalCodeunitOffset(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, uint32_t skip,
                                 uint32_t* r_result);
void ZnStringsEvalByteOffset(ZnExecContext& context, ZnDataRef needle, ZnDataRef data, uint32_t skip,
                             uint32_t* r_result);
