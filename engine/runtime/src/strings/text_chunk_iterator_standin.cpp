// Waits for the script front end's text chunk iterators (the text chunk ranges and iterators of the chunk grammar).
#include "text_chunk_iterator_standin.h"

#include <new>

#include "script/error_list.h"
#include "script/script_cursor.h"

namespace {

enum : uint32_t {
  kChunkLine = 61,
  kChunkParagraph = 62,
  kChunkSentence = 63,
  kChunkItem = 64,
  kChunkWord = 65,
  kChunkTrueWord = 66,
  kChunkToken = 67,
  kChunkCharacter = 68,
  kChunkCodepoint = 69,
  kChunkCodeunit = 70,
};

// Tokens as the lexer reads them, line ends passed over; a lexical error
// ends the walk (its error suppressed).
class TokenIterator final : public ZnTextChunkIterator {
 public:
  TokenIterator(ZnStringRef text, uint32_t options)
      : ZnTextChunkIterator(text, nullptr, kZnTextChunkTypeNone, options), cursor_(text) {}

  bool Next() override {
    uint32_t type = 0;
    ++Znerrorsuppression;
    bool read = cursor_.NextTokenAcrossLines(&type) == kZnParseNormal;
    --Znerrorsuppression;
    if (!read) {
      exhausted_ = true;
      return false;
    }
    start_ = cursor_.TokenStart() + (type == kZnTokenQuoted ? 1 : 0);
    length_ = cursor_.TokenLength();
    return true;
  }

 private:
  ZnScriptCursor cursor_;
};

// The foundation's iterator kind of a chunk type.
uint32_t KindOf(uint32_t type) {
  switch (type) {
    case kChunkLine:
      return kZnTextChunkTypeDelimiter;
    case kChunkParagraph:
      return kZnTextChunkTypeLine;
    case kChunkSentence:
      return kZnTextChunkTypeSentence;
    case kChunkItem:
      return kZnTextChunkTypeItem;
    case kChunkWord:
      return kZnTextChunkTypeWord;
    case kChunkTrueWord:
      return kZnTextChunkTypeTrueWord;
    case kChunkCharacter:
      return kZnTextChunkTypeCharacter;
    case kChunkCodepoint:
      return kZnTextChunkTypeCodepoint;
    case kChunkCodeunit:
      return kZnTextChunkTypeCodeunit;
    default:
      return kZnTextChunkTypeNone;
  }
}

}  // namespace

ZnTextChunkIterator* ZnTextChunkIteratorCreate(ZnExecContext& context, ZnStringRef text, uint32_t type) {
  if (type == kChunkToken) {
    ZnTextChunkIterator* iterator = new (std::nothrow) TokenIterator(text, context.string_options);
    if (iterator == nullptr) ZnErrorThrowOutOfMemory();
    return iterator;
  }
  const uint32_t kind = KindOf(type);
  if (kind == kZnTextChunkTypeNone) return nullptr;
  return ZnChunkCreateTextChunkIterator(text, nullptr, kind, context.GetLineDelimiter(), context.GetItemDelimiter(),
                                        context.string_options);
}
