// Construction data of the expression classes: the words of the offset
// functions and the chunk type each counts in.
#include <cstring>

#include "script/expression_classes.h"

// Maps the words of the offset functions to chunk types by binary search, so the rows must stay in
// strcmp order.
const ZnChunkOffsetWord kZnChunkOffsetWords[kZnChunkOffsetWordCount] = {
    {"byteoffset", kZnChunkOffsetByte},
    {"codepointoffset", kZnChunkOffsetCodepoint},
    {"codeunitoffset", kZnChunkOffsetCodeunit},
    {"itemoffset", kZnChunkOffsetItem},
    {"lineoffset", kZnChunkOffsetLine},
    {"offset", kZnChunkOffsetChar},
    {"paragraphoffset", kZnChunkOffsetParagraph},
    {"segmentoffset", kZnChunkOffsetWord},
    {"sentenceoffset", kZnChunkOffsetSentence},
    {"tokenoffset", kZnChunkOffsetToken},
    {"truewordoffset", kZnChunkOffsetTrueWord},
    {"wordoffset", kZnChunkOffsetWord},
};

// Returns 0 for a word that has no row. The comparison is exact, including letter case, and word
// must not be null. An insertion out of order can make words that are present impossible to find.
uint8_t ZnChunkOffsetTypeForWord(const char* word) {
  uint32_t lo = 0, hi = kZnChunkOffsetWordCount;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    int order = std::strcmp(word, kZnChunkOffsetWords[mid].word);
    if (order == 0) return kZnChunkOffsetWords[mid].chunk_type;
    if (order < 0) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return 0;
}
