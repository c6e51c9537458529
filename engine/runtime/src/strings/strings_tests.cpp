// The text tests of "is among the ... of" and "is an ascii string".
#include "foundation/foundation.h"
#include "runtime/type_tests.h"
#include "script/exec_context_ops.h"
#include "script/text_chunks.h"

namespace {

// Answers whether a needle is one of a text's chunks, or a part of some data, and whether a value
// converts to a non-empty ASCII string. One macro stamps out a positive and a negated entry point
// for each chunk type, and both run through the same helper, which walks a chunk iterator built
// for the context. The ids below must match the ones the iterator factory switches on.
enum : uint32_t {
  kChunkLine = 61,
  kChunkParagraph = 62,
  kChunkSentence = 63,
  kChunkItem = 64,
  kChunkWord = 65,
  kChunkTrueWord = 66,
  kChunkToken = 67,
  kChunkCodepoint = 69,
  kChunkCodeunit = 70,
};

// Whether the needle equals one of the text's chunks of the type; memory
// running out fails the operation.
void IsAmong(ZnExecContext& context, uint32_t type, ZnStringRef needle, ZnStringRef text, bool negated,
             bool* r_result) {
  ZnTextChunkIterator* iterator = ZnTextChunkIteratorCreate(context, text, type);
  // A null iterator marks the context as failed and leaves the result unwritten, so callers must
  // look at the status before reading it.
  if (iterator == nullptr) {
    context.status = kZnExecStatusError;
    return;
  }
  const bool among = iterator->IsAmong(needle);
  // The iterator belongs to the caller of the factory and is needed for this one question only.
  delete iterator;
  *r_result = among != negated;
}

bool IsAscii(ZnExecContext& context, ZnValueRef value) {
  // Arrays are turned away before any conversion is tried.
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeArray) return false;
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, value, &text)) {
    // A value that has no string form answers false rather than raising an error, so the error the
    // conversion left pending is dropped.
    ZnExecDropPendingError();
    return false;
  }
  const uint32_t length = ZnStringGetLength(text);
  // An empty text is not ASCII: the loop below can only turn the answer to false, never to true.
  bool ascii = length > 0;
  for (uint32_t i = 0; ascii && i < length; ++i) ascii = ZnStringGetCharAtIndex(text, i) < 128;
  ZnValueRelease(text);
  return ascii;
}

bool BytesAreAmong(ZnDataRef needle, ZnDataRef data) {
  // An empty needle is never among the bytes, so its negated form answers true.
  return ZnDataGetLength(needle) > 0 && ZnDataContains(data, needle);
}

}  // namespace

// The type argument is handed on as it stands, and the Chunks argument is pasted into both
// function names.
#define ZN_STRINGS_IS_AMONG(Chunks, type)                                                                          \
  void ZnStringsEvalIsAmongThe##Chunks##Of(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,           \
                                            bool* r_result) {                                                      \
    IsAmong(context, type, needle, text, false, r_result);                                                         \
  }                                                                                                                \
  void ZnStringsEvalIsNotAmongThe##Chunks##Of(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,        \
                                               bool* r_result) {                                                   \
    IsAmong(context, type, needle, text, true, r_result);                                                          \
  }

ZN_STRINGS_IS_AMONG(Lines, kChunkLine)
ZN_STRINGS_IS_AMONG(Paragraphs, kChunkParagraph)
ZN_STRINGS_IS_AMONG(Sentences, kChunkSentence)
ZN_STRINGS_IS_AMONG(Items, kChunkItem)
ZN_STRINGS_IS_AMONG(Words, kChunkWord)
ZN_STRINGS_IS_AMONG(TrueWords, kChunkTrueWord)
ZN_STRINGS_IS_AMONG(Tokens, kChunkToken)
ZN_STRINGS_IS_AMONG(Codepoints, kChunkCodepoint)
ZN_STRINGS_IS_AMONG(Codeunits, kChunkCodeunit)

#undef ZN_STRINGS_IS_AMONG

void ZnStringsEvalIsAmongTheBytesOf(ZnExecContext&, ZnDataRef needle, ZnDataRef data, bool* r_result) {
  *r_result = BytesAreAmong(needle, data);
}
void ZnStringsEvalIsNotAmongTheBytesOf(ZnExecContext&, ZnDataRef needle, ZnDataRef data, bool* r_result) {
  *r_result = !BytesAreAmong(needle, data);
}

void ZnStringsEvalIsAscii(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  *r_result = IsAscii(context, value);
}
void ZnStringsEvalIsNotAscii(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  *r_result = !IsAscii(context, value);
}
