// Iterators over the chunks of a text: the script lexer's tokens, and the
// foundation's iterators for every other chunk type, set up with the
// context's delimiters and comparison options.
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/script_cursor.h"
#include "script/text_chunks.h"

namespace {

// Tokens as the lexer reads them (line ends pass silently; a lexical error
// ends the walk, its parse error suppressed). The cursor runs over the
// walked text as a string of its own; chunks are reported in offsets of the
// whole text. One token is read ahead, so that the last one is known.
class ZnTokenChunkIterator final : public ZnTextChunkIterator {
 public:
  ZnTokenChunkIterator(ZnStringRef text, const ZnRange* sub_range, uint32_t options, ZnStringRef walked)
      : ZnTextChunkIterator(text, sub_range, kZnTextChunkTypeNone, options), cursor_(walked) {
    ReadAhead();
  }

  bool Next() override {
    if (!ahead_) {
      exhausted_ = true;
      return false;
    }
    start_ = walk_start_ + ahead_start_;
    length_ = ahead_length_;
    ReadAhead();
    return true;
  }

 private:
  void ReadAhead() {
    uint32_t type = 0;
    ++Znerrorsuppression;
    ahead_ = cursor_.NextTokenAcrossLines(&type) == kZnParseNormal;
    --Znerrorsuppression;
    if (ahead_) {
      ahead_start_ = cursor_.TokenStart() + (type == kZnTokenQuoted ? 1 : 0);
      ahead_length_ = cursor_.TokenLength();
    }
    exhausted_ = !ahead_;
  }

  ZnScriptCursor cursor_;
  bool ahead_ = false;
  uint32_t ahead_start_ = 0;
  uint32_t ahead_length_ = 0;
};

ZnTextChunkIterator* NewTokenIterator(ZnExecContext& context, ZnStringRef text, const ZnRange* sub_range) {
  ZnStringRef walked = nullptr;
  uint32_t length = ZnStringGetLength(text);
  if (sub_range == nullptr) {
    walked = static_cast<ZnStringRef>(ZnValueRetainInline(text));
  } else {
    uint32_t start = sub_range->start < length ? sub_range->start : length;
    uint64_t end = static_cast<uint64_t>(sub_range->start) + sub_range->count;
    uint32_t count = sub_range->count == UINT32_MAX || end > length ? length - start : sub_range->count;
    if (!ZnStringCopySubstring(text, start, count, &walked)) return nullptr;
  }
  ZnTextChunkIterator* iterator =
      new (std::nothrow) ZnTokenChunkIterator(text, sub_range, context.string_options, walked);
  ZnValueReleaseInline(walked);
  if (iterator == nullptr) ZnErrorThrowOutOfMemory();
  return iterator;
}

ZnTextChunkIterator* NewIterator(ZnExecContext& context, ZnStringRef text, const ZnRange* sub_range,
                                 uint32_t type) {
  if (type == kZnChunkTypeToken) return NewTokenIterator(context, text, sub_range);
  if (!ZnChunkTypeIsText(type) || type == kZnChunkTypeByte) return nullptr;
  return ZnChunkCreateTextChunkIterator(text, sub_range, ZnChunkTypeToTextChunkKind(type),
                                        context.GetLineDelimiter(), context.GetItemDelimiter(),
                                        context.string_options);
}

}  // namespace

ZnTextChunkIterator* ZnTextChunkIteratorCreate(ZnExecContext& context, ZnStringRef text, uint32_t type) {
  return NewIterator(context, text, nullptr, type);
}

ZnTextChunkIterator* ZnTextChunkIteratorCreateForRange(ZnExecContext& context, ZnStringRef text, ZnRange region,
                                                       uint32_t type) {
  return NewIterator(context, text, &region, type);
}
